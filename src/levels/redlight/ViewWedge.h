// The fan-shaped mesh that both vision components draw: rays across the wedge, edges between
// rays that disagree refined by halving, and a fan around the component's origin through the
// points found. The component supplies the ray (its own reach and layers).
#pragma once
#include <functional>
#include <vector>

#include "levels/redlight/EdgeInfo.h"
#include "levels/redlight/ViewCastInfo.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"

namespace platform {
class ContentCheck;
class FieldBinder;
}  // namespace platform

namespace LevelSetupSquidGame {

class ViewWedge {
public:
    using Cast = std::function<ViewCastInfo(float globalAngle)>;

    float viewRadius = 10;     // the rays' reach before any factor of the component's
    float viewAngle = 60;      // degrees, the full opening
    float meshResolution = 1;  // rays per degree
    int edgeResolveIterations = 4;
    float edgeDstThreshold = 0.5f;
    float maskCutawayDst = 0.1f;  // local units along +Z

    // The wedge's content fields, bound and checked as fields of the component that draws it.
    void Bind(platform::FieldBinder& b);
    void Validate(const platform::ContentCheck& check) const;
    // viewAngle x meshResolution rounded to the nearest integer, halves to the even one.
    int StepCount() const;
    // A horizontal unit vector at a yaw: 0 along +Z, 90 along +X. A local angle adds ownYaw.
    static platform::Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal, float ownYaw);
    // Whether target lies within half of viewAngle of forward, seen from origin (strictly).
    static bool Inside(const platform::Vec3& origin, const platform::Vec3& forward,
                       const platform::Vec3& target, float viewAngle);
    // One physics ray from origin at a world yaw: the hit, or the point at full reach.
    static ViewCastInfo Ray(const platform::Vec3& origin, float globalAngle, float reach,
                            int layerMask);
    // Halves the angle between two rays that disagree; each step is compared with minViewCast.
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast,
                      const Cast& cast) const;
    // Casts the wedge from `own` (its yaw and local space) and rebuilds the mesh.
    void Draw(platform::Mesh& mesh, const platform::Transform& own, const Cast& cast);
    // The points of the last Draw, in world space.
    const std::vector<platform::Vec3>& ViewPoints() const { return viewPoints_; }

private:
    std::vector<platform::Vec3> viewPoints_;
};

}  // namespace LevelSetupSquidGame
