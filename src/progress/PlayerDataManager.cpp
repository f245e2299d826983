#include "progress/PlayerDataManager.h"

#include "platform/content/FieldBinder.h"
#include "progress/SaveSystem.h"

void PlayerDataManager::Bind(platform::FieldBinder& b) { b.Field("saveInterval", saveInterval); }

void PlayerDataManager::OnEnable() {
    if (periodicStarted_) return;
    periodicStarted_ = true;
    StartRoutine(IESaveDataPeriodically());
}

PlayerData& PlayerDataManager::GetPlayerData() {
    if (!playerData) LoadData();
    return *playerData;
}

void PlayerDataManager::LoadData() {
    playerData = SaveSystem::LoadPlayer();
    if (levelOverride) playerData->level = *levelOverride;
}

void PlayerDataManager::SaveData() { SaveSystem::SavePlayer(GetPlayerData()); }

platform::Routine PlayerDataManager::IESaveDataPeriodically() {
    for (;;) {
        co_await platform::WaitRealtime(saveInterval);
        SaveData();
    }
}
