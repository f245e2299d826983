/*
 * Places the tag above the player's own agent each frame, after the frame's updates, or hides it.
 * The tag goes for good in a level once SpeedMaster reports a locked target, and a change of level
 * brings it back.
 */
#include "aiming/OwnMarker.h"

#include "aiming/Player.h"
#include "aiming/ScreenBounds.h"
#include "aiming/SpeedMaster.h"
#include "flow/GameManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

void OwnMarker::Bind(platform::FieldBinder& b) {
    b.Field("label", label);
    b.Field("gap", gap);
}

void OwnMarker::Validate(const platform::ContentCheck& check) const {
    check.Require(static_cast<bool>(label), "label", "the tag to show over the player's own");
    check.InRange("gap", gap, 0, 1000);
}

void OwnMarker::LateUpdate() {
    LevelSetup* level = LevelSetup::Instance();
    // The reset comes before the lock is read, so a lock already held in the new level's first
    // frame still counts.
    if (level_.Get() != level) {
        level_ = level;
        pressed_ = false;
    }
    SpeedMaster* master = SpeedMaster::Instance();
    pressed_ = pressed_ || (master && master->TargetLocked());
    SpeedAgent* own = level ? level->OwnAgent() : nullptr;
    Player* player = Player::Instance();
    // A non-null own implies a level, which is why level is used here without its own check.
    if (!own || pressed_ || level->LevelEnded() || GameManager::IsInRecordingMode() || !player ||
        !player->Cam())
        return Show(false);
    const auto figure = ScreenBounds::OfFigure(*player->Cam(), own->Owner());
    if (!figure) return Show(false);
    const platform::Canvas* canvas = GetWorld().FindObjectOfType<platform::Canvas>();
    const float unit = canvas ? canvas->ScaleFactor() : 1.0f;
    platform::RectTransform* tag = label.Get();
    // Sizes are interface units and the position is in pixels. With a scale of 2, a tag 40 high
    // and a gap of 20, the tag is placed 40 + 40 = 80 pixels above the figure's top.
    const float half = tag->Size().y * 0.5f * unit;
    tag->GetTransform().SetPosition({figure->Centre().x, figure->max.y + gap * unit + half, 0});
    Show(true);
}

void OwnMarker::Show(bool shown) {
    if (platform::RectTransform* tag = label.Get(); tag && tag->Owner().ActiveSelf() != shown)
        tag->Owner().SetActive(shown);
}
