#include "aiming/Player.h"

#include "flow/LevelSetup.h"

namespace {
float Signed(float angle) {
    while (angle > 180) angle -= 360;
    while (angle < -180) angle += 360;
    return angle;
}
}  // namespace

void Player::Bind(platform::FieldBinder& b) {
    b.Field("movespeed", movespeed);
    b.Field("endParticles", endParticles);
}

void Player::Awake() {
    GetXYRotation();
    rotZ = GetTransform().EulerAngles().z;
}

Player* Player::Instance() {
    LevelSetup* setup = LevelSetup::Instance();
    return setup ? setup->GetPlayer() : nullptr;
}

void Player::GetXYRotation() {
    platform::Vec3 e = GetTransform().EulerAngles();
    currentRotX = Signed(e.x);
    currentRotY = Signed(e.y);
}

void Player::StopMoving() { softLockedTarget = focusAgent; }

void Player::ToggleVictoryParticle(bool toggle) {
    for (auto& effect : endParticles)
        if (platform::ParticleSystem* e = effect.Get()) toggle ? e->Play() : e->Stop();
}
