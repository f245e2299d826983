// Moves an object with a physics body from the directional axes and turns it to face the point
// under the pointer, one camera height away from the main camera.
#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

class Controller : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void OnEnable() override;
    void Update() override;
    // The body is moved at the fixed step, through the physics, never by setting the position.
    void FixedUpdate() override;

    const platform::Vec3& Velocity() const { return velocity; }

private:
    float moveSpeed = 6;
    platform::Ref<platform::Rigidbody> myBody;
    platform::Ref<platform::Camera> viewCamera;
    platform::Vec3 velocity;
    bool enabledOnce_ = false;
};
