/*
 * Reads the input in Update and applies it in FixedUpdate. Only the velocity passes between them,
 * so a fixed step moves the body with the value of the latest frame.
 */
#include "fx/Controller.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"

using platform::Input;
using platform::Vec3;

void Controller::Bind(platform::FieldBinder& b) { b.Field("moveSpeed", moveSpeed); }

void Controller::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    myBody = GetComponent<platform::Rigidbody>();
    viewCamera = platform::Camera::Main();
}

void Controller::Update() {
    if (platform::Camera* camera = viewCamera.Get()) {
        platform::Vec2 pointer = Input::PointerPosition();
        float height = camera->GetTransform().Position().y;
        Vec3 point = camera->ScreenToWorldPoint({pointer.x, pointer.y, height});
        // For a camera looking straight down, a depth equal to its height puts the point at height
        // 0; adding the object's own height keeps the gaze level.
        GetTransform().LookAt(point + Vec3::Up() * GetTransform().Position().y);
    }
    Vec3 input{Input::GetAxisRaw("Horizontal"), 0, Input::GetAxisRaw("Vertical")};
    // Normalized, so a diagonal (1, 0, 1) moves no faster than a single axis.
    velocity = input.Normalized() * moveSpeed;
}

void Controller::FixedUpdate() {
    if (platform::Rigidbody* body = myBody.Get())
        body->MovePosition(GetTransform().Position() +
                           velocity * GetWorld().GetTime().fixedDeltaTime);
}
