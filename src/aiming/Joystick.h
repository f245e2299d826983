// The floating joystick: it shows where a press lands (unless on an interface element), its
// knob follows the pointer within its radius, and it turns the player while the player may aim.
// Its base is sized to span the radius, so a ring drawn on the base's edge marks the knob's reach.
#pragma once
#include "platform/core/SingletonMono.h"
#include "platform/math/Vec2.h"

class Joystick : public SingletonMono<Joystick> {
public:
    void Bind(platform::FieldBinder& b) override;
    // The deflection is measured against the radius, so it must be positive.
    void Validate(const platform::ContentCheck& check) const override;
    void Update() override;

    void Press(platform::Vec2 anchor);
    // Stops tracking and hides the joystick; safe to call when nothing is tracked.
    void Release();
    bool Pressed() const { return pressed; }

private:
    platform::Ref<platform::SceneObject> joystickUIObj;
    platform::Ref<platform::SceneObject> joystickUITransf;
    platform::Ref<platform::SceneObject> joystickBtnTransf;
    float radius = 90;
    bool pressed = false;
    int finger = 0;  // the pointer that pressed
    platform::Vec2 anchor;
    platform::Vec2 offset;
};
