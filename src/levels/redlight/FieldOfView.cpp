/*
 * Scans for runners on a timer and draws the wedge every frame. The routine asks for the game
 * phase at each tick: in SpeedManipulation it tests angles and passes hits to the level, otherwise
 * it only turns the wedge green. Marks live on the runners, not here, so the colour is worked out
 * afresh from them at each scan. Drawing needs the mesh that Start creates.
 */
#include "levels/redlight/FieldOfView.h"

#include "flow/GameManager.h"
#include "levels/redlight/LevelSetupSquidGame.h"
#include "platform/content/ContentCheck.h"

namespace LevelSetupSquidGame {

void FieldOfView::Bind(platform::FieldBinder& b) {
    b.Field("transf", transf);
    b.Field("squidGame", squidGame);
    wedge.Bind(b);
    b.Field("obstacleMask", obstacleMask);
    b.Field("viewMeshHolder", viewMeshHolder);
    b.Field("viewMeshRenderer", viewMeshRenderer);
}

void FieldOfView::Validate(const platform::ContentCheck& check) const { wedge.Validate(check); }

void FieldOfView::Start() {
    viewMesh = std::make_shared<platform::Mesh>();
    viewMesh->name = "View Mesh";
    if (platform::MeshFilter* holder = viewMeshHolder.Get()) holder->mesh = viewMesh;
    StartRoutine(FindTargetsWithDelay(0.2f));
}

void FieldOfView::LateUpdate() { DrawFieldOfView(); }

platform::Routine FieldOfView::FindTargetsWithDelay(float delay) {
    for (;;) {
        co_await platform::WaitSeconds(delay);
        GameManager* game = GameManager::Instance();
        // A tick outside this phase still sets green, so red does not linger after the level ends.
        if (game && game->GetGamePhase() == GamePhase::SpeedManipulation)
            FindVisibleTargets();
        else
            ShowMaterial(false);
    }
}

void FieldOfView::ShowMaterial(bool red) {
    LevelSetupSquidGame* level = squidGame.Get();
    platform::MeshRenderer* r = viewMeshRenderer.Get();
    if (!level || !r) return;
    const auto& material = red ? level->FOVRed() : level->FOVGreen();
    // Ticks repeat every 0.2 s, so the renderer is touched only when the material really changes.
    if (material && r->SharedMaterial() != material.asset) r->SetSharedMaterial(material.asset);
}

void FieldOfView::FindVisibleTargets() {
    LevelSetupSquidGame* level = squidGame.Get();
    platform::SceneObject* eye = transf.Get();
    if (!level || !eye) return;
    const platform::Transform& t = eye->GetTransform();
    p0 = t.Position();
    const platform::Vec3 forward = t.Forward();
    bool someExtraMarked = false;
    for (const auto& ref : level->Extras()) {
        SquidGameExtra* extra = ref.Get();
        // Marked extras stay in the loop, unlike in ArcFOV, because a living one keeps the wedge
        // red until it dies.
        if (!extra || extra->Dead() || !extra->Transf()) continue;
        p1 = extra->Transf()->GetTransform().Position();
        if (ViewWedge::Inside(p0, forward, p1, wedge.viewAngle)) level->Mark(*extra);
        // Read after Mark, so an extra caught in this scan turns the wedge red at once.
        if (extra->Marked()) someExtraMarked = true;
    }
    bool mcWasMarked = false;
    if (MainCharacter* mc = level->MC()) {
        // Read before the test below: a mark he gets in this scan counts for the colour from the
        // next scan on.
        mcWasMarked = mc->Marked();
        // Strictly above: at exactly 0.1 he is not marked.
        if (mc->Speed() > kMovingSpeed && mc->Transf()) {
            p1 = mc->Transf()->GetTransform().Position();
            if (ViewWedge::Inside(p0, forward, p1, wedge.viewAngle)) level->MarkMC();
        }
    }
    ShowMaterial(someExtraMarked || mcWasMarked);
}

platform::Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    return ViewWedge::DirFromAngle(angleInDegrees, angleIsGlobal, GetTransform().EulerAngles().y);
}

ViewCastInfo FieldOfView::ViewCast(float globalAngle) const {
    return ViewWedge::Ray(GetTransform().Position(), globalAngle, wedge.viewRadius, obstacleMask);
}

EdgeInfo FieldOfView::FindEdge(const ViewCastInfo& minViewCast,
                               const ViewCastInfo& maxViewCast) const {
    return wedge.FindEdge(minViewCast, maxViewCast,
                          [this](float angle) { return ViewCast(angle); });
}

void FieldOfView::DrawFieldOfView() {
    if (!viewMesh) return;
    const platform::Vec3 origin = GetTransform().Position();
    wedge.Draw(*viewMesh, GetTransform(), [&](float angle) {
        return ViewWedge::Ray(origin, angle, wedge.viewRadius, obstacleMask);
    });
}

}  // namespace LevelSetupSquidGame
