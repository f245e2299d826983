/*
 * Turns the view and decides which agent is under the aim. In the aiming phase LateUpdate finds
 * that agent, stores it in focusAgent, passes it to the trace, the cue and SpeedMaster, and then
 * turns the view to the locked agent or, failing that, the soft-locked one. The joystick works
 * through the same state: TryMove drops the soft lock and StopMoving takes it from focusAgent.
 * Showing and hiding a beam keeps the hand's animation, materials, glows and gun in step through
 * the beam field.
 */
#include "aiming/Player.h"

#include <cmath>

#include "aiming/AimCue.h"
#include "aiming/ScreenBounds.h"
#include "aiming/SpeedMaster.h"
#include "flow/GameManager.h"
#include "flow/LevelNeeds.h"
#include "flow/LevelSetup.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/Screen.h"
#include "platform/io/Haptics.h"
#include "platform/io/Trace.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"

using platform::Vec3;

namespace {
// Speed agents' aim colliders are on layer 8.
constexpr float kAimLength = 100;
constexpr int kAimLayer = 8;
constexpr int kAimLayerMask = 1 << kAimLayer;
// Pixels by which the agent under the aim may be farther off than another and keep it.
constexpr float kAssistStickiness = 12;

bool Aiming() {
    GameManager* game = GameManager::Instance();
    return game && game->GetGamePhase() == GamePhase::SpeedManipulation;
}

// Seconds of vibration a press that applies gives.
constexpr float kPressPulse = 0.02f;

void TraceBeam(const char* kind) { platform::Trace::Emit("beam", {{"kind", kind}}); }

void SetAllActive(std::vector<platform::Ref<platform::SceneObject>>& objects, bool active) {
    for (auto& o : objects)
        if (platform::SceneObject* object = o.Get()) object->SetActive(active);
}
}  // namespace

void Player::Bind(platform::FieldBinder& b) {
    b.Field("movespeed", movespeed);
    b.Field("aimAssistRadius", aimAssistRadius);
    b.Field("laserGun", laserGun);
    b.Field("smr", smr);
    b.Field("matHand", matHand);
    b.Field("matNone", matNone);
    b.Field("matSlowdown", matSlowdown);
    b.Field("matSpeedup", matSpeedup);
    b.Field("glowSlowdownObjs", glowSlowdownObjs);
    b.Field("glowSpeedupObjs", glowSpeedupObjs);
    b.Field("anim", anim);
    b.Field("endParticles", endParticles);
}

void Player::Validate(const platform::ContentCheck& check) const {
    check.Require(GetComponent<platform::Camera>() != nullptr, "cam",
                  "the player needs a Camera on its own object");
    check.InRange("movespeed", movespeed, 0.001f, 100);
    check.InRange("aimAssistRadius", aimAssistRadius, 0, 1000);
    LevelNeeds::States(check, "anim", anim.Get(), kStates);
}

// The starting roll is kept in rotZ because TryMove writes all three angles and would otherwise
// lose it.
void Player::Awake() {
    GetXYRotation();
    rotZ = GetTransform().EulerAngles().z;
    cam = GetComponent<platform::Camera>();
}

Player* Player::Instance() {
    LevelSetup* setup = LevelSetup::Instance();
    return setup ? setup->GetPlayer() : nullptr;
}

void Player::TurnToCamera(platform::SceneObject& figure) {
    Player* player = Instance();
    if (!player) return;
    Vec3 p = player->GetTransform().Position();
    Vec3 o = figure.GetTransform().Position();
    // atan2 measures from the x axis towards z, while yaw runs from z towards x, hence the 90
    // minus. A player straight along +x gives 90 - 0 = 90, one along +z gives 90 - 90 = 0. Height
    // is ignored, so the figure stays upright.
    float yaw = 90 - std::atan2(p.z - o.z, p.x - o.x) * platform::Mathf::Rad2Deg;
    figure.GetTransform().SetRotation(platform::Quat::Euler(0, yaw, 0));
}

float Player::GetAngle(float a0, float a1) { return platform::Mathf::NearestAngle(a0, a1); }

// Folding around 0 lets the level's limits work: a pitch of 350 becomes -10, which a range such as
// -20 to 20 accepts instead of clamping to 20.
void Player::GetXYRotation() {
    Vec3 e = GetTransform().EulerAngles();
    currentRotX = platform::Mathf::NearestAngle(0, e.x);
    currentRotY = platform::Mathf::NearestAngle(0, e.y);
}

void Player::TryMove(platform::Vec2 offset) {
    // Otherwise LateUpdate would pull the view back to the soft-locked agent while the user drags
    // away from it.
    softLockedTarget = nullptr;
    // Scripted and target turns write the rotation directly, so the stored angles may be stale and
    // must be read again before adding to them.
    GetXYRotation();
    LevelSetup* setup = LevelSetup::Instance();
    if (!setup) return;
    using platform::Mathf::Clamp;
    // Pushing up lowers the pitch value. At full deflection, with movespeed 60 and a frame of 0.02
    // s, the step is 1.2 degrees. Only this path applies the level's limits; the turns towards a
    // target do not.
    currentRotX =
        Clamp(currentRotX - offset.y * movespeed * Dt(), setup->RotXMin(), setup->RotXMax());
    currentRotY =
        Clamp(currentRotY + offset.x * movespeed * Dt(), setup->RotYMin(), setup->RotYMax());
    GetTransform().SetEulerAngles({currentRotX, currentRotY, rotZ});
}

// Uses the agent found by the last LateUpdate; if there was none, the view simply stays where it
// is.
void Player::StopMoving() { softLockedTarget = focusAgent; }

void Player::LateUpdate() {
    if (!Aiming()) {
        aimedLastFrame_ = false;
        return;
    }
    // A new stage starts from the view its scene gives: the last stage's lock does not carry.
    if (!aimedLastFrame_) softLockedTarget = nullptr;
    aimedLastFrame_ = true;
    // The search reads the previous focusAgent to favour it, so the field must not be cleared
    // beforehand.
    focusAgent = GetTargetSpeedAgent();
    TraceAim();
    if (AimCue* cue = AimCue::Instance()) cue->Aimed(focusAgent.Get());
    SpeedMaster* master = SpeedMaster::Instance();
    if (!master) return;
    master->ToggleAimObj(!focusAgent);
    master->HighlightAgent(focusAgent.Get());
    // A locked target is followed without a speed limit, and while one is held the soft lock has
    // no effect. The soft lock turns the view at movespeed degrees per second.
    if (master->TargetLocked()) {
        if (SpeedAgent* locked = master->LockedAgent())
            if (platform::SceneObject* target = locked->BeamTargetTransf())
                RotateToTargetDirection(target->GetTransform().Position());
    } else if (SpeedAgent* soft = softLockedTarget.Get()) {
        if (platform::SceneObject* target = soft->BeamTargetTransf())
            RotateToTargetDirection(target->GetTransform().Position(), movespeed);
    }
}

void Player::TraceAim() {
    SpeedAgent* now = focusAgent.Get();
    // aimTraced_ tells "nothing traced yet" from "traced as none", so the first call emits an
    // event even with no agent under the aim.
    if (aimTraced_ && now == tracedAim_.Get()) return;
    aimTraced_ = true;
    tracedAim_ = now;
    platform::Trace::Emit("aim", {{"agent", now ? now->Name() : std::string("none")}});
}

void Player::RotateToTargetDirection(const Vec3& destination) {
    GetTransform().SetRotation(
        platform::Quat::LookRotation(destination - GetTransform().Position(), Vec3::Up()));
}

void Player::RotateToTargetDirection(const Vec3& destination, float angularSpeed) {
    Vec3 c = GetTransform().EulerAngles();
    Vec3 g = platform::Quat::LookRotation(destination - GetTransform().Position(), Vec3::Up())
                 .EulerAngles();
    // Each goal angle is moved next to the current one so the turn does not go the long way round:
    // from 350 towards 10 the goal becomes 370, a turn of 20 degrees instead of 340.
    g = {GetAngle(c.x, g.x), GetAngle(c.y, g.y), GetAngle(c.z, g.z)};
    // A straight line in (pitch, yaw, roll) space, not the shortest arc.
    GetTransform().SetEulerAngles(Vec3::MoveTowards(c, g, angularSpeed * Dt()));
}

// Makes one frame's step only, so the caller repeats it every frame until the view has arrived.
void Player::RotateToTargetDirectionSimulation(platform::SceneObject& desTransf) {
    RotateToTargetDirection(desTransf.GetTransform().Position(), movespeed);
}

void Player::ShowSpeedupBeam() { ShowBeam(Beam::SpeedUp); }
void Player::ShowSlowdownBeam() { ShowBeam(Beam::SlowDown); }

// May be called while the other beam is shown: the gun replaces its beam and both glow lists are
// set, so nothing of the former one stays lit. A missing animator or gun is skipped, yet the beam
// still counts as shown and HideBeam will undo the rest.
void Player::ShowBeam(Beam shown) {
    if (platform::Animator* a = anim.Get()) a->Play(kCast);
    if (LaserGun* gun = laserGun.Get()) shown == Beam::SpeedUp ? gun->SpeedUp() : gun->SlowDown();
    SetHandMaterial(shown == Beam::SpeedUp ? matSpeedup : matSlowdown);
    SetAllActive(glowSpeedupObjs, shown == Beam::SpeedUp);
    SetAllActive(glowSlowdownObjs, shown == Beam::SlowDown);
    beam = shown;
    TraceBeam(shown == Beam::SpeedUp ? "speedup" : "slowdown");
    platform::Haptics::Pulse(kPressPulse);
}

void Player::HideBeam() {
    // Makes repeated calls harmless; without it each would restart the idle state and release the
    // gun's fading beam again.
    if (beam == Beam::None) return;
    if (platform::Animator* a = anim.Get()) a->Play(kIdle);
    SetHandMaterial(matNone);
    SetAllActive(glowSpeedupObjs, false);
    SetAllActive(glowSlowdownObjs, false);
    // Following a locked target has turned the view without updating the stored pitch and yaw, so
    // they are brought up to date here.
    GetXYRotation();
    if (LaserGun* gun = laserGun.Get()) gun->Release();
    beam = Beam::None;
    TraceBeam("none");
}

// A new two-entry list each time: the hand's own material, then the beam's.
void Player::SetHandMaterial(const MaterialAsset& second) {
    if (platform::MeshRenderer* hand = smr.Get())
        hand->SetSharedMaterials({matHand.asset, second.asset});
}

void Player::ToggleVictoryParticle(bool toggle) {
    for (auto& effect : endParticles)
        if (platform::ParticleSystem* e = effect.Get()) toggle ? e->Play() : e->Stop();
}

SpeedAgent* Player::GetTargetSpeedAgent() const {
    if (!Aiming()) return nullptr;
    // The camera sits on the player's own node: the centre of its view is its forward axis.
    const platform::Transform& eye = GetTransform();
    auto hit = platform::Physics::Raycast(eye.Position(), eye.Forward(), kAimLength, kAimLayerMask);
    // The assist helps only when the ray meets nothing on the aim layer. A collider there whose
    // object has no SpeedAgent gives no target, even with an agent close by.
    if (!hit) return NearestAgentInReach();
    if (!hit->collider) return nullptr;
    return hit->collider->Owner().GetComponent<SpeedAgent>();  // parents are not searched
}

SpeedAgent* Player::NearestAgentInReach() const {
    platform::Camera* camera = cam.Get();
    if (!camera || aimAssistRadius <= 0) return nullptr;
    const platform::Canvas* canvas = GetWorld().FindObjectOfType<platform::Canvas>();
    // Converts interface units to pixels, the unit of the distances below: a radius of 40 at scale
    // 2 reaches 80 pixels.
    const float reach = aimAssistRadius * (canvas ? canvas->ScaleFactor() : 1.0f);
    const platform::Vec2 centre{platform::Screen::Width() * 0.5f,
                                platform::Screen::Height() * 0.5f};
    const Vec3 eye = GetTransform().Position();
    const LevelSetup* level = LevelSetup::Instance();
    const SpeedAgent* preferred = level ? level->CueAgent() : nullptr;
    SpeedAgent* nearest = nullptr;
    float best = reach;
    // Disabled agents are passed over, as are those for which ScreenBounds gives no rectangle.
    for (SpeedAgent* agent : GetWorld().ComponentsOfType<SpeedAgent>()) {
        // As the centre ray sees them: on the aim layer, within the ray's length.
        if (!agent->IsActiveAndEnabled() || agent->Owner().Layer() != kAimLayer ||
            Vec3::Distance(agent->GetTransform().Position(), eye) > kAimLength)
            continue;
        auto rect = ScreenBounds::OfAimVolume(*camera, *agent);
        if (!rect) continue;
        // The agent already under the aim keeps it against one barely nearer, so that two
        // side by side do not take turns at it frame by frame; so does the one that matters
        // in this stage.
        const float d =
            ScreenBounds::Distance(*rect, centre) -
            (agent == focusAgent.Get() || agent == preferred ? kAssistStickiness : 0.0f);
        // With best starting at reach, agents beyond it never win. If the focused agent is 20
        // pixels off it scores 8 and beats another at 10, but loses to one at 5. The 12 pixels
        // also let it stay selected up to 12 beyond the reach, and they count once even if the
        // agent is both focused and preferred. On a tie the later agent wins.
        if (d <= best) {
            best = d;
            nearest = agent;
        }
    }
    return nearest;
}
