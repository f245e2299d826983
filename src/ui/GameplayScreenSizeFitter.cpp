/*
 * Compares the screen's height with its width at Start and sets a fixed scale, so calling it again
 * does not shrink further.
 */
#include "ui/GameplayScreenSizeFitter.h"

#include "platform/core/Screen.h"

void GameplayScreenSizeFitter::Bind(platform::FieldBinder& b) {
    b.Field("affinitySliderRect", affinitySliderRect);
    b.Field("affinityRankRect", affinityRankRect);
}

void GameplayScreenSizeFitter::Start() { FitScreenSize(); }

void GameplayScreenSizeFitter::FitScreenSize() {
    // Divided as floats: 2400 by 1080 gives 2.22 and shrinks, where integer division would give 2
    // and miss it.
    const float ratio = static_cast<float>(platform::Screen::Height()) /
                        static_cast<float>(platform::Screen::Width());
    if (!(ratio > 2)) return;
    for (auto* rect : {affinitySliderRect.Get(), affinityRankRect.Get()})
        if (rect) rect->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
}
