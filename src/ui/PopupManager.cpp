/*
 * Closes showing popups in list order through Close, so their OnClose hooks run; empty entries and
 * hidden popups are skipped.
 */
#include "ui/PopupManager.h"

void PopupManager::HideAllPopup() {
    for (const auto& entry : popups)
        if (Popup* popup = entry.Get(); popup && popup->IsShowing()) popup->Close();
}
