#include "levels/oldman/Extra.h"

#include <cmath>

#include "aiming/Player.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Random.h"
#include "platform/math/Mathf.h"

namespace LevelSetupOldMan {

void TurnToCamera(platform::SceneObject& figure) {
    Player* player = Player::Instance();
    if (!player) return;
    platform::Vec3 p = player->GetTransform().Position();
    platform::Vec3 o = figure.GetTransform().Position();
    float yaw = 90 - std::atan2(p.z - o.z, p.x - o.x) * platform::Mathf::Rad2Deg;
    figure.GetTransform().SetRotation(platform::Quat::Euler(0, yaw, 0));
}

void Extra::Bind(platform::FieldBinder& b) { b.Field("anim", anim); }

void Extra::OnEnable() {
    if (setUp_) return;
    setUp_ = true;
    PlayRandomScaredAnim();
}

void Extra::PlayRandomScaredAnim() {
    if (platform::Animator* a = anim.Get())
        a->Play("Horror0" + std::to_string(platform::Random::Range(1, 5)));
}

void Extra::Celebrate() {
    TurnToCamera(Owner());
    if (platform::Animator* a = anim.Get()) a->Play("Celebrate");
}

}  // namespace LevelSetupOldMan
