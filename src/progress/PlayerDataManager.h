// Holds the run's one progress record: loads it on first use and saves it every saveInterval
// real-time seconds (and whenever the game asks).
#pragma once
#include <optional>

#include "platform/core/SingletonMono.h"
#include "platform/loop/Routine.h"
#include "progress/PlayerData.h"

class PlayerDataManager : public SingletonMono<PlayerDataManager> {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnEnable() override;

    // The record, loaded from the save file on first use.
    static PlayerData& GetPlayerData();
    static void SetPlayerData(const PlayerData& data);
    // Loads the record; the run's first load puts the level the run asks for into it.
    static void LoadData();
    static void SaveData();

private:
    platform::Routine IESaveDataPeriodically();

    int saveInterval = 30;
    bool periodicStarted_ = false;
};
