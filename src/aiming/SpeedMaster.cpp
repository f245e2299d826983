/*
 * Turns button events into a speed change on one agent. Speedup and SlowDown mark their button as
 * held and go through Press, which locks the focused agent and sets its speed; the release calls
 * go through Release, which either reapplies the other button or ends in ReleaseTarget, where the
 * locked agent returns to speed 1. HighlightAgent must have set a focus before a press has any
 * effect. Focus and lock are kept apart, so moving the focus does not by itself undo a lock.
 */
#include "aiming/SpeedMaster.h"

#include "aiming/Player.h"
#include "flow/GameManager.h"
#include "flow/LevelSetup.h"
#include "fx/SoundManager.h"
#include "platform/content/FieldBinder.h"
#include "progress/PlayerDataManager.h"

void SpeedMaster::Bind(platform::FieldBinder& b) {
    b.Field("aimObj", aimObj);
    b.Field("speedBtnsObj", speedBtnsObj);
    b.Field("slowdownBtn", slowdownBtn);
    b.Field("speedupBtn", speedupBtn);
    b.Field("handIcon", handIcon);
    b.Op("Speedup", [this] { Speedup(); });
    b.Op("SlowDown", [this] { SlowDown(); });
    b.Op("ReleaseSpeedup", [this] { ReleaseSpeedup(); });
    b.Op("ReleaseSlowDown", [this] { ReleaseSlowDown(); });
    b.Op("ReleaseTarget", [this] { ReleaseTarget(); });
}

// Without a LevelSetup this falls back to 1, the same speed ReleaseTarget restores, so a press
// then leaves the agent at normal pace.
float SpeedMaster::SpeedLow() const {
    LevelSetup* setup = LevelSetup::Instance();
    return setup ? setup->SpeedLow() : 1;
}

float SpeedMaster::SpeedHigh() const {
    LevelSetup* setup = LevelSetup::Instance();
    return setup ? setup->SpeedHigh() : 1;
}

void SpeedMaster::StartLevel() {
    focusAgent = nullptr;
    lockedAgent = nullptr;
    targetLocked = false;
    ToggleSpeedBtns(false);
}

// Null clears the focus and hides the buttons. Going from agent A straight to B leaves the buttons
// as they are, since they are switched on only when there was no focus before.
void SpeedMaster::HighlightAgent(SpeedAgent* sa) {
    if (focusAgent == sa) return;
    if (SpeedAgent* focused = focusAgent.Get())
        focused->ToggleHighlight(false);
    else if (auto* buttons = speedBtnsObj.Get())
        buttons->SetActive(true);
    if (!sa)
        ToggleSpeedBtns(false);
    else
        sa->ToggleHighlight(true);
    focusAgent = sa;
}

void SpeedMaster::ToggleAimObj(bool toggle) {
    if (auto* aim = aimObj.Get()) aim->SetActive(toggle);
}

void SpeedMaster::StopHighlight() {
    if (SpeedAgent* focused = focusAgent.Get()) {
        focused->ToggleHighlight(false);
        focusAgent = nullptr;
    }
}

// Hiding also ends both highlights, so neither button is still marked as applied when shown again;
// showing leaves the highlights alone.
void SpeedMaster::ToggleSpeedBtns(bool toggle) {
    if (auto* buttons = speedBtnsObj.Get()) buttons->SetActive(toggle);
    if (toggle) return;
    if (SpeedButton* b = slowdownBtn.Get()) b->StopHighlight();
    if (SpeedButton* b = speedupBtn.Get()) b->StopHighlight();
}

void SpeedMaster::Speedup() {
    speedupHeld = true;
    Press(true, true);
}

void SpeedMaster::SlowDown() {
    slowDownHeld = true;
    Press(false, true);
}

void SpeedMaster::ReleaseSpeedup() { Release(true); }
void SpeedMaster::ReleaseSlowDown() { Release(false); }

void SpeedMaster::Release(bool speedUp) {
    bool& held = speedUp ? speedupHeld : slowDownHeld;
    // ReleaseTarget clears both flags, so a finger lifted after it ends here and does not release
    // a second time.
    if (!held) return;
    held = false;
    const bool otherHeld = speedUp ? slowDownHeld : speedupHeld;
    if (!otherHeld)
        ReleaseTarget();
    else if (speedUp == speedupApplies)
        Press(!speedUp, false);  // the other, still held, applies again (no finger went down)
}

void SpeedMaster::Press(bool speedUp, bool tapSound) {
    SpeedButton* pressed = speedUp ? speedupBtn.Get() : slowdownBtn.Get();
    SpeedButton* other = speedUp ? slowdownBtn.Get() : speedupBtn.Get();
    const float speed = speedUp ? SpeedHigh() : SpeedLow();
    // A press with no agent under the aim changes nothing (the buttons are normally hidden then).
    SpeedAgent* focused = focusAgent.Get();
    if (!focused) return;
    if (tapSound) SoundManager::PlayTapSound();
    speedupApplies = speedUp;
    // The order of the two buttons' calls follows which one was pressed.
    if (speedUp) {
        if (other) other->StopHighlight();
        if (pressed) pressed->Highlight();
    } else {
        if (pressed) pressed->Highlight();
        if (other) other->StopHighlight();
    }
    if (GameManager::IsInRecordingMode())
        if (HandIcon* hand = handIcon.Get(); hand && pressed) {
            platform::Vec3 at = pressed->GetTransform().Position();
            hand->HoldDown({at.x, at.y});
        }
    targetLocked = true;
    LockTargetSpeed(focused, speed);
    // The player has found the buttons: no more first-play hints (the next save writes it).
    PlayerDataManager::GetPlayerData().introComplete = true;
    if (Player* player = Player::Instance())
        speedUp ? player->ShowSpeedupBeam() : player->ShowSlowdownBeam();
}

void SpeedMaster::LockTargetSpeed(SpeedAgent* sa, float speed) {
    // Remembered apart from the focus, so that the release resets the agent that was changed even
    // if the aim has since moved to another.
    lockedAgent = sa;
    sa->SetSpeed(speed);
}

void SpeedMaster::ReleaseTarget() {
    slowDownHeld = speedupHeld = false;
    if (SpeedButton* b = slowdownBtn.Get()) b->StopHighlight();
    if (SpeedButton* b = speedupBtn.Get()) b->StopHighlight();
    if (GameManager::IsInRecordingMode())
        if (HandIcon* hand = handIcon.Get()) hand->PullUp();
    SpeedAgent* locked = lockedAgent.Get();
    // The held flags, highlights and hand are reset even with no lock; only the speed and the beam
    // depend on one.
    if (!locked) return;
    targetLocked = false;
    locked->SetSpeed(1);
    lockedAgent = nullptr;
    if (Player* player = Player::Instance()) player->HideBeam();
}
