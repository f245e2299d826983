// Continue and Retry do the same steps: the game manager's level number tells them apart.
#include "flow/GameManager.h"
#include "fx/SoundManager.h"
#include "ui/PopupLoss.h"
#include "ui/PopupVictory.h"

namespace {
void CloseAndStartLevel(Popup& popup) {
    popup.Close();
    SoundManager::PlayTapSound();
    if (GameManager* game = GameManager::Instance()) game->StartLevel();
}
}  // namespace

void PopupVictory::Continue() { CloseAndStartLevel(*this); }
void PopupLoss::Retry() { CloseAndStartLevel(*this); }
