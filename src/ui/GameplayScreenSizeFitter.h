// Shrinks two interface rectangles on very tall screens, where at the full size they crowd the
// screen's width.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/SingletonMono.h"
#include "platform/ui/RectTransform.h"

class GameplayScreenSizeFitter : public SingletonMono<GameplayScreenSizeFitter> {
public:
    void Bind(platform::FieldBinder& b) override;
    void Start() override;

    // Screens more than twice as tall as wide get both rectangles at 0.8 of their size.
    void FitScreenSize();

private:
    platform::Ref<platform::RectTransform> affinitySliderRect;
    platform::Ref<platform::RectTransform> affinityRankRect;
};
