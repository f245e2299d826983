// Every shipped level's panels read a line of the level's own about how it ended.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "flow/LevelSetup.h"
#include "platform/ui/Text.h"
#include "support/LevelFixture.h"
#include "support/LevelList.h"
#include "ui/PopupLoss.h"
#include "ui/PopupManager.h"
#include "ui/PopupVictory.h"

namespace {
// Opens the victory and loss panels in a running level and compares their text with what
// LevelSetup gives for that outcome, then measures the lines. The level's name is the test
// parameter. A separate test reads the level files directly, since it compares the levels with one
// another.
class OutcomeLines : public LevelFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // GetParam is static, so it can be called here before the bases are constructed.
    OutcomeLines() : LevelFixture(LevelNumberOf(GetParam())) {}

    // The line the panel shows once opened.
    template <class P>
    std::string Shown() {
        P* popup = PopupManager::Instance()->GetPopup<P>();
        popup->Open();
        Frame();
        // The text is copied after a frame has run and before the panel closes.
        std::string line = popup->GetTransform()
                               .Find("Panel/Subtitle")
                               ->Owner()
                               .template GetComponent<platform::Text>()
                               ->text;
        popup->Close();
        return line;
    }
};
}  // namespace

TEST_P(OutcomeLines, EachPanelReadsTheLevelsOwnLine) {
    Frame();
    const LevelSetup& level = *LevelSetup::Instance();
    EXPECT_FALSE(level.OutcomeLine(true).empty());
    EXPECT_FALSE(level.OutcomeLine(false).empty());
    EXPECT_NE(level.OutcomeLine(true), level.OutcomeLine(false));
    EXPECT_EQ(Shown<PopupVictory>(), level.OutcomeLine(true));
    EXPECT_EQ(Shown<PopupLoss>(), level.OutcomeLine(false));
    // At most two lines that fit the panel's width at its type size.
    for (bool victory : {true, false}) {
        std::string text = level.OutcomeLine(victory);
        // The run is the length since the last line break: ab, a break, then cde gives 1, 2, 0, 1,
        // 2, 3, so two lines and a longest of 3. It counts bytes, so a UTF-8 letter beyond ASCII
        // takes more than one.
        std::size_t lines = 1, longest = 0, run = 0;
        for (char ch : text) {
            run = ch == '\n' ? 0 : run + 1;
            lines += ch == '\n';
            longest = std::max(longest, run);
        }
        EXPECT_LE(lines, 2u) << text;
        EXPECT_LE(longest, 27u) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, OutcomeLines,
                         ::testing::Values("oldman", "bandit", "fire", "running", "redlight"),
                         [](const auto& level) { return std::string(level.param); });

TEST(OutcomeLinesOfTheLevels, AreAllDifferent) {
    // One set holds victory and loss lines together, so a victory line may not match another
    // level's loss line either.
    std::set<std::string> seen;
    for (const char* name : {"oldman", "bandit", "fire", "running", "redlight"}) {
        std::ifstream in(std::string(SPEEDGAME_CONTENT_DIR) + "/levels/" + name + ".json");
        const nlohmann::json setup = nlohmann::json::parse(in)["components"][0];
        EXPECT_TRUE(seen.insert(setup.value("victoryLine", "")).second) << name;
        EXPECT_TRUE(seen.insert(setup.value("lossLine", "")).second) << name;
    }
}
