/*
 * Moves the player along one world line after a target. Start records where both stand, and Update
 * measures the target's progress from there, eases along_ towards it and shifts the player by the
 * difference. Once the level has ended, Update does nothing.
 */
#include "aiming/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "aiming/Player.h"
#include "flow/LevelSetup.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"

void FollowCamera::Bind(platform::FieldBinder& b) {
    b.Field("target", target);
    b.Field("direction", direction);
    b.Field("lag", lag);
    b.Field("limit", limit);
}

void FollowCamera::Validate(const platform::ContentCheck& check) const {
    check.Require(static_cast<bool>(target), "target", "names what the camera follows");
    // Normalized needs a length to divide by.
    check.Require(direction.Length() > 1e-3f, "direction", "must not be the zero vector");
    check.InRange("lag", lag, 0.01f, 10);
    check.InRange("limit", limit, 0, 1000);
}

void FollowCamera::Start() {
    const LevelSetup* level = GetComponent<LevelSetup>();
    Player* player = level ? level->GetPlayer() : nullptr;
    if (platform::SceneObject* t = target.Get()) targetStart_ = t->GetTransform().Position();
    if (player) eyeStart_ = player->GetTransform().Position();
}

void FollowCamera::Update() {
    const LevelSetup* level = GetComponent<LevelSetup>();
    Player* player = level ? level->GetPlayer() : nullptr;
    platform::SceneObject* t = target.Get();
    if (!player || !t || level->LevelEnded()) return;
    const platform::Vec3 line = direction.Normalized();
    float gone = platform::Vec3::Dot(t->GetTransform().Position() - targetStart_, line);
    // Clamped both ways, as the target may also go backwards.
    if (limit > 0) gone = std::clamp(gone, -limit, limit);
    // The exponential makes the easing independent of frame rate: after one lag, about 63% of a
    // gap is closed.
    const float k = 1 - std::exp(-GetWorld().GetTime().deltaTime / lag);
    along_ += (gone - along_) * k;
    platform::Transform& eye = player->GetTransform();
    const platform::Vec3 at = eye.Position();
    // Only along the line: whatever else moves the player (a scripted move) keeps its say.
    const float now = platform::Vec3::Dot(at - eyeStart_, line);
    eye.SetPosition(at + line * (along_ - now));
}
