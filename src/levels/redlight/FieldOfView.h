// The phase-aware vision of the red-light robot: scans every 0.2 s but marks only while the
// player may aim (the main character when faster than 0.1), shows its wedge red while a living
// runner is marked and green otherwise, and draws it at the full viewRadius, cut short by
// obstacles (runners behind them can still be marked).
#pragma once
#include <memory>

#include "levels/redlight/ViewWedge.h"
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace LevelSetupSquidGame {

class LevelSetupSquidGame;

class FieldOfView : public platform::Behaviour {
public:
    // The main character counts as moving above this speed.
    static constexpr float kMovingSpeed = 0.1f;

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void Start() override;
    void LateUpdate() override;

    void FindVisibleTargets();
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle) const;
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
    platform::Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    const ViewWedge& Wedge() const { return wedge; }
    platform::Mesh* ViewMesh() const { return viewMesh.get(); }

private:
    platform::Routine FindTargetsWithDelay(float delay);
    void ShowMaterial(bool red);

    platform::Ref<platform::SceneObject> transf;
    platform::Ref<LevelSetupSquidGame> squidGame;
    ViewWedge wedge;
    int obstacleMask = 0;
    platform::Ref<platform::MeshFilter> viewMeshHolder;
    platform::Ref<platform::MeshRenderer> viewMeshRenderer;
    std::shared_ptr<platform::Mesh> viewMesh;
    platform::Vec3 p0, p1;
};

}  // namespace LevelSetupSquidGame
