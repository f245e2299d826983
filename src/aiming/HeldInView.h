// Keeps what the player holds in sight whatever the screen's shape: moves its object (the root
// of the player's arm) within the camera's space so that the held hand sits at a chosen point of
// the view, one for portrait screens and one for landscape ones, at a distance that keeps its
// size on screen whatever the field of view (and its share of the width on a tall phone). The arm
// then reaches in from the lower right and the gun's beam leaves a muzzle that is in view.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/render/Camera.h"

class HeldInView : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    // Behaviours update in the order they were made, parents first: after the player's
    // animation has posed the arm and before the gun in the hand aims.
    void Update() override;

private:
    platform::Ref<platform::SceneObject> hand;
    platform::Ref<platform::Camera> cam;
    platform::Vec2 portraitViewPoint{0.88f, 0.235f};  // (0, 0) bottom left, (1, 1) top right
    platform::Vec2 landscapeViewPoint{0.63f, 0.12f};
    float depth = 1.2f;  // in front of a camera of 60 degrees, metres (farther in a narrower one)
};
