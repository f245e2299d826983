#include "aiming/HeldInView.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ContentCheck.h"
#include "platform/math/Mathf.h"

namespace {
constexpr float kPortrait = 9.0f / 16;
}  // namespace

void HeldInView::Bind(platform::FieldBinder& b) {
    b.Field("hand", hand);
    b.Field("cam", cam);
    b.Field("portraitViewPoint", portraitViewPoint);
    b.Field("landscapeViewPoint", landscapeViewPoint);
    b.Field("depth", depth);
}

void HeldInView::Validate(const platform::ContentCheck& check) const {
    check.Require(static_cast<bool>(hand), "hand", "the hand to keep in view");
    check.Require(static_cast<bool>(cam), "cam", "the camera whose view holds the hand");
    check.Positive("depth", depth);
}

void HeldInView::Update() {
    platform::SceneObject* held = hand.Get();
    platform::Camera* camera = cam.Get();
    if (!held || !camera) return;
    const float aspect = camera->Aspect();
    const platform::Vec2 v = aspect < 1 ? portraitViewPoint : landscapeViewPoint;
    // Farther in a narrower view, so that the hand looks the same size in any, and on a screen
    // narrower than 9:16 kept to the share of its width it has there.
    const float tangent = std::tan(camera->VerticalFieldOfView() * platform::Mathf::Deg2Rad / 2);
    const float narrow = std::max(1.0f, kPortrait / aspect);
    const float z = depth * narrow * std::tan(30 * platform::Mathf::Deg2Rad) / tangent;
    const platform::Vec3 wanted{(2 * v.x - 1) * tangent * z * aspect, (2 * v.y - 1) * tangent * z,
                                z};
    // Both in the camera's space: the arm's root moves by what the hand lacks.
    const platform::Transform& eye = camera->GetTransform();
    const platform::Vec3 at = eye.InverseTransformPoint(held->GetTransform().Position());
    platform::Transform& root = GetTransform();
    const platform::Vec3 moved = eye.InverseTransformPoint(root.Position()) + (wanted - at);
    root.SetPosition(eye.TransformPoint(moved));
}
