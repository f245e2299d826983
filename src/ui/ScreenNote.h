// A short note at the top of the screen that goes by itself after a few seconds of real time,
// e.g. "Saved Capture01.png" when the C key wrote a screenshot.
#pragma once
#include <string>

#include "platform/content/FieldBinder.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingletonMono.h"
#include "platform/ui/Text.h"

class ScreenNote : public SingletonMono<ScreenNote> {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void Update() override;

    // Shows `text` on the scene's note, if it has one, for `seconds` from now.
    static void Show(const std::string& text);
    bool Showing() const;

private:
    platform::Ref<platform::SceneObject> pill;
    platform::Ref<platform::Text> label;
    float seconds = 2.5f;
    float left_ = 0;  // real seconds the note still shows
};
