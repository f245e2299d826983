// Dresses a figure built from primitives: each body part's shapes take the colour given here,
// on the animated figure and its ragdoll alike, so one figure template serves every character.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

class FigureColors : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Awake() override;

private:
    platform::Color skin{0.96f, 0.78f, 0.64f, 1};
    platform::Color top{0.25f, 0.45f, 0.85f, 1};
    platform::Color bottom{0.22f, 0.24f, 0.3f, 1};
    platform::Color shoes{0.15f, 0.12f, 0.1f, 1};
};
