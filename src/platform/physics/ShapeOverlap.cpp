/*
 * Decides whether two placed primitives share volume. ShapesOverlap orders the pair so that a box
 * comes first and a sphere comes before a capsule, which leaves one test per combination:
 * separating axes for two boxes, the nearest box point for a box and a sphere, and squared
 * distances for the rest. The comparisons are strict, so shapes that just touch give false, and a
 * pair without a test gives none.
 */
#include "platform/physics/ShapeOverlap.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Boxes that are separated along some axis: the three face normals of each and the nine cross
// products of their edges.
bool BoxesOverlap(const btTransform& pa, const btVector3& a, const btTransform& pb,
                  const btVector3& b) {
    // B's axes and centre in A's frame.
    const btMatrix3x3 r = pa.getBasis().transposeTimes(pb.getBasis());
    // In Bullet a vector times a matrix multiplies by the transpose, which for a rotation is its
    // inverse, so t comes out along A's axes.
    const btVector3 t = (pb.getOrigin() - pa.getOrigin()) * pa.getBasis();
    btMatrix3x3 absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absR[i][j] = std::fabs(r[i][j]);
    // A's face normals: B's reach along one is its half sizes weighted by absR. Two unrotated
    // boxes of half size 0.5 with centres 1 apart give 1 >= 0.5 + 0.5, so they only touch and
    // count as apart.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) >= a[i] + b.dot(absR[i])) return false;
    // B's face normals: the columns of r are B's axes in A's frame, so now t and A's half sizes
    // are projected onto them.
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        float d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(d) >= ra + b[j]) return false;
    }
    // Edge pairs: a small allowance keeps near-parallel edges, whose cross product vanishes,
    // from reading as a separating axis; the face axes above decide those cases.
    constexpr float kParallel = 1e-6f;
    btMatrix3x3 absE;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absE[i][j] = absR[i][j] + kParallel;
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is A's edge i crossed with B's edge j. It is not normalized, since d, ra
            // and rb all scale with its length.
            float ra = a[i1] * absE[i2][j] + a[i2] * absE[i1][j];
            float rb = b[j1] * absE[i][j2] + b[j2] * absE[i][j1];
            float d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(d) >= ra + rb) return false;
        }
    }
    return true;
}

bool SphereBoxOverlap(const btVector3& centre, float radius, const btTransform& box,
                      const btVector3& half) {
    btVector3 local = (centre - box.getOrigin()) * box.getBasis();
    btVector3 outside(0, 0, 0);
    // What clamping cuts off is the offset from the nearest point of the box, zero for a centre
    // inside. With half size 1, a centre at 1.5 leaves 0.5, which a radius of 0.5 only touches.
    for (int i = 0; i < 3; ++i) outside[i] = local[i] - std::clamp(local[i], -half[i], half[i]);
    return outside.length2() < radius * radius;
}

// The squared distance from p to the segment from s0 to s1.
float SegmentDistance2(const btVector3& s0, const btVector3& s1, const btVector3& p) {
    btVector3 d = s1 - s0;
    float length2 = d.length2();
    // Clamping keeps the nearest point between the ends; a segment of no length uses s0 instead of
    // dividing by zero.
    float t = length2 > 0 ? std::clamp((p - s0).dot(d) / length2, 0.0f, 1.0f) : 0.0f;
    return (s0 + d * t - p).length2();
}

}  // namespace

std::optional<bool> ShapesOverlap(const btCollisionShape& a, const btTransform& placeA,
                                  const btCollisionShape& b, const btTransform& placeB) {
    const int ta = a.getShapeType();
    const int tb = b.getShapeType();
    // Overlap is symmetric, so the order may change. The swapped call has the box first and cannot
    // swap again.
    if (tb == BOX_SHAPE_PROXYTYPE && ta != BOX_SHAPE_PROXYTYPE)
        return ShapesOverlap(b, placeB, a, placeA);
    if (tb == SPHERE_SHAPE_PROXYTYPE && ta == CAPSULE_SHAPE_PROXYTYPE)
        return ShapesOverlap(b, placeB, a, placeA);
    if (ta == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin();
        if (tb == BOX_SHAPE_PROXYTYPE)
            return BoxesOverlap(placeA, half, placeB,
                                static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin());
        if (tb == SPHERE_SHAPE_PROXYTYPE)
            return SphereBoxOverlap(placeB.getOrigin(),
                                    static_cast<const btSphereShape&>(b).getRadius(), placeA, half);
        return std::nullopt;
    }
    // No box is left in the pair here, and two capsules end here too.
    if (ta != SPHERE_SHAPE_PROXYTYPE) return std::nullopt;
    const float ra = static_cast<const btSphereShape&>(a).getRadius();
    if (tb == SPHERE_SHAPE_PROXYTYPE) {
        float reach = ra + static_cast<const btSphereShape&>(b).getRadius();
        return (placeA.getOrigin() - placeB.getOrigin()).length2() < reach * reach;
    }
    if (tb == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(b);
        btVector3 axis(0, 0, 0);
        // Bullet's half height leaves out the round caps, so the segment runs between the cap
        // centres.
        axis[capsule.getUpAxis()] = capsule.getHalfHeight();
        float reach = ra + capsule.getRadius();
        return SegmentDistance2(placeB(axis), placeB(-axis), placeA.getOrigin()) < reach * reach;
    }
    return std::nullopt;
}

}  // namespace platform
