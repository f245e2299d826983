/*
 * Writes the prefix and level number to the label, then sizes the panel by the number's length.
 */
#include "ui/LevelNumberUI.h"

#include "platform/content/ContentCheck.h"

void LevelNumberUI::Bind(platform::FieldBinder& b) {
    b.Field("rt", rt);
    b.Field("levelText", levelText);
    b.Field("prefix", prefix);
    b.Field("widthZeroDigit", widthZeroDigit);
    b.Field("spacePerDigit", spacePerDigit);
}

void LevelNumberUI::Validate(const platform::ContentCheck& check) const {
    // Only the label is required; ShowLevel does without a panel and then just sets the text.
    check.Require(static_cast<bool>(levelText), "levelText", "the level number needs its label");
    check.NonNegative("widthZeroDigit", widthZeroDigit);
    check.NonNegative("spacePerDigit", spacePerDigit);
}

void LevelNumberUI::ShowLevel(int level) {
    // A minus sign takes a digit's room, as on the cash counter.
    const std::string digits = std::to_string(level);
    if (platform::Text* text = levelText.Get()) text->SetText(prefix + digits);
    // The prefix is not counted, so widthZeroDigit has to cover it: with 100 and 20 per digit,
    // level 12 gets 100 + 2 * 20 = 140.
    if (platform::RectTransform* panel = rt.Get())
        panel->sizeDelta.x = widthZeroDigit + spacePerDigit * static_cast<float>(digits.size());
}
