#include "aiming/OutcomeCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "aiming/Player.h"
#include "aiming/ScreenBounds.h"
#include "flow/LevelSetup.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

using platform::Quat;
using platform::Vec3;

namespace {
// The share of the screen's width a figure may span.
constexpr float kMostOfTheWidth = 0.85f;

// The long axis (a level unit vector) of a figure lying on the ground, from its parts' spread;
// none for a figure that stands.
std::optional<Vec3> LyingAxis(const platform::SceneObject& figure, const ScreenBounds::Box& box) {
    const float tall = box.max.y - box.min.y;
    const float wide = std::max(box.max.x - box.min.x, box.max.z - box.min.z);
    if (tall >= wide * 0.8f) return std::nullopt;
    const std::vector<Vec3> parts = ScreenBounds::PartCentresOfFigure(figure);
    if (parts.size() < 2) return std::nullopt;
    Vec3 mean;
    for (const Vec3& p : parts) mean = mean + p;
    mean = mean * (1.0f / float(parts.size()));
    float xx = 0, xz = 0, zz = 0;
    for (const Vec3& p : parts) {
        const Vec3 d = p - mean;
        xx += d.x * d.x;
        xz += d.x * d.z;
        zz += d.z * d.z;
    }
    // The principal direction of the spread in the ground's plane.
    const float angle = 0.5f * std::atan2(2 * xz, xx - zz);
    return Vec3{std::cos(angle), 0, std::sin(angle)};
}
}  // namespace
using platform::Mathf::Deg2Rad;
using platform::Mathf::Rad2Deg;

void OutcomeCamera::Bind(platform::FieldBinder& b) {
    b.Field("victoryFigure", victoryFigure);
    b.Field("lossFigure", lossFigure);
    b.Field("portraitPoint", portraitPoint);
    b.Field("landscapePoint", landscapePoint);
    b.Field("heightShare", heightShare);
    b.Field("minPitch", minPitch);
    b.Field("lyingPitch", lyingPitch);
    b.Field("settleTime", settleTime);
}

void OutcomeCamera::Validate(const platform::ContentCheck& check) const {
    for (auto [field, point] :
         {std::pair{"portraitPoint", portraitPoint}, {"landscapePoint", landscapePoint}})
        check.Require(point.x >= 0 && point.x <= 1 && point.y >= 0 && point.y <= 1, field,
                      "is a view point, from 0 to 1 on each axis");
    check.InRange("heightShare", heightShare, 0.05f, 1);
    check.InRange("minPitch", minPitch, 0, 89);
    check.InRange("lyingPitch", lyingPitch, 0, 89);
    check.InRange("settleTime", settleTime, 0.01f, 10);
}

void OutcomeCamera::LateUpdate() {
    const LevelSetup* level = GetComponent<LevelSetup>();
    if (!level || !level->LevelEnded()) return;
    platform::SceneObject* figure = (level->Victory() ? victoryFigure : lossFigure).Get();
    Player* player = level->GetPlayer();
    platform::Camera* cam = player ? player->Cam() : nullptr;
    if (!figure || !cam) return;
    const auto box = ScreenBounds::WorldBoxOfFigure(*figure);
    if (!box) return;

    platform::Transform& eye = player->GetTransform();
    // The glide goes on from where it left the camera, whatever the level's end turns wrote.
    if (!gliding_) {
        gliding_ = true;
        position_ = eye.Position();
        rotation_ = eye.Rotation();
    }
    const Vec3 centre = box->Centre();
    const float halfHeight = std::tan(cam->VerticalFieldOfView() * Deg2Rad / 2);
    const float aspect = cam->Aspect();

    // From the side the player already sees the figure from, raised to the least pitch; a
    // figure lying down is seen along its length, from the nearer end, and from higher up.
    Vec3 to = centre - position_;
    Vec3 flat{to.x, 0, to.z};
    if (flat.Length() < 1e-3f) flat = Vec3{eye.Forward().x, 0, eye.Forward().z};
    if (flat.Length() < 1e-3f) flat = Vec3::Forward();
    flat = flat.Normalized();
    float least = minPitch;
    if (auto axis = LyingAxis(*figure, *box)) {
        flat = Vec3::Dot(*axis, flat) >= 0 ? *axis : *axis * -1.0f;
        least = std::max(least, lyingPitch);
    }
    const float pitch =
        std::max(least, std::atan2(-to.y, std::max(Vec3{to.x, 0, to.z}.Length(), 1e-3f)) * Rad2Deg);
    const Vec3 along = flat * std::cos(pitch * Deg2Rad) - Vec3::Up() * std::sin(pitch * Deg2Rad);
    const Vec3 viewUp = flat * std::sin(pitch * Deg2Rad) + Vec3::Up() * std::cos(pitch * Deg2Rad);
    const Vec3 viewRight = Vec3::Cross(Vec3::Up(), flat);

    // Far enough that the box spans the share of the height, and no more than most of the width.
    auto span = [&](const Vec3& axisOfView) {
        const Vec3 half = (box->max - box->min) * 0.5f;
        return 2 * (std::abs(axisOfView.x) * half.x + std::abs(axisOfView.y) * half.y +
                    std::abs(axisOfView.z) * half.z);
    };
    const float distance =
        std::max({span(viewUp) / (2 * heightShare * halfHeight),
                  span(viewRight) / (2 * kMostOfTheWidth * halfHeight * aspect),
                  Vec3::Distance(box->min, box->max) * 0.5f + cam->nearClipPlane});
    const Vec3 position = centre - along * distance;

    // Turned off the figure so that its centre lands on the wanted point of the view.
    const platform::Vec2 point = aspect >= 1 ? landscapePoint : portraitPoint;
    const float offRight = std::atan((2 * point.x - 1) * halfHeight * aspect) * Rad2Deg;
    const float offUp = std::atan((2 * point.y - 1) * halfHeight) * Rad2Deg;
    const Vec3 facing = Quat::LookRotation(centre - position).EulerAngles();
    const Quat rotation = Quat::Euler(facing.x + offUp, facing.y - offRight, 0);

    const float dt = GetWorld().GetTime().deltaTime;
    const float k = 1 - std::exp(-dt / settleTime);
    position_ = Vec3::Lerp(position_, position, k);
    rotation_ = Quat::Slerp(rotation_, rotation, k);
    eye.SetPositionAndRotation(position_, rotation_);
}
