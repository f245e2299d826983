/*
 * Converts points between world, view and screen space and builds the matrices for drawing. Screen
 * points are divided by the screen size into view points, LocalPoint spreads those over the view
 * at a given depth, and the transform's pose carries them into the world; WorldToViewportPoint
 * goes the other way. Both directions and the projection take their angle from
 * VerticalFieldOfView, so picking agrees with the picture on narrow screens too.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/content/ContentCheck.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace platform {

void Camera::Bind(FieldBinder& b) {
    b.Field("fieldOfView", fieldOfView);
    b.Field("keepWidthBelowAspect", keepWidthBelowAspect);
    b.Field("nearClipPlane", nearClipPlane);
    b.Field("farClipPlane", farClipPlane);
    b.Field("backgroundColor", backgroundColor);
    b.Field("skyColor", skyColor);
}

void Camera::Validate(const ContentCheck& check) const {
    check.Require(fieldOfView > 0 && fieldOfView < 180, "fieldOfView",
                  "must be above 0 and below 180 degrees");
    check.InRange("keepWidthBelowAspect", keepWidthBelowAspect, 0, 10);
    check.Positive("nearClipPlane", nearClipPlane);
    check.Require(std::isfinite(farClipPlane) && farClipPlane > nearClipPlane, "farClipPlane",
                  "must lie beyond nearClipPlane");
}

Camera* Camera::Main() {
    World* world = World::Active();
    if (!world) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : world->ComponentsOfType<Camera>()) {
        if (!c->Owner().ActiveInHierarchy() || !c->Enabled()) continue;
        // A tagged camera wins at once wherever it stands in the list; an untagged one is only
        // remembered in case no tagged one follows.
        if (c->Owner().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::Aspect() const {
    return Screen::Height() > 0 ? float(Screen::Width()) / float(Screen::Height()) : 1.0f;
}

float Camera::VerticalFieldOfView() const {
    const float aspect = Aspect();
    // With keepWidthBelowAspect at 0 this returns for every aspect; the first test also keeps a
    // zero width out of the division below.
    if (aspect <= 0 || aspect >= keepWidthBelowAspect) return fieldOfView;
    // Half the width seen at depth 1 is held fixed. For 60 degrees, a limit of 0.5625 and an
    // aspect of 0.45 it is 0.325, which gives about 71.6 degrees.
    const float halfWidth = std::tan(fieldOfView * Mathf::Deg2Rad / 2) * keepWidthBelowAspect;
    return 2 * std::atan(halfWidth / aspect) * Mathf::Rad2Deg;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Unit scale keeps the object's own scale from distorting the view.
    Mat4 pose = Mat4::TRS(t.Position(), t.Rotation(), Vec3::One());
    return Mat4::Scale({1, 1, -1}) * pose.Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(VerticalFieldOfView(), Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::LocalPoint(float vx, float vy, float z) const {
    float halfHeight = std::tan(VerticalFieldOfView() * Mathf::Deg2Rad / 2);
    // At 90 degrees and aspect 2, view point (1, 0.5) at depth 5 gives (10, 0, 5).
    return {(vx * 2 - 1) * halfHeight * Aspect() * z, (vy * 2 - 1) * halfHeight * z, z};
}

Ray Camera::ViewportPointToRay(const Vec3& viewPoint) const {
    // The ray starts on the near plane, so the z passed in is ignored.
    Vec3 local = LocalPoint(viewPoint.x, viewPoint.y, nearClipPlane);
    const Transform& t = GetTransform();
    return {t.Position() + t.Rotation() * local, (t.Rotation() * local).Normalized()};
}

Ray Camera::ScreenPointToRay(const Vec3& p) const {
    return ViewportPointToRay({p.x / float(Screen::Width()), p.y / float(Screen::Height()), p.z});
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = GetTransform();
    Vec3 local = t.Rotation().Inverse() * (world - t.Position());
    float halfHeight = std::tan(VerticalFieldOfView() * Mathf::Deg2Rad / 2);
    // A point level with the camera has no projection; the centre with depth 0 stands in for a
    // division by zero. Behind the camera z is negative and x and y come out mirrored, so callers
    // must look at z.
    if (local.z == 0) return {0.5f, 0.5f, 0};
    float nx = local.x / (local.z * halfHeight * Aspect());
    float ny = local.y / (local.z * halfHeight);
    return {(nx + 1) / 2, (ny + 1) / 2, local.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * float(Screen::Width()), v.y * float(Screen::Height()), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * LocalPoint(v.x, v.y, v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& p) const {
    return ViewportToWorldPoint({p.x / float(Screen::Width()), p.y / float(Screen::Height()), p.z});
}

}  // namespace platform
