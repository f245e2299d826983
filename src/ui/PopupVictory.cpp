/*
 * Fills the lap line whenever the panel opens, and hands Continue to the base class's shared
 * closing steps.
 */
#include "ui/PopupVictory.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"

void PopupVictory::Bind(platform::FieldBinder& b) {
    b.Field("lapLine", lapLine);
    b.Field("lapBegins", lapBegins);
    b.Field("lapHarder", lapHarder);
    b.Op("Continue", [this] { Continue(); });
}

// The level number was advanced by the victory: starting the level starts the next one.
void PopupVictory::Continue() { CloseAndStartLevel(); }

std::string PopupVictory::LapLine(int nextLevel) const {
    const LevelManager* levels = LevelManager::Instance();
    if (!levels || !levels->BeginsLap(nextLevel)) return "";
    const int lap = levels->Lap(nextLevel);
    std::string line = lapBegins;
    // Replaces the first "{lap}" only, 5 being that marker's length: for lap 2, "LAP {lap} BEGINS"
    // becomes "LAP 2 BEGINS". lapHarder is joined on directly, so any space between must be in the
    // texts.
    if (const auto at = line.find("{lap}"); at != std::string::npos)
        line.replace(at, 5, std::to_string(lap));
    return levels->Harder(lap) ? line + lapHarder : line;
}

// Relies on the level number having been advanced before the panel opens.
void PopupVictory::OnOpen() {
    if (platform::Text* line = lapLine.Get())
        if (const GameManager* game = GameManager::Instance())
            line->SetText(LapLine(game->Level()));
}
