/*
 * Keeps the gun turned towards the point under the centre of the main camera's view while the
 * phase is SpeedManipulation, and makes and removes its beam on request. SlowDown and SpeedUp both
 * go through Fire, which replaces the previous beam, and Release lets the last one fade. They
 * share the beam reference, which still points at a fading beam, so a quick new press can find and
 * remove it.
 */
#include "aiming/LaserGun.h"

#include <cmath>

#include "flow/GameManager.h"
#include "fx/SoundManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using platform::Vec3;

namespace {
constexpr int kBeamLayerMask = -5;  // everything but layer 2
constexpr std::size_t kSlowDownBeam = 0;
constexpr std::size_t kSpeedUpBeam = 1;

// Reads the template's stored tree, so nothing has to be instantiated. Only the root's components
// count, because Fire looks for the LaserBeam on the root of what it makes.
bool RootHasBeam(const platform::Prefab& prefab) {
    const nlohmann::json& tree = prefab.Tree();
    if (!tree.contains("components")) return false;
    for (const auto& component : tree["components"])
        if (component.value("type", "") == "LaserBeam") return true;
    return false;
}
}  // namespace

void LaserGun::Bind(platform::FieldBinder& b) {
    b.Field("firePoint", firePoint);
    b.Field("MaxLength", MaxLength);
    b.Field("beamTemplates", beamTemplates);
}

void LaserGun::Validate(const platform::ContentCheck& check) const {
    check.Require(static_cast<bool>(firePoint), "firePoint", "the gun needs its muzzle");
    check.Require(beamTemplates.size() >= 2, "beamTemplates",
                  "needs two beam templates: slow-down, then speed-up");
    // Entries past the second are checked too, although Fire is only ever asked for the first two.
    for (std::size_t i = 0; i < beamTemplates.size(); ++i)
        check.Require(beamTemplates[i] && RootHasBeam(*beamTemplates[i].Get()),
                      "beamTemplates[" + std::to_string(i) + "]",
                      "a beam template has a LaserBeam on its root");
    check.NonNegative("MaxLength", MaxLength);
}

void LaserGun::Update() {
    GameManager* game = GameManager::Instance();
    if (!game || game->GetGamePhase() != GamePhase::SpeedManipulation) return;
    platform::Camera* cam = platform::Camera::Main();
    if (!cam) return;
    platform::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    auto hit = platform::Physics::Raycast(cam->GetTransform().Position(), ray.direction, MaxLength,
                                          kBeamLayerMask);
    // With nothing in range the gun aims at the point MaxLength along the ray, so it keeps
    // following the view.
    RotateToTargetDirection(hit ? hit->point : ray.GetPoint(MaxLength));
}

void LaserGun::RotateToTargetDirection(const Vec3& destination) {
    GetTransform().SetRotation(
        platform::Quat::LookRotation(destination - GetTransform().Position(), Vec3::Up()));
}

void LaserGun::SlowDown() { Fire(kSlowDownBeam); }
void LaserGun::SpeedUp() { Fire(kSpeedUpBeam); }

void LaserGun::Fire(std::size_t templateIndex) {
    SoundManager::ToggleLaserSound(true, templateIndex == kSpeedUpBeam);
    // Destroyed at once, even if Release has already left it fading, so two beams never overlap.
    if (LaserBeam* old = beam.Get()) GetWorld().Destroy(old->Owner());
    platform::SceneObject* muzzle = firePoint.Get();
    // Checked when the content is loaded; a gun made by code may still lack them.
    if (!muzzle || templateIndex >= beamTemplates.size() || !beamTemplates[templateIndex]) return;
    const platform::Transform& m = muzzle->GetTransform();
    platform::SceneObject& made =
        beamTemplates[templateIndex]->Instantiate(GetWorld(), m.Position(), m.Rotation());
    // A child of the gun, so that it turns with it.
    made.GetTransform().SetParent(&GetTransform(), true);
    beam = made.GetComponent<LaserBeam>();
}

void LaserGun::Release() {
    SoundManager::ToggleLaserSound(false);
    LaserBeam* shown = beam.Get();
    if (!shown) return;
    // Switched off before the delayed destruction, which leaves the stopping effects one second to
    // die away.
    shown->DisablePrepare();
    GetWorld().Destroy(shown->Owner(), 1);
}
