// The player figure through whose eyes the level is seen: turned by the joystick within the
// level's limits, by the level's scripted turns and by itself towards a target; it finds the
// agent under the centre of its view and shows the slow-down or speed-up beam.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "aiming/LaserGun.h"
#include "flow/SpeedAgent.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "platform/math/Vec2.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

class Player : public platform::Behaviour {
public:
    enum class Beam : std::int32_t { None = 0, SlowDown = 1, SpeedUp = 2 };
    // The held hand's states: casting while a button is held, idle otherwise.
    static constexpr const char* kCast = "Cast";
    static constexpr const char* kIdle = "Idle";
    static constexpr std::array kStates{kCast, kIdle};

    void Bind(platform::FieldBinder& b) override;
    // The player's object carries the camera that the level is seen through, and its hand's
    // animator the states it plays.
    void Validate(const platform::ContentCheck& check) const override;
    void Awake() override;
    void LateUpdate() override;

    // The current level's player: the player of the current level set-up.
    static Player* Instance();
    // Turns a figure about the vertical axis to face the current player (nothing without one).
    static void TurnToCamera(platform::SceneObject& figure);

    // offset: the joystick's direction times its deflection; x turns the yaw, y the pitch.
    void TryMove(platform::Vec2 offset);
    // The joystick was let go: keep turning towards the focused agent.
    void StopMoving();
    // Re-reads pitch and yaw from the rotation, each in (-180, 180].
    void GetXYRotation();
    void ShowSpeedupBeam();
    void ShowSlowdownBeam();
    void HideBeam();
    void RotateToTargetDirectionSimulation(platform::SceneObject& desTransf);
    void ToggleVictoryParticle(bool toggle);

    float CurrentRotX() const { return currentRotX; }
    float CurrentRotY() const { return currentRotY; }
    Beam ShownBeam() const { return beam; }
    platform::Camera* Cam() const { return cam.Get(); }
    SpeedAgent* FocusAgent() const { return focusAgent.Get(); }
    SpeedAgent* SoftLockedTarget() const { return softLockedTarget.Get(); }

    // a1 as the equivalent angle closest to a0 (a difference of exactly 180 stays).
    static float GetAngle(float a0, float a1);

private:
    using MaterialAsset = platform::AssetRef<platform::Material>;

    SpeedAgent* GetTargetSpeedAgent() const;
    // The agent whose aim volume comes nearest the centre of the view within the assist's
    // radius, or none.
    SpeedAgent* NearestAgentInReach() const;
    void RotateToTargetDirection(const platform::Vec3& destination);
    void RotateToTargetDirection(const platform::Vec3& destination, float angularSpeed);
    // The trace's `aim` event when the agent under the aim is another than last traced.
    void TraceAim();
    void ShowBeam(Beam shown);
    void SetHandMaterial(const MaterialAsset& second);
    float Dt() const { return GetWorld().GetTime().deltaTime; }

    float movespeed = 60;
    // Around the centre of the view, in the interface's units (scaled to the screen as the
    // buttons are): an agent whose aim volume reaches into it counts as under the aim, so a far
    // agent is as easy to catch as a near one. 0 leaves the centre ray alone.
    float aimAssistRadius = 0;
    platform::Ref<LaserGun> laserGun;
    platform::Ref<platform::MeshRenderer> smr;  // the hand, drawn with two materials
    MaterialAsset matHand;
    MaterialAsset matNone;
    MaterialAsset matSlowdown;
    MaterialAsset matSpeedup;
    std::vector<platform::Ref<platform::SceneObject>> glowSlowdownObjs;
    std::vector<platform::Ref<platform::SceneObject>> glowSpeedupObjs;
    platform::Ref<platform::Animator> anim;
    std::vector<platform::Ref<platform::ParticleSystem>> endParticles;
    float currentRotX = 0;
    float currentRotY = 0;
    float rotZ = 0;
    platform::Ref<platform::Camera> cam;
    Beam beam = Beam::None;
    platform::Ref<SpeedAgent> focusAgent;
    platform::Ref<SpeedAgent> softLockedTarget;
    platform::Ref<SpeedAgent> tracedAim_;
    bool aimTraced_ = false;
    bool aimedLastFrame_ = false;
};
