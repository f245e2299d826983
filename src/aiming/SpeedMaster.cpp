#include "aiming/SpeedMaster.h"

#include "platform/content/FieldBinder.h"

void SpeedMaster::Bind(platform::FieldBinder& b) {
    b.Field("aimObj", aimObj);
    b.Field("speedBtnsObj", speedBtnsObj);
}

void SpeedMaster::StartLevel() {
    focusAgent = nullptr;
    lockedAgent = nullptr;
    targetLocked = false;
    ToggleSpeedBtns(false);
}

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

void SpeedMaster::ToggleSpeedBtns(bool toggle) {
    if (auto* buttons = speedBtnsObj.Get()) buttons->SetActive(toggle);
}

void SpeedMaster::ReleaseTarget() {
    SpeedAgent* locked = lockedAgent.Get();
    if (!locked) return;
    targetLocked = false;
    locked->SetSpeed(1);
    lockedAgent = nullptr;
}
