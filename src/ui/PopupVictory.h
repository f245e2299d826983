// The victory panel; its button calls Continue, which starts the next level.
#pragma once
#include "platform/content/FieldBinder.h"
#include "ui/Popup.h"

class PopupVictory : public Popup {
public:
    void Bind(platform::FieldBinder& b) override {
        b.Op("Continue", [this] { Continue(); });
    }
    void Continue();
};
