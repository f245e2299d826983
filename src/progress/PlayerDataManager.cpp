#include "progress/PlayerDataManager.h"

#include <algorithm>

#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/RunSettings.h"
#include "progress/SaveSystem.h"

void PlayerDataManager::Bind(platform::FieldBinder& b) { b.Field("saveInterval", saveInterval); }

void PlayerDataManager::Validate(const platform::ContentCheck& check) const {
    check.InRange("saveInterval", saveInterval, 1, 86400);
}

void PlayerDataManager::OnEnable() {
    if (periodicStarted_) return;
    periodicStarted_ = true;
    StartRoutine(IESaveDataPeriodically());
}

namespace {
struct Record {
    std::optional<PlayerData> data;
    bool levelSet = false;  // the run's level setting was applied
    // The level the save file held when the run chose a level of its own (--level): saved
    // instead of the chosen one until play moves on from it, so that trying a level never costs
    // a player the level reached.
    std::optional<std::int32_t> savedLevel;
};
Record& TheRecord() { return platform::RunContext::Get<Record>(); }
}  // namespace

PlayerData& PlayerDataManager::GetPlayerData() {
    if (!TheRecord().data) LoadData();
    return *TheRecord().data;
}

void PlayerDataManager::SetPlayerData(const PlayerData& data) { TheRecord().data = data; }

void PlayerDataManager::LoadData() {
    Record& record = TheRecord();
    record.data = SaveSystem::LoadPlayer();
    const std::optional<int>& level = platform::RunSettings::Current().level;
    if (level && !record.levelSet) {
        record.savedLevel = record.data->level;
        record.data->level = *level;
    }
    record.levelSet = true;
}

void PlayerDataManager::SaveData() {
    const Record& record = TheRecord();
    const PlayerData& data = GetPlayerData();
    if (!record.savedLevel) {
        SaveSystem::SavePlayer(data);
        return;
    }
    // Until play moves on from the chosen level the record keeps its own; after that, the higher
    // of the two: winning an earlier level again never takes the player back.
    PlayerData kept = data;
    kept.level = data.level == platform::RunSettings::Current().level
                     ? *record.savedLevel
                     : std::max(*record.savedLevel, data.level);
    SaveSystem::SavePlayer(kept);
}

platform::Routine PlayerDataManager::IESaveDataPeriodically() {
    for (;;) {
        co_await platform::WaitRealtime(saveInterval);
        SaveData();
    }
}
