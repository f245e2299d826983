/*
 * Shows and hides a panel around its hooks: OnOpen runs after activation and OnClose before
 * deactivation, so the object's own flag is set during both.
 */
#include "ui/Popup.h"

#include "flow/GameManager.h"
#include "fx/SoundManager.h"
#include "platform/io/Trace.h"

// Though pure virtual, the destructor needs a body because derived destructors call it.
Popup::~Popup() = default;

void Popup::Open() {
    Owner().SetActive(true);
    OnOpen();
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
