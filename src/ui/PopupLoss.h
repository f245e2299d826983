// The loss panel; its button calls Retry, which starts the same level again.
#pragma once
#include "platform/content/FieldBinder.h"
#include "ui/Popup.h"

class PopupLoss : public Popup {
public:
    void Bind(platform::FieldBinder& b) override {
        b.Op("Retry", [this] { Retry(); });
    }
    void Retry();
};
