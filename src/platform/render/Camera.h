// A perspective camera on the object's transform, looking along its forward axis. The main
// camera is the first active one tagged "MainCamera" (else the first active one). Screen points
// are pixels, origin bottom left; view points run from (0, 0) to (1, 1); a point's z is its
// distance in front of the camera along the forward axis.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Mat4.h"
#include "platform/render/Ray.h"

namespace platform {

class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    // Width over height below which the view widens upwards and downwards so that it keeps the
    // width it has at that shape (tall phones see as much to the sides as a 9:16 one); 0: never.
    float keepWidthBelowAspect = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 500;
    Color backgroundColor{0.80f, 0.89f, 0.96f, 1};  // the sky at the horizon (and the fog)
    Color skyColor{0.33f, 0.60f, 0.90f, 1};         // the sky overhead

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;

    // nullptr when the world has no active camera.
    static Camera* Main();

    float Aspect() const;
    // The vertical view drawn on this screen, degrees: fieldOfView, widened on a screen narrower
    // than keepWidthBelowAspect.
    float VerticalFieldOfView() const;
    // World to GL eye space: the inverse of the camera's pose followed by a flip of Z, since GL's
    // eye looks down -Z in a right-handed space.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    Ray ViewportPointToRay(const Vec3& viewPoint) const;
    Ray ScreenPointToRay(const Vec3& screenPoint) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewPoint) const;

private:
    // The camera-space point (x right, y up, z forward) at view point (vx, vy) and depth z.
    Vec3 LocalPoint(float vx, float vy, float z) const;
};

}  // namespace platform
