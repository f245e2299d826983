/*
 * Casts a ray against one shape by moving it into the shape's space, running the test for that
 * type there and turning the normal back to world space. The move keeps lengths, so the distance
 * needs no conversion. The direction must be of unit length, because SphereEntry leaves its square
 * out of the quadratic and distances are read straight from the ray parameter. A start on the
 * surface counts as inside and gives no hit.
 */
#include "platform/physics/ShapeRay.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr float kParallel = 1e-12f;

// Slabs of the box in its own space: the last entry and the first exit.
std::optional<ShapeRayHit> BoxRay(const btVector3& half, const btVector3& o, const btVector3& d,
                                  float maxDistance) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to two faces never crosses them: it misses when it starts outside their
        // slab, and otherwise the slab sets no limit. This also avoids dividing by almost zero.
        if (std::fabs(d[i]) < kParallel) {
            if (std::fabs(o[i]) > half[i]) return std::nullopt;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i];
        float t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is in the box once it has entered the last slab, and that slab's axis gives the
        // normal. With half size 1, a ray from x = -3 along +x enters at 2 and leaves at 4, so it
        // hits at 2 with normal -x.
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        exit = std::min(exit, t2);
        // One slab was left before another was entered, so the ray passes by.
        if (enter > exit) return std::nullopt;
    }
    if (axis < 0 || enter <= 0 || enter > maxDistance) return std::nullopt;  // inside or behind
    btVector3 normal(0, 0, 0);
    normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return ShapeRayHit{enter, normal};
}

// Entry into a sphere around c from outside it; none from inside.
std::optional<float> SphereEntry(const btVector3& c, float r, const btVector3& o,
                                 const btVector3& d) {
    btVector3 m = o - c;
    float b = m.dot(d);
    float outside = m.length2() - r * r;
    // A positive b means that the ray points away from the centre.
    if (outside <= 0 || b > 0) return std::nullopt;
    // The roots of t² + 2bt + outside = 0 are the crossings, and the smaller is the entry. From 3
    // away, straight at a sphere of radius 1, b is -3, outside 8 and disc 1, so t is 2.
    float disc = b * b - outside;
    if (disc < 0) return std::nullopt;
    return -b - std::sqrt(disc);
}

// A capsule in its own space: a segment of half length h along axis u, radius r.
std::optional<ShapeRayHit> CapsuleRay(int u, float h, float r, const btVector3& o,
                                      const btVector3& d, float maxDistance) {
    float along = std::clamp(o[u], -h, h);
    btVector3 nearest(0, 0, 0);
    nearest[u] = along;
    if ((o - nearest).length2() <= r * r) return std::nullopt;  // inside
    float best = std::numeric_limits<float>::infinity();
    btVector3 centre(0, 0, 0);  // of the surface hit: a point of the segment
    // The caps are tested as whole spheres. An entry through the half buried in the capsule does
    // no harm, as the ray then crossed the outer surface earlier and the smaller distance wins.
    for (float end : {-h, h}) {
        btVector3 c(0, 0, 0);
        c[u] = end;
        if (auto t = SphereEntry(c, r, o, d); t && *t < best) {
            best = *t;
            centre = c;
        }
    }
    // The side: the ray and the axis seen across the axis.
    btVector3 oa = o, da = d;
    oa[u] = 0;
    da[u] = 0;
    float a = da.length2();
    // A ray along the axis can only enter through a cap.
    if (a > kParallel) {
        float b = oa.dot(da);
        float disc = b * b - a * (oa.length2() - r * r);
        if (disc >= 0) {
            // The direction across the axis is shorter than unit length, hence the division by a;
            // t still measures distance along the full ray.
            float t = (-b - std::sqrt(disc)) / a;
            float at = o[u] + t * d[u];
            // Beyond the ends of the segment the endless cylinder is not part of the capsule.
            if (t >= 0 && std::fabs(at) <= h && t < best) {
                best = t;
                centre = btVector3(0, 0, 0);
                centre[u] = at;
            }
        }
    }
    if (!(best <= maxDistance)) return std::nullopt;
    // The hit lies r away from its centre on the segment, so dividing by r gives unit length.
    return ShapeRayHit{best, (o + d * best - centre) / r};
}

}  // namespace

bool HasExactRay(const btCollisionShape& shape) {
    int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
           type == CAPSULE_SHAPE_PROXYTYPE;
}

std::optional<ShapeRayHit> ShapeRay(const btCollisionShape& shape, const btTransform& place,
                                    const btVector3& origin, const btVector3& direction,
                                    float maxDistance) {
    const btMatrix3x3& basis = place.getBasis();
    btVector3 o = (origin - place.getOrigin()) * basis;  // into the shape's space
    btVector3 d = direction * basis;
    std::optional<ShapeRayHit> hit;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = BoxRay(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d,
                         maxDistance);
            break;
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape&>(shape).getRadius();
            btVector3 c(0, 0, 0);
            if (auto t = SphereEntry(c, r, o, d); t && *t <= maxDistance)
                hit = ShapeRayHit{*t, (o + d * *t) / r};
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            hit = CapsuleRay(capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), o,
                             d, maxDistance);
            break;
        }
        default:
            break;
    }
    if (hit) hit->normal = basis * hit->normal;
    return hit;
}

}  // namespace platform
