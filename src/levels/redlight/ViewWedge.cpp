/*
 * Builds a flat vision fan from rays supplied by the caller. Draw spreads StepCount steps evenly
 * around the component's yaw, calls the cast for each ray, and asks FindEdge for extra points
 * where two neighbours disagree. The collected world points are then turned into local vertices
 * and joined into triangles. Ray and Inside keep no state, so a component can use them apart from
 * the drawing.
 */
#include "levels/redlight/ViewWedge.h"

#include <cmath>

#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"

namespace LevelSetupSquidGame {
namespace {
// Draw uses an exact zero to recognise an edge point that FindEdge did not fill in.
bool IsZero(const platform::Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

void ViewWedge::Bind(platform::FieldBinder& b) {
    b.Field("viewRadius", viewRadius);
    b.Field("viewAngle", viewAngle);
    b.Field("meshResolution", meshResolution);
    b.Field("edgeResolveIterations", edgeResolveIterations);
    b.Field("edgeDstThreshold", edgeDstThreshold);
    b.Field("maskCutawayDst", maskCutawayDst);
}

void ViewWedge::Validate(const platform::ContentCheck& check) const {
    check.NonNegative("viewRadius", viewRadius);
    check.InRange("viewAngle", viewAngle, 0.0f, 360.0f);
    check.Positive("meshResolution", meshResolution);
    // A viewAngle of 0 passes the range check above but gives zero steps, so it is refused here.
    check.Require(StepCount() >= 1 && StepCount() <= 3600, "meshResolution",
                  "viewAngle x meshResolution must round to between 1 and 3600 rays");
    check.InRange("edgeResolveIterations", edgeResolveIterations, 0, 32);
    check.NonNegative("edgeDstThreshold", edgeDstThreshold);
    check.Finite("maskCutawayDst", maskCutawayDst);
}

int ViewWedge::StepCount() const {
    // The default rounding mode takes halves to the even neighbour: 10.5 gives 10, 11.5 12.
    float steps = std::nearbyint(viewAngle * meshResolution);
    // Converting NaN or infinity to int is undefined in C++; zero makes Draw produce an empty fan
    // instead.
    return std::isfinite(steps) ? static_cast<int>(steps) : 0;
}

platform::Vec3 ViewWedge::DirFromAngle(float angleInDegrees, bool angleIsGlobal, float ownYaw) {
    if (!angleIsGlobal) angleInDegrees += ownYaw;
    float a = angleInDegrees * platform::Mathf::Deg2Rad;
    return {std::sin(a), 0, std::cos(a)};
}

bool ViewWedge::Inside(const platform::Vec3& origin, const platform::Vec3& forward,
                       const platform::Vec3& target, float viewAngle) {
    // Only direction is tested, so reach and obstacles are left to the caller. With a viewAngle of
    // 60, a target 29 degrees off passes and one at exactly 30 does not.
    return platform::Vec3::Angle(forward, target - origin) < viewAngle * 0.5f;
}

ViewCastInfo ViewWedge::Ray(const platform::Vec3& origin, float globalAngle, float reach,
                            int layerMask) {
    platform::Vec3 dir = DirFromAngle(globalAngle, true, 0);
    if (auto hit = platform::Physics::Raycast(origin, dir, reach, layerMask))
        return {true, hit->point, hit->distance, globalAngle};
    // A miss reports the full reach as its distance, so two misses of equal reach count as
    // agreeing in FindEdge.
    return {false, origin + dir * reach, reach, globalAngle};
}

// With rays at 10 and 11 degrees and 4 iterations, the first probe is at 10.5 and the remaining
// gap is 1/16 degree. If every probe falls on one side, the other point keeps its default and Draw
// leaves it out.
EdgeInfo ViewWedge::FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                             const Cast& cast) const {
    float minAngle = minViewCast.angle;
    float maxAngle = maxViewCast.angle;
    EdgeInfo edge;
    for (int i = 0; i < edgeResolveIterations; ++i) {
        float angle = (minAngle + maxAngle) / 2;
        ViewCastInfo c = cast(angle);
        bool nearSide =
            c.hit == minViewCast.hit && !(std::fabs(minViewCast.dst - c.dst) > edgeDstThreshold);
        if (nearSide) {
            minAngle = angle;
            edge.pointA = c.point;
        } else {
            maxAngle = angle;
            edge.pointB = c.point;
        }
    }
    return edge;
}

void ViewWedge::Draw(platform::Mesh& mesh, const platform::Transform& own, const Cast& cast) {
    viewPoints_.clear();
    const int stepCount = StepCount();
    if (stepCount > 0) {
        const float stepAngle = viewAngle / static_cast<float>(stepCount);
        // For yaw 0, viewAngle 60 and one ray per degree, this is -30; the loop runs to 60
        // inclusive, casting 61 rays up to +30.
        const float firstAngle = own.EulerAngles().y - viewAngle / 2;
        ViewCastInfo previous;
        for (int i = 0; i <= stepCount; ++i) {
            ViewCastInfo cur = cast(firstAngle + stepAngle * static_cast<float>(i));
            if (i > 0) {
                bool bothHit = previous.hit && cur.hit;
                if (previous.hit != cur.hit ||
                    (bothHit && std::fabs(previous.dst - cur.dst) > edgeDstThreshold)) {
                    EdgeInfo edge = FindEdge(previous, cur, cast);
                    // The near point goes in before the far one, and both before the current ray's
                    // point, because the triangles below join neighbours in list order.
                    if (!IsZero(edge.pointA)) viewPoints_.push_back(edge.pointA);
                    if (!IsZero(edge.pointB)) viewPoints_.push_back(edge.pointB);
                }
            }
            viewPoints_.push_back(cur.point);
            previous = cur;
        }
    }
    mesh.Clear();
    const std::size_t n = viewPoints_.size();
    // Slot 0 is the fan's apex at the local origin, so point k lands in vertex k + 1 and is the
    // only kind shifted by maskCutawayDst.
    mesh.vertices.resize(n + 1);
    const platform::Mat4 toLocal = own.WorldToLocal();
    for (std::size_t k = 0; k < n; ++k)
        mesh.vertices[k + 1] =
            toLocal.MultiplyPoint3x4(viewPoints_[k]) + platform::Vec3{0, 0, maskCutawayDst};
    // The size is unsigned, so n - 1 would wrap round for an empty list. 61 points give 60
    // triangles, or 180 indices.
    mesh.triangles.reserve(n > 1 ? (n - 1) * 3 : 0);
    for (std::uint32_t k = 0; k + 1 < n; ++k)
        mesh.triangles.insert(mesh.triangles.end(), {0, k + 1, k + 2});
    mesh.RecalculateNormals();
}

}  // namespace LevelSetupSquidGame
