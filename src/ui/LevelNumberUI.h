// The level number at the top of the screen ("LEVEL 7"), beside the cash counter: shown for
// each level as it starts, on a panel that grows with the number's digits.
#pragma once
#include <string>

#include "platform/content/FieldBinder.h"
#include "platform/core/SingletonMono.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class LevelNumberUI : public SingletonMono<LevelNumberUI> {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    void ShowLevel(int level);

private:
    platform::Ref<platform::RectTransform> rt;
    platform::Ref<platform::Text> levelText;
    std::string prefix = "LEVEL ";
    float widthZeroDigit = 0;  // the panel's width before the room for digits
    float spacePerDigit = 0;
};
