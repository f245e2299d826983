// The player figure through whose eyes the level is seen. This holds its turning state; the
// aiming, beams and victory effects are filled in by the aiming code.
#pragma once
#include "flow/SpeedAgent.h"
#include "platform/core/Behaviour.h"
#include "platform/render/ParticleSystem.h"

class Player : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Awake() override;

    // The current level's player: the player of the current level set-up.
    static Player* Instance();

    // Re-reads pitch and yaw from the rotation, each in (-180, 180].
    void GetXYRotation();
    // The joystick was let go: keep turning towards the focused agent.
    void StopMoving();
    void ToggleVictoryParticle(bool toggle);

    float CurrentRotX() const { return currentRotX; }
    float CurrentRotY() const { return currentRotY; }

private:
    float movespeed = 60;
    float currentRotX = 0;
    float currentRotY = 0;
    float rotZ = 0;
    platform::Ref<SpeedAgent> focusAgent;
    platform::Ref<SpeedAgent> softLockedTarget;
    std::vector<platform::Ref<platform::ParticleSystem>> endParticles;
};
