/*
 * Walks the old man across the road in a straight line and reports a victory on arrival, or a loss
 * when a car hits him. His speed factor scales the passing of the walk's time, not its path.
 * GetHit stops the walk before it does the throw, so that he can't arrive afterwards, and starts a
 * watcher that reports the landing. Validation uses CrossingSeconds, which must measure the same
 * path as ICrossRoad.
 */
#include "levels/oldman/SpeedAgentOldMan.h"

#include <algorithm>
#include <cmath>

#include "aiming/Player.h"
#include "flow/LevelNeeds.h"
#include "flow/LevelSetup.h"
#include "fx/SoundManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/World.h"
#include "platform/io/Trace.h"

namespace LevelSetupOldMan {
namespace {
// The hips of a body lying on the street are lower than this; standing, they are at 0.95 m.
constexpr float kLandedHipsHeight = 0.4f;
}  // namespace

void SpeedAgentOldMan::Bind(platform::FieldBinder& b) {
    SpeedAgent::Bind(b);
    b.Field("destinationTransf", destinationTransf);
    b.Field("movingSpeed", movingSpeed);
    b.Field("ragdollScript", ragdollScript);
    b.Field("walkerRagdollTransf", walkerRagdollTransf);
    b.Field("walkerAnimTransf", walkerAnimTransf);
    b.Field("ragdollCameraFocusTransf", ragdollCameraFocusTransf);
}

void SpeedAgentOldMan::Validate(const platform::ContentCheck& check) const {
    // The crossing time is the distance over this speed: zero or less would never walk, and a
    // sprinter's speed would win at once.
    check.InRange("movingSpeed", movingSpeed, 0.1f, 10.f);
    check.Require(destinationTransf.Get() != nullptr, "destinationTransf",
                  "the crossing needs its far side");
    LevelNeeds::States(check, "anim", anim.Get(), kStates);
    LevelNeeds::OwnCollider(check, Owner(), false, kTag);
}

float SpeedAgentOldMan::CrossingSeconds() const {
    // Without a destination the time is zero, just as ICrossRoad would then end at once. The
    // result holds for a speed factor of 1.
    if (!destinationTransf) return 0;
    const platform::Vec3 p0 = GetTransform().Position();
    const platform::Vec3 d = destinationTransf->GetTransform().Position();
    return platform::Vec3::Distance(p0, {d.x, p0.y, d.z}) / movingSpeed;
}

void SpeedAgentOldMan::StartCrossRoad() { StartRoutine(ICrossRoad()); }

platform::Routine SpeedAgentOldMan::ICrossRoad() {
    if (platform::Animator* a = anim.Get()) a->Play(kWalk);
    transf = &Owner();
    platform::Transform& node = GetTransform();
    const platform::Vec3 p0 = node.Position();
    platform::Vec3 p1 = p0;
    if (destinationTransf) {
        platform::Vec3 d = destinationTransf->GetTransform().Position();
        // The destination's height is ignored, so he stays level and the distance is measured on
        // the ground plane alone.
        p1 = {d.x, p0.y, d.z};
    }
    const float T = platform::Vec3::Distance(p0, p1) / movingSpeed;
    // Walking 12 at movingSpeed 1.5 gives T = 8. At factor 1 he is a quarter of the way after 2
    // seconds; at factor 2 he needs only 4 seconds in all. At factor 0 t stands still and so does
    // he.
    for (float t = 0; t < T; t += GetWorld().GetTime().deltaTime * Speed()) {
        node.SetPosition(platform::Vec3::Lerp(p0, p1, t / T));
        co_await platform::NextFrame();
    }
    if (LevelSetup* level = LevelSetup::Instance()) level->End(true);
}

platform::Routine SpeedAgentOldMan::IWatchThrow() {
    platform::SceneObject* hips = ragdollCameraFocusTransf.Get();
    // With no hips to watch there is neither a landing sound nor a landing record.
    if (!hips) co_return;
    const float start = hips->GetTransform().Position().y;
    // Starting the peak at the first height keeps the lift from going below zero. From 0.95 up to
    // 2.314 the record says 1.36.
    float peak = start;
    for (;;) {
        co_await platform::NextFrame();
        // The object may go away during the wait, so the reference is tested again before each
        // reading.
        if (!ragdollCameraFocusTransf) co_return;
        const float y = ragdollCameraFocusTransf->GetTransform().Position().y;
        peak = std::max(peak, y);
        if (y < kLandedHipsHeight) break;
    }
    SoundManager::PlayLandingSound();
    // Centimetres are all a reader needs.
    platform::Trace::Emit("act", {{"agent", Name()},
                                  {"what", "landed"},
                                  {"lift", std::round(double(peak - start) * 100) / 100}});
}

void SpeedAgentOldMan::Celebrate() {
    Player::TurnToCamera(Owner());
    platform::Vec3 p = GetTransform().Position();
    // He is set to height 0, whatever height he walked at.
    GetTransform().SetPosition({p.x, 0, p.z});
    if (platform::SceneObject* walker = walkerAnimTransf.Get()) walker->SetActive(false);
    if (platform::Animator* a = anim.Get()) a->Play(kCelebrate);
}

void SpeedAgentOldMan::GetHit(platform::SceneObject& vehicleTransf) {
    // Only the first hit counts: more contacts would repeat the sounds, the throw and the report
    // to the level.
    if (hit_) return;
    hit_ = true;
    SoundManager::PlayOldManDeadSound();
    SoundManager::PlayHitSound();
    // Ends the crossing, whose last step would report a victory. It has to come before IWatchThrow
    // is started, or it would stop the watcher too.
    StopAllRoutines();
    platform::Trace::Emit("act",
                          {{"agent", Name()}, {"what", "hit"}, {"by", vehicleTransf.Name()}});
    platform::Vec3 figure = anim ? anim->GetTransform().Position() : GetTransform().Position();
    // Measured before the switch to the ragdoll. Both the upward force and the torque grow with
    // this distance: a vehicle whose origin is 3 away throws him with three times the values of
    // one at 1.
    float d = platform::Vec3::Distance(figure, vehicleTransf.GetTransform().Position());
    if (RagdollHumanoid* ragdoll = ragdollScript.Get()) {
        ragdoll->SwitchToRagdoll();
        // The height handed on with the torque is that of the beam target, or 0 if there is none.
        float centerY = BeamTargetTransf() ? BeamTargetTransf()->GetTransform().Position().y : 0;
        ragdoll->AddForceWithTorqueX({0, d * flySpeed, 0}, d * flyTorque, centerY);
        StartRoutine(IWatchThrow());
    }
    if (platform::SceneObject* walker = walkerRagdollTransf.Get())
        walker->GetTransform().SetParent(&GetTransform(), true);
    // Outside the ragdoll branch, so the level is lost even when no ragdoll is set.
    if (LevelSetup* level = LevelSetup::Instance()) level->End(false);
}

}  // namespace LevelSetupOldMan
