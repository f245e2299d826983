/*
 * Ties the pause to the panel's showing: the base class's Open and Close call the hooks here,
 * which set and clear the Panel pause reason. Buttons arrive through the bound operations, while
 * Toggle finds the panel through the popup manager.
 */
#include "ui/PopupPause.h"

#include "fx/SoundManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/RunSettings.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Quit.h"
#include "ui/PopupManager.h"

void PopupPause::Bind(platform::FieldBinder& b) {
    b.Field("quitButton", quitButton);
    b.Field("panel", panel);
    b.Field("panelHeightWithoutQuit", panelHeightWithoutQuit);
    b.Op("Open", [this] {
        // A panel already showing ignores the operation, so its opening steps do not run twice.
        if (!IsShowing()) Open();
    });
    b.Op("Resume", [this] { Resume(); });
    b.Op("Quit", [this] { Quit(); });
}

void PopupPause::Validate(const platform::ContentCheck& check) const {
    check.NonNegative("panelHeightWithoutQuit", panelHeightWithoutQuit);
}

// Where the program cannot quit, the button is hidden and the panel takes its shorter height;
// elsewhere both stay as made.
void PopupPause::Awake() {
    if (platform::RunSettings::kCanQuit) return;
    if (auto* quit = quitButton.Get()) quit->SetActive(false);
    if (auto* rect = panel.Get()) rect->sizeDelta.y = panelHeightWithoutQuit;
}

void PopupPause::OnOpen() { platform::Pause::Set(platform::PauseReason::Panel, true); }

void PopupPause::OnClose() { platform::Pause::Set(platform::PauseReason::Panel, false); }

// The tap after the pause, so that it is heard.
void PopupPause::Resume() {
    Close();
    SoundManager::PlayTapSound();
}

void PopupPause::Quit() { platform::Quit::Ask(); }

void PopupPause::Toggle() {
    PopupManager* popups = PopupManager::Instance();
    PopupPause* pause = popups ? popups->GetPopup<PopupPause>() : nullptr;
    // Without a manager or a pause panel in its list, the call does nothing.
    if (!pause) return;
    if (pause->IsShowing())
        pause->Resume();
    else
        pause->Open();
}
