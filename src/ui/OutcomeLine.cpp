/*
 * Keeps the label's made text from Awake and, at each enabling, picks between it and the current
 * level's line.
 */
#include "ui/OutcomeLine.h"

#include "flow/LevelSetup.h"
#include "platform/content/ContentCheck.h"
#include "platform/ui/Text.h"

void OutcomeLine::Bind(platform::FieldBinder& b) { b.Field("victory", victory); }

void OutcomeLine::Validate(const platform::ContentCheck& check) const {
    check.Require(GetComponent<platform::Text>() != nullptr, "victory",
                  "an outcome line needs a Text on its own object");
}

void OutcomeLine::Awake() {
    // Has to be saved before OnEnable first calls SetText, or the fallback would be lost.
    if (auto* text = GetComponent<platform::Text>()) authored_ = text->text;
}

void OutcomeLine::OnEnable() {
    auto* text = GetComponent<platform::Text>();
    if (!text) return;
    LevelSetup* level = LevelSetup::Instance();
    const std::string& own = level ? level->OutcomeLine(victory) : authored_;
    // Falling back to the saved text also replaces a line left by an earlier level.
    text->SetText(own.empty() ? authored_ : own);
}
