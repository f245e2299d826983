/*
 * Polls in every late update for the button that deserves the hint and compares the answer with
 * showing_, so that Show and Hide run only when the hint appears or goes. No other code has to
 * announce a change of phase, focus or introduction state.
 */
#include "aiming/IntroHint.h"

#include "aiming/SpeedMaster.h"
#include "flow/GameManager.h"
#include "flow/LevelSetup.h"
#include "progress/PlayerDataManager.h"

void IntroHint::Bind(platform::FieldBinder& b) {
    b.Field("handIcon", handIcon);
    b.Field("cue", cue);
    b.Field("slowdownBtn", slowdownBtn);
    b.Field("speedupBtn", speedupBtn);
    b.Field("handOffset", handOffset);
    b.Field("cueOffset", cueOffset);
}

platform::SceneObject* IntroHint::DueButton() const {
    if (PlayerDataManager::GetPlayerData().introComplete || GameManager::IsInRecordingMode())
        return nullptr;
    GameManager* game = GameManager::Instance();
    SpeedMaster* master = SpeedMaster::Instance();
    LevelSetup* level = LevelSetup::Instance();
    if (!game || game->GetGamePhase() != GamePhase::SpeedManipulation || !master ||
        !master->FocusAgent() || !level)
        return nullptr;
    platform::SceneObject* button = nullptr;
    // A winning button that is neither of these two leaves the pointer null, and so no hint is
    // due.
    if (level->WinningButton() == LevelSetup::kSpeedUp) button = speedupBtn.Get();
    if (level->WinningButton() == LevelSetup::kSlowDown) button = slowdownBtn.Get();
    // A button hidden by itself or by a parent counts as none, which also takes down a hint
    // already showing.
    return button && button->ActiveInHierarchy() ? button : nullptr;
}

void IntroHint::LateUpdate() {
    platform::SceneObject* button = DueButton();
    if (button && !showing_)
        Show(*button);
    else if (!button && showing_)
        Hide();
}

void IntroHint::Show(platform::SceneObject& button) {
    showing_ = true;
    const platform::Vec3 at = button.GetTransform().Position();
    if (HandIcon* hand = handIcon.Get()) hand->Pulse({at.x + handOffset.x, at.y + handOffset.y});
    if (platform::SceneObject* label = cue.Get()) {
        // Placed before it is activated, so it does not appear at its old position. With the
        // default cueOffset of (0, 170), a button at (300, 200) puts the cue at (300, 370).
        label->GetTransform().SetPosition({at.x + cueOffset.x, at.y + cueOffset.y, 0});
        label->SetActive(true);
    }
}

void IntroHint::Hide() {
    showing_ = false;
    if (HandIcon* hand = handIcon.Get()) hand->HideImmediately();
    if (platform::SceneObject* label = cue.Get()) label->SetActive(false);
}
