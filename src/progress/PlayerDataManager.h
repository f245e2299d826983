// Holds the run's one progress record: loads it on first use and saves it every saveInterval
// real-time seconds (and whenever the game asks).
#pragma once
#include <optional>

#include "flow/SingletonMono.h"
#include "platform/loop/Routine.h"
#include "progress/PlayerData.h"

class PlayerDataManager : public SingletonMono<PlayerDataManager> {
public:
    void Bind(platform::FieldBinder& b) override;
    void OnEnable() override;

    // The record, loaded from the save file on first use.
    static PlayerData& GetPlayerData();
    static void SetPlayerData(const PlayerData& data) { playerData = data; }
    static void LoadData();
    static void SaveData();
    // Forgets the record so that the next use loads it again (a new run in the same process).
    static void Forget() { playerData.reset(); }
    // A level number that every load of this run puts into the record (not saved by itself).
    static void OverrideLevelOnLoad(std::optional<int> level) { levelOverride = level; }

private:
    platform::Routine IESaveDataPeriodically();

    int saveInterval = 30;
    bool periodicStarted_ = false;
    static inline std::optional<PlayerData> playerData;
    static inline std::optional<int> levelOverride;
};
