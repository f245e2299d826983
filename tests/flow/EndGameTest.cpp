// The end of a level takes back everything aiming left behind, in the frame it is called.
#include <gtest/gtest.h>

#include "platform/render/Highlight.h"
#include "platform/render/ParticleSystem.h"
#include "support/AimingFixture.h"

namespace {
class EndGameTest : public ::testing::Test, protected AimingFixture {
protected:
    // An agent locked at the slow-down speed, straight from aiming (no phase change first).
    void LockAgent() {
        Game().SetGamePhase(GamePhase::SpeedManipulation);
        Master().HighlightAgent(&Agent(0));
        Master().SlowDown();
        ASSERT_NE(Agent(0).Speed(), 1.0f);
    }
    bool Highlighted() { return Agent(0).GetComponent<platform::Highlight>()->IsOn(); }
    bool EndParticlesPlay() {
        const auto& all = ThePlayer().Owner().GetComponentsInChildren<platform::ParticleSystem>();
        bool any = false;
        for (auto* p : all) any = any || p->IsPlaying();
        return any;
    }
};
}  // namespace

TEST_F(EndGameTest, ReleasesTheLockedAgentAndStopsTheHighlightAtOnce) {
    for (bool victory : {true, false}) {
        SCOPED_TRACE(victory ? "victory" : "loss");
        LockAgent();
        Game().EndGame(victory, 1);
        EXPECT_EQ(Agent(0).Speed(), 1.0f);
        EXPECT_FALSE(Highlighted());
        EXPECT_EQ(Master().FocusAgent(), nullptr);
        EXPECT_EQ(Game().GetGamePhase(), GamePhase::SpeedManipulation)
            << "the phase waits for the delay";
        EXPECT_EQ(EndParticlesPlay(), victory);
        ThePlayer().ToggleVictoryParticle(false);
    }
}
