// The robot's vision arc: every 0.05 s it marks each runner inside its angle that moves (extras
// always do; the main character from speed 0.1 on), whatever the distance and whatever stands
// between; every frame it draws its wedge, cut short where rays meet colliders on its layers.
// The drawing reaches viewRadius x RadiusMultiplier, a factor shared by every arc.
#pragma once
#include <memory>

#include "levels/redlight/ViewWedge.h"
#include "platform/content/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/loop/Routine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace LevelSetupSquidGame {

class LevelSetupSquidGame;

class ArcFOV : public platform::Behaviour {
public:
    // The main character counts as moving from this speed on.
    static constexpr float kMovingSpeed = 0.1f;
    // What RadiusMultiplier starts at in every run: the fan reaches viewRadius.
    static constexpr float kInitialRadiusMultiplier = 1;

    static float RadiusMultiplier();
    static void SetRadiusMultiplier(float value);

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

    void ScanForMovingTargets();
    void DrawFieldOfView();
    ViewCastInfo ViewCast(float globalAngle) const;
    EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const;
    platform::Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

    float ViewRadius() const { return wedge.viewRadius; }
    void SetViewRadius(float value) { wedge.viewRadius = value; }
    float ViewAngle() const { return wedge.viewAngle; }
    void SetViewAngle(float value) { wedge.viewAngle = value; }
    const ViewWedge& Wedge() const { return wedge; }
    platform::Mesh* ViewMesh() const { return mesh.get(); }

private:
    platform::Routine IFindTargetsWithDelay(float delay);

    platform::Ref<LevelSetupSquidGame> squidGame;
    ViewWedge wedge;
    platform::Ref<platform::SceneObject> transf;
    platform::Ref<platform::MeshFilter> meshHolder;
    platform::Ref<platform::MeshRenderer> meshRenderer;
    platform::AssetRef<platform::Material> matGreen;
    int squidGamePlayerMask = 0;
    std::shared_ptr<platform::Mesh> mesh;
    platform::Vec3 p0, p1;
};

}  // namespace LevelSetupSquidGame
