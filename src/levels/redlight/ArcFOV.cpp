/*
 * Runs two loops over one wedge. A routine started on enable waits, then tests runners against the
 * wedge's angle and reports the ones it catches to the level, which queues them for the guns.
 * LateUpdate separately refills a fan mesh from rays that colliders can shorten. Scanning looks
 * from transf, drawing from the component's own transform, so the drawn direction matches the
 * scanned one only while the two stand and face alike.
 */
#include "levels/redlight/ArcFOV.h"

#include "levels/redlight/LevelSetupSquidGame.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/RunContext.h"

namespace LevelSetupSquidGame {
namespace {
// Lives in the run context, so one call to SetRadiusMultiplier changes the drawn reach of the arcs
// from their next draw on.
struct SharedByArcs {
    float radiusMultiplier = ArcFOV::kInitialRadiusMultiplier;
};
}  // namespace

float ArcFOV::RadiusMultiplier() {
    return platform::RunContext::Get<SharedByArcs>().radiusMultiplier;
}
void ArcFOV::SetRadiusMultiplier(float value) {
    platform::RunContext::Get<SharedByArcs>().radiusMultiplier = value;
}

void ArcFOV::Bind(platform::FieldBinder& b) {
    b.Field("squidGame", squidGame);
    wedge.Bind(b);
    b.Field("transf", transf);
    b.Field("meshHolder", meshHolder);
    b.Field("meshRenderer", meshRenderer);
    b.Field("matGreen", matGreen);
    b.Field("squidGamePlayerMask", squidGamePlayerMask);
}

void ArcFOV::Validate(const platform::ContentCheck& check) const { wedge.Validate(check); }

void ArcFOV::OnEnable() {
    if (platform::MeshRenderer* r = meshRenderer.Get(); r && matGreen)
        r->SetSharedMaterial(matGreen.asset);
    StartRoutine(IFindTargetsWithDelay(0.05f));
}

void ArcFOV::Start() {
    mesh = std::make_shared<platform::Mesh>();
    mesh->name = "View Mesh";
    if (platform::MeshFilter* holder = meshHolder.Get()) holder->mesh = mesh;
}

void ArcFOV::LateUpdate() { DrawFieldOfView(); }

platform::Routine ArcFOV::IFindTargetsWithDelay(float delay) {
    for (;;) {
        // The wait comes first, so the first scan runs one delay after enabling.
        co_await platform::WaitSeconds(delay);
        ScanForMovingTargets();
    }
}

void ArcFOV::ScanForMovingTargets() {
    LevelSetupSquidGame* level = squidGame.Get();
    platform::SceneObject* eye = transf.Get();
    if (!level || !eye) return;
    const platform::Transform& t = eye->GetTransform();
    p0 = t.Position();
    const platform::Vec3 forward = t.Forward();
    for (const auto& ref : level->Extras()) {
        SquidGameExtra* extra = ref.Get();
        // Extras get no speed test; one already marked is skipped, as a second mark would change
        // nothing.
        if (!extra || extra->Marked() || !extra->Transf()) continue;
        p1 = extra->Transf()->GetTransform().Position();
        if (ViewWedge::Inside(p0, forward, p1, wedge.viewAngle)) level->Mark(*extra);
    }
    MainCharacter* mc = level->MC();
    // A speed of exactly 0.1 counts as moving here, 0.09 does not.
    if (!mc || mc->Marked() || mc->Speed() < kMovingSpeed || !mc->Transf()) return;
    p1 = mc->Transf()->GetTransform().Position();
    if (ViewWedge::Inside(p0, forward, p1, wedge.viewAngle)) level->MarkMC();
}

platform::Vec3 ArcFOV::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    return ViewWedge::DirFromAngle(angleInDegrees, angleIsGlobal, GetTransform().EulerAngles().y);
}

ViewCastInfo ArcFOV::ViewCast(float globalAngle) const {
    // With viewRadius 10 and a multiplier of 1.5 the ray reaches 15.
    return ViewWedge::Ray(GetTransform().Position(), globalAngle,
                          wedge.viewRadius * RadiusMultiplier(), squidGamePlayerMask);
}

EdgeInfo ArcFOV::FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast) const {
    return wedge.FindEdge(minViewCast, maxViewCast,
                          [this](float angle) { return ViewCast(angle); });
}

void ArcFOV::DrawFieldOfView() {
    // The mesh exists from Start on; a draw before that has nothing to fill.
    if (!mesh) return;
    // The origin is the same for every ray of the frame: read it once.
    const platform::Vec3 origin = GetTransform().Position();
    const float reach = wedge.viewRadius * RadiusMultiplier();
    wedge.Draw(*mesh, GetTransform(), [&](float angle) {
        return ViewWedge::Ray(origin, angle, reach, squidGamePlayerMask);
    });
}

}  // namespace LevelSetupSquidGame
