// What a player sees of the agent that matters, on a phone's screen: every solution script played
// in this process at 720x1280, 1080x2400 and 1280x720, the agent's figure projected through the
// level's camera at the start of each window in which a press wins (as the level bot reports
// them, from the start of the stage) and the figure the outcome is about when the panel opens.
// At the act the agent is at least 90 pixels tall on a 720x1280 screen and 5 % of the height on
// the others, clear of the speed buttons, the counter and the player's own hand and gun; at the
// panel it fills 15 % of the height and lies clear of the panel, the panel's words and buttons lie
// on its card and the card leaves the counter and the level number clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "aiming/Player.h"
#include "aiming/ScreenBounds.h"
#include "app/Game.h"
#include "app/HeadlessRunner.h"
#include "flow/GameManager.h"
#include "flow/LevelSetup.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "support/HeldHand.h"
#include "support/LevelList.h"
#include "support/ScreenRects.h"
#include "support/TempDir.h"
#include "support/WholeRun.h"

using platform::ScreenRect;

namespace {
// The start of a window in which a press wins: `after` seconds into stage `stage` (from 0).
struct Act {
    int stage;
    double after;
    const char* agent;  // its path under the level's root
};

struct FramingCase {
    const char* script;  // under content/solutions, without ".script"
    std::vector<Act> acts;
    const char* outcome;  // the figure the panel is about, its path under the level's root
};

struct Size {
    int width, height;
};

struct Param {
    FramingCase c;
    Size size;
};

void PrintTo(const Param& p, std::ostream* os) {
    *os << p.c.script << " at " << p.size.width << "x" << p.size.height;
}

// The shown interface element of that name, if any.
std::optional<ScreenRect> Shown(Game& game, const std::string& name) {
    for (auto* rect : game.GetWorld().FindObjectsOfType<platform::RectTransform>())
        if (rect->Name() == name) return rect->GetScreenRect();
    return std::nullopt;
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float kPixel = 1;
    return inner.min.x >= outer.min.x - kPixel && inner.min.y >= outer.min.y - kPixel &&
           inner.max.x <= outer.max.x + kPixel && inner.max.y <= outer.max.y + kPixel;
}

// The shown elements on the shown panel's card, by name.
std::vector<std::pair<std::string, ScreenRect>> PanelParts(Game& game) {
    std::vector<std::pair<std::string, ScreenRect>> parts;
    for (auto* rect : game.GetWorld().FindObjectsOfType<platform::RectTransform>())
        if (rect->Name() == "Panel")
            for (auto* part : rect->Owner().GetComponentsInChildren<platform::RectTransform>())
                if (part != rect) parts.emplace_back(part->Name(), part->GetScreenRect());
    return parts;
}

std::optional<ScreenRect> Figure(const std::string& path) {
    LevelSetup* level = LevelSetup::Instance();
    Player* player = Player::Instance();
    if (!level || !player || !player->Cam()) return std::nullopt;
    platform::Transform* found = level->GetTransform().Find(path);
    if (!found) return std::nullopt;
    return ScreenBounds::OfFigure(*player->Cam(), found->Owner());
}

// Follows a run frame by frame: the stages' starts, each act's moment and the panel.
class Watch {
public:
    Watch(const FramingCase& c, Size size) : c_(c), size_(size), measured_(c.acts.size()) {}

    void Frame(Game& game, double t) {
        GameManager* gm = GameManager::Instance();
        if (!gm || panelSeen) return;
        const bool aiming = gm->GetGamePhase() == GamePhase::SpeedManipulation;
        if (aiming && !aiming_) stageStarts_.push_back(t);
        aiming_ = aiming;
        for (std::size_t i = 0; i < c_.acts.size(); ++i) {
            const Act& act = c_.acts[i];
            if (!measured_[i] && act.stage < int(stageStarts_.size()) &&
                t + 1e-6 >= stageStarts_[std::size_t(act.stage)] + act.after) {
                measured_[i] = true;
                AtTheAct(game, act.agent, t);
            }
        }
        for (const char* panel : {"PopupVictory", "PopupLoss"})
            if (Shown(game, panel)) {
                panelSeen = true;
                AtThePanel(game);
            }
    }
    bool AllMeasured() const {
        return std::all_of(measured_.begin(), measured_.end(), [](bool m) { return m; });
    }
    bool panelSeen = false;

private:
    void AtTheAct(Game& game, const char* agent, double t) {
        SCOPED_TRACE(std::string(agent) + " at " + std::to_string(t) + " s");
        auto figure = Figure(agent);
        ASSERT_TRUE(figure) << "not in view";
        const float height = ScreenBounds::Height(*figure);
        ::testing::Test::RecordProperty("act_" + std::string(agent) + "_" + std::to_string(t),
                                        int(height));
        EXPECT_GE(height,
                  size_.width == 720 && size_.height == 1280 ? 90.0f : 0.05f * float(size_.height));
        for (const char* element : {"SlowDownButton", "SpeedUpButton", "CashCounter"}) {
            auto rect = Shown(game, element);
            EXPECT_FALSE(rect && Overlap(*figure, *rect)) << "under " << element;
        }
        auto held = Player::Instance() ? HeldHandOnScreen(*Player::Instance()) : std::nullopt;
        ASSERT_TRUE(held) << "the player's hand and gun are not drawn";
        EXPECT_FALSE(Overlap(*figure, *held))
            << "behind the player's hand and gun: " << Text(*figure) << " and " << Text(*held);
    }
    void AtThePanel(Game& game) {
        SCOPED_TRACE(std::string(c_.outcome) + " at the panel");
        auto figure = Figure(c_.outcome);
        ASSERT_TRUE(figure) << "not in view";
        const float height = ScreenBounds::Height(*figure);
        ::testing::Test::RecordProperty("panel_" + std::string(c_.outcome), int(height));
        EXPECT_GE(height, 0.15f * float(size_.height));
        auto card = Shown(game, "Panel");
        EXPECT_FALSE(card && Overlap(*figure, *card)) << "under the panel";
        ASSERT_TRUE(card) << "no panel card";
        for (const char* element : {"CashCounter", "LevelNumber"}) {
            auto rect = Shown(game, element);
            EXPECT_FALSE(rect && Overlap(*card, *rect)) << "the card covers " << element;
        }
        // Its words and buttons lie on the card, wherever the screen's shape puts the card.
        for (const auto& [name, part] : PanelParts(game))
            EXPECT_TRUE(Inside(part, *card)) << name << " off the panel's card";
    }

    const FramingCase& c_;
    Size size_;
    std::vector<bool> measured_;
    std::vector<double> stageStarts_;
    bool aiming_ = false;
};

class Framing : public ::testing::TestWithParam<Param> {};
}  // namespace

TEST_P(Framing, TheAgentIsLargeAndClearWhenThePlayerActsAndWhenThePanelOpens) {
    const FramingCase& c = GetParam().c;
    const std::string script = c.script;
    TempDir dir;
    Options o;
    o.headless = true;
    o.level = LevelNumberOf(script.substr(0, script.find('.')));
    o.dataDir = dir.File("data");
    o.script = WholeRun::Solution(script + ".script");
    o.seconds = std::max(WholeRun::LastCommandTime(*o.script), 12.0);
    o.seed = 11;
    o.width = GetParam().size.width;
    o.height = GetParam().size.height;
    Watch watch(c, GetParam().size);
    ASSERT_EQ(RunHeadless(o, [&](Game& game, double t) { watch.Frame(game, t); }), 0);
    EXPECT_TRUE(watch.AllMeasured()) << "an act's moment never came";
    EXPECT_TRUE(watch.panelSeen) << "no panel opened";
}

namespace {
const FramingCase kCases[] = {
    {"oldman.win", {{0, 0.05, "OldMan"}}, "OldMan"},
    // His body, without the walking frame the car carries off.
    {"oldman.lose", {}, "OldMan/Character/Ragdoll/Hips"},
    // The bullet's window (SLOW from 0.2 s into the first stage) is left out: a slug of a few
    // centimetres is never 90 pixels tall; the aim assist catches it by its aim volume.
    {"bandit.win", {{0, 0.05, "GirlSpot/Girl"}, {1, 0.05, "Vehicle"}}, "GirlSpot/Girl"},
    {"bandit.lose1", {}, "GirlSpot/Girl"},
    {"bandit.lose2", {}, "GirlSpot/Girl"},
    {"fire.win",
     {{0, 0.033, "Girl"},
      {0, 0.333, "Girl"},
      {0, 1.333, "Girl"},
      {0, 1.533, "Girl"},
      {0, 2.433, "Girl"}},
     "Girl"},
    {"fire.lose", {}, "Girl"},
    {"fire.firefighter", {}, "Girl"},
    {"running.win", {{0, 0.033, "MainRunner"}, {0, 0.117, "Rival"}}, "MainRunner"},
    {"running.lose", {}, "MainRunner"},
    {"redlight.win", {{0, 0.05, "MainCharacter"}, {0, 7.69, "MainCharacter"}}, "MainCharacter"},
    {"redlight.lose", {}, "MainCharacter"},
};

std::vector<Param> Params() {
    std::vector<Param> out;
    for (Size s : {Size{720, 1280}, Size{1080, 2400}, Size{1280, 720}})
        for (const FramingCase& c : kCases) out.push_back({c, s});
    return out;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Solutions, Framing, ::testing::ValuesIn(Params()),
                         [](const ::testing::TestParamInfo<Param>& p) {
                             std::string name = std::string(p.param.c.script) + "_at_" +
                                                std::to_string(p.param.size.width) + "x" +
                                                std::to_string(p.param.size.height);
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });
