#include "ui/Popup.h"

#include "flow/GameManager.h"
#include "fx/SoundManager.h"
#include "platform/io/Trace.h"
#include "platform/loop/Pause.h"

// Though pure virtual, the destructor needs a body because derived destructors call it.
Popup::~Popup() = default;

void Popup::Open() {
    Owner().SetActive(true);
    OnOpen();
    // A panel that pauses the game opens in silence: its sound would wait for the game to go on.
    if (!platform::Pause::Active()) SoundManager::PlayPanelSound();
    platform::Trace::Emit("popup", {{"name", Name()}, {"op", "open"}});
}

void Popup::CloseAndStartLevel() {
    Close();
    SoundManager::PlayTapSound();
    if (GameManager* game = GameManager::Instance()) game->StartLevel();
}

void Popup::Close() {
    OnClose();
    Owner().SetActive(false);
    platform::Trace::Emit("popup", {{"name", Name()}, {"op", "close"}});
}
