// Marks which agent is the player's own where a level has one (the race's runner in red): a
// "YOU" tag above the figure from the level's start until the player first changes a speed,
// which shows the player has understood. Recording mode shows none.
#pragma once
#include "flow/LevelSetup.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

class OwnMarker : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void LateUpdate() override;

private:
    void Show(bool shown);

    platform::Ref<platform::RectTransform> label;
    float gap = 20;  // interface units between the figure's top and the tag

    platform::Ref<LevelSetup> level_;  // the level the first press is watched in
    bool pressed_ = false;
};
