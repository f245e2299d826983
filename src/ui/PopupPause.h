// The pause panel, with the player's settings: Esc (or a phone's back key) and the settings
// button open it, and game time and sound stand still while it shows. RESUME closes it; QUIT
// (where a program can end itself: not in a browser page) ends the run, which saves.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/Popup.h"

class PopupPause : public Popup {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void Awake() override;

    void Resume();
    void Quit();
    // Opens the scene's pause panel, or closes it when it shows (Esc).
    static void Toggle();

protected:
    void OnOpen() override;
    void OnClose() override;

private:
    platform::Ref<platform::SceneObject> quitButton;
    // Without QUIT the panel is this tall (its content hangs from its top).
    platform::Ref<platform::RectTransform> panel;
    float panelHeightWithoutQuit = 0;
};
