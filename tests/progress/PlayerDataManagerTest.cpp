#include <gtest/gtest.h>

#include <sstream>

#include "app/Game.h"
#include "flow/GameManager.h"
#include "platform/io/Trace.h"
#include "progress/PlayerDataManager.h"
#include "progress/SaveSystem.h"
#include "support/TempDir.h"
#include "support/Trace.h"

namespace {
const std::string kContent =
    std::string(SPEEDGAME_TEST_DIR) + "/fixtures/content:" + SPEEDGAME_CONTENT_DIR;

// A game of the test content (which saves every 5 real-time seconds) with its trace captured.
class PeriodicSave : public ::testing::Test {
protected:
    TempDir dir;
    std::stringstream trace;
    Game game{{.contentDir = kContent, .dataDir = dir.Path().string(), .seed = 1}};

    void SetUp() override { platform::Trace::Attach(&trace); }
    void TearDown() override { platform::Trace::Attach(nullptr); }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) game.RunFrame(1.0f / 60);
    }
    std::size_t Saves() {
        // The lines written since the last call.
        const int n = Count(ParseTrace(trace), "save");
        trace.clear();
        return std::size_t(n);
    }
};
}  // namespace

TEST_F(PeriodicSave, SavesEveryIntervalOfRealTimeAndNotAtStart) {
    EXPECT_EQ(Saves(), 0u);
    Seconds(4.9);
    EXPECT_EQ(Saves(), 0u);
    Seconds(0.2);
    EXPECT_EQ(Saves(), 1u);
    // Real time: a slowed game still saves on the wall-clock interval.
    game.GetWorld().GetTime().timeScale = 0.1f;
    Seconds(5);
    EXPECT_EQ(Saves(), 1u);
}

TEST_F(PeriodicSave, ClearDataResetsTheFileButTheNextSaveWritesTheRunningRecordBack) {
    GameManager::Instance()->SetLevel(6);
    SaveSystem::ClearData();
    EXPECT_EQ(SaveSystem::LoadPlayer().level, 1);
    EXPECT_EQ(PlayerDataManager::GetPlayerData().level, 6);
    Seconds(5.1);
    EXPECT_EQ(SaveSystem::LoadPlayer().level, 6);
}

TEST_F(PeriodicSave, AVictorySaveDoesNotMoveThePeriodicOne) {
    Seconds(3);
    PlayerDataManager::SaveData();  // as the end of a won level does
    Saves();
    Seconds(2.1);
    EXPECT_EQ(Saves(), 1u) << "still due 5 s after start";
}
