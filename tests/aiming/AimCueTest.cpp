// The cue back to the agent on every shipped level, for a first-time player: it shows within
// half a second of the aim going empty, rings the agent while it is on screen and points the
// way while it is not, and following it with a drag brings the agent back under the aim, in
// whose frame the cue goes. The trace tells the aim and the cue.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "aiming/AimCue.h"
#include "aiming/Player.h"
#include "aiming/ScreenBounds.h"
#include "aiming/SpeedMaster.h"
#include "flow/LevelSetup.h"
#include "platform/core/Screen.h"
#include "platform/io/Trace.h"
#include "progress/PlayerDataManager.h"
#include "support/AimingFixture.h"
#include "support/CaseName.h"
#include "support/LevelFixture.h"
#include "support/LevelList.h"
#include "support/WholeRun.h"

using platform::Vec2;
using platform::Vec3;

namespace {
struct CueCase {
    const char* what;
    const char* level;  // the template's name
    const char* agent;  // the stage's cue agent
    // Whether the agent leaves the aim by itself after the tap; else a drag turns the view off
    // it, and on for `away` frames more.
    bool walksOff;
    int away;
    bool outOfView;  // the cue shows first as the arrow, else as the ring
    // A committed solution script played until stage `stage` (from 0) begins; none: a tap.
    const char* script = nullptr;
    int stage = 0;
};

platform::InputScript SolutionScript(const std::string& name) {
    std::ifstream in(WholeRun::Solution(name + ".script"));
    return platform::InputScript::Parse(in, name);
}

class AimCueOnEveryLevel : public LevelFixture, public ::testing::WithParamInterface<CueCase> {
protected:
    AimCueOnEveryLevel() : LevelFixture(LevelNumberOf(GetParam().level)) {}

    AimCue& Cue() { return *AimCue::Instance(); }
    platform::SceneObject& Canvas(const std::string& name) {
        return Cue().Owner().GetTransform().Parent()->Find("Canvas/" + name)->Owner();
    }
    std::string Aimed() {
        SpeedAgent* focus = Player::Instance()->FocusAgent();
        return focus ? focus->Name() : "none";
    }
    Vec2 Centre() { return {platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.5f}; }
    Vec2 ScreenAt(const std::string& element) {
        Vec3 p = Canvas(element).GetTransform().Position();
        return {p.x, p.y};
    }
    // A drag from the centre of the screen: each frame `offset` gives where the pointer is,
    // from the centre, or none to let go (after at most 6 s).
    template <class Offset>
    void Drag(Offset offset) {
        const Vec2 anchor = Centre();
        game.SetInputFeed([anchor] { platform::Input::PressPointer(anchor); });
        Frame();
        for (int i = 0; i < 360; ++i) {
            std::optional<Vec2> by = offset();
            if (!by) break;
            game.SetInputFeed([at = anchor + *by] { platform::Input::MovePointer(at); });
            Frame();
        }
        game.SetInputFeed([] { platform::Input::ReleasePointer(); });
        Frame();
        game.SetInputFeed(nullptr);
    }
};
}  // namespace

TEST_P(AimCueOnEveryLevel, ShowsSoonAfterTheAimEmptiesAndGoesWhenFollowedBackToTheAgent) {
    const CueCase& c = GetParam();
    if (c.script) {
        platform::InputScript script = SolutionScript(c.script);
        game.SetInputFeed([&] { ApplyScript(script); });
        for (int i = 0, begun = 0; i < 60 * 30 && begun <= c.stage; ++i) {
            const bool before = Phase() == GamePhase::SpeedManipulation;
            Frame();
            begun += !before && Phase() == GamePhase::SpeedManipulation;
        }
        game.SetInputFeed(nullptr);
    } else {
        Tap();
    }
    Until(GamePhase::SpeedManipulation);
    if (!c.walksOff) {
        // Off to the right until nothing is under the aim, then let go.
        int more = c.away;
        Drag([&]() -> std::optional<Vec2> {
            if (Aimed() == "none" && more-- <= 0) return std::nullopt;
            return Vec2{60, 0};
        });
    }
    // Until the aim is empty and the cue shows, or the stage ends.
    nlohmann::json shown;
    for (int i = 0; i < 600 && Phase() == GamePhase::SpeedManipulation && shown.is_null(); ++i) {
        Frame();
        shown = Find(Traced(), "cue", {{"op", "show"}});
    }
    ASSERT_FALSE(shown.is_null()) << "no cue in the stage";
    EXPECT_EQ(shown["agent"], c.agent);
    TraceLines traced = Traced();
    nlohmann::json emptied;
    for (const auto& aim : Events(traced, "aim"))
        if (aim["frame"] < shown["frame"]) emptied = aim;
    ASSERT_EQ(emptied["agent"], "none");
    EXPECT_GE(TimeOf(shown) - TimeOf(emptied), 0.4 - 1e-6);
    EXPECT_LE(TimeOf(shown) - TimeOf(emptied), 0.5);
    // A record whose introduction is complete (a speed was changed in an earlier stage) is
    // shown the cue without the words.
    const bool firstTime = !PlayerDataManager::GetPlayerData().introComplete;
    EXPECT_TRUE(firstTime || c.script);
    EXPECT_EQ(Canvas("DragToAim").ActiveSelf(), firstTime)
        << "a first-time player is told how to aim";
    EXPECT_EQ(Canvas("AimArrow").ActiveSelf(), c.outOfView);
    EXPECT_EQ(Canvas("AimMarker").ActiveSelf(), !c.outOfView);

    // Follow it: drag towards the ring or the way the arrow points.
    bool placed = true;
    Drag([&]() -> std::optional<Vec2> {
        if (Aimed() != "none") return std::nullopt;
        const bool ring = Canvas("AimMarker").ActiveSelf(), arrow = Canvas("AimArrow").ActiveSelf();
        placed = placed && ring != arrow;
        if (ring) {
            auto figure =
                ScreenBounds::OfFigure(*Player::Instance()->Cam(), Cue().Shown()->Owner());
            placed = placed && figure && figure->Contains(ScreenAt("AimMarker"));
        }
        return (ScreenAt(ring ? "AimMarker" : "AimArrow") - Centre()).Normalized() * 60;
    });
    EXPECT_TRUE(placed) << "the ring on the agent on screen, else the arrow, never both";
    traced = Traced();
    nlohmann::json back;
    for (const auto& aim : Events(traced, "aim"))
        if (aim["frame"] > shown["frame"] && back.is_null()) back = aim;
    ASSERT_FALSE(back.is_null() || back["agent"] == "none") << "the drag found no agent";
    nlohmann::json hidden = Find(traced, "cue", {{"op", "hide"}});
    ASSERT_FALSE(hidden.is_null());
    EXPECT_EQ(hidden["frame"], back["frame"]) << "the cue goes in the frame the agent is back";
    EXPECT_FALSE(Canvas("AimMarker").ActiveSelf() || Canvas("AimArrow").ActiveSelf() ||
                 Canvas("DragToAim").ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, AimCueOnEveryLevel,
    ::testing::Values(CueCase{"old man walks out of the aim", "oldman", "OldMan", true, 0, false},
                      CueCase{"old man turned out of view", "oldman", "OldMan", false, 50, true},
                      CueCase{"bandit girl turned off", "bandit", "Girl", false, 0, false},
                      CueCase{"bandit car drives out of the aim", "bandit", "Vehicle", true, 0,
                              false, "bandit.lose2", 1},
                      CueCase{"fire girl turned off", "fire", "Girl", false, 0, false},
                      CueCase{"race turned off", "running", "MainRunner", false, 0, false},
                      CueCase{"red light hero turned off", "redlight", "MainCharacter", false, 0,
                              false}),
    CaseName());

namespace {
// A committed loss script played as it is, taps and speed buttons but never a drag, and how
// often its agent leaves the aim while it plays.
struct UndraggedCase {
    const char* script;
    int leaves;
};

class AimCueWithoutADrag : public LevelFixture,
                           public ::testing::WithParamInterface<UndraggedCase> {
protected:
    AimCueWithoutADrag() : LevelFixture(LevelNumberOf(TemplateOf(GetParam().script))) {}
    static std::string TemplateOf(const std::string& script) {
        return script.substr(0, script.find('.'));
    }
};

void PrintTo(const UndraggedCase& c, std::ostream* os) { *os << c.script; }
}  // namespace

TEST_P(AimCueWithoutADrag, EveryTimeTheAgentLeavesTheAimTheCueShowsWithinHalfASecond) {
    platform::InputScript script = SolutionScript(GetParam().script);
    game.SetInputFeed([&] { ApplyScript(script); });
    ASSERT_FALSE(UntilEvent("endgame", 60 * 30).is_null()) << "the level was never decided";
    int stage = -1, leaves = 0;
    nlohmann::json emptied;  // the aim's last going empty in the stage, until the cue follows
    for (const nlohmann::json& e : Traced()) {
        SCOPED_TRACE(e.dump());
        if (e["ev"] == "phase" && e["to"] == "SpeedManipulation") ++stage;
        if (e["ev"] == "phase" && e["from"] == "SpeedManipulation") {
            if (!emptied.is_null()) {
                EXPECT_LT(TimeOf(e) - TimeOf(emptied), 0.4) << "the stage ended with no cue";
            }
            emptied = nullptr;
        } else if (e["ev"] == "aim") {
            if (e["agent"] == "none") {
                emptied = e;
                ++leaves;
            } else if (!emptied.is_null()) {
                EXPECT_LT(TimeOf(e) - TimeOf(emptied), 0.4) << "back before a cue was due";
                emptied = nullptr;
            }
        } else if (e["ev"] == "cue" && e["op"] == "show") {
            ASSERT_FALSE(emptied.is_null()) << "a cue while an agent was under the aim";
            EXPECT_LE(TimeOf(e) - TimeOf(emptied), 0.5);
            EXPECT_EQ(e["agent"], LevelSetup::Instance()->CueAgent(stage)->Name());
            emptied = nullptr;
        }
    }
    EXPECT_EQ(leaves, GetParam().leaves);
}

// The old man walks out of the aim and the bandit's car drives out of it; the fire girl, both
// runners and the red-light hero stay under the aim by themselves while the player only taps.
INSTANTIATE_TEST_SUITE_P(
    Levels, AimCueWithoutADrag,
    ::testing::Values(UndraggedCase{"oldman.lose", 1}, UndraggedCase{"bandit.lose1", 0},
                      UndraggedCase{"bandit.lose2", 1}, UndraggedCase{"fire.lose", 0},
                      UndraggedCase{"running.lose", 0}, UndraggedCase{"redlight.lose", 0}),
    [](const ::testing::TestParamInfo<UndraggedCase>& p) {
        std::string name = p.param.script;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return name;
    });

namespace {
// The aiming fixture: A and B 10 units ahead, 3 left and right; the level names B as the first
// stage's cue agent and none for later stages.
class AimCueInTheFixture : public ::testing::Test, protected AimingFixture {
protected:
    explicit AimCueInTheFixture(bool recording = false) : AimingFixture(recording) {
        platform::Trace::Attach(&trace);
    }
    ~AimCueInTheFixture() override { platform::Trace::Attach(nullptr); }

    // A new stage that looks at nothing, `seconds` long.
    void EmptyStage(double seconds) {
        Game().SetGamePhase(GamePhase::SpeedManipulation);
        ThePlayer().GetTransform().SetRotation(platform::Quat::LookRotation({0, 0, 1}));
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    std::string ShownName() {
        SpeedAgent* shown = AimCue::Instance()->Shown();
        return shown ? shown->Owner().Name() : "none";
    }
    std::ostringstream trace;
};

class AimCueRecording : public AimCueInTheFixture {
protected:
    AimCueRecording() : AimCueInTheFixture(/*recording=*/true) {}
};
}  // namespace

TEST_F(AimCueInTheFixture, ShowsAfterTheDelayAndGoesWithTheAiming) {
    EmptyStage(0.38);
    EXPECT_EQ(ShownName(), "none") << "not before the aim has been empty a while";
    EmptyStage(0.05);
    EXPECT_EQ(ShownName(), "B") << "the level's cue agent";
    Game().SetGamePhase(GamePhase::Simulation);
    Frame();
    EXPECT_EQ(ShownName(), "none") << "the cue is down outside the aiming";
    EXPECT_FALSE(Find("Canvas/Ring").ActiveSelf() || Find("Canvas/Arrow").ActiveSelf());
    TraceLines cues = Events(ParseTrace(trace.str()), "cue");
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_TRUE(HasFields(cues[0], {{"agent", "B"}, {"op", "show"}}));
    EXPECT_TRUE(HasFields(cues[1], {{"agent", "B"}, {"op", "hide"}}));
}

TEST_F(AimCueInTheFixture, EachStageHasTheLevelsCueAgentForItOrElseTheFirstListed) {
    const LevelSetup& level = *LevelSetup::Instance();
    EXPECT_EQ(level.CueAgent(0)->Owner().Name(), "B");
    EXPECT_EQ(level.CueAgent(1)->Owner().Name(), "A");
    EXPECT_EQ(level.CueAgent()->Owner().Name(), "B") << "before any stage: the first's";
}

TEST_F(AimCueInTheFixture, AReturningPlayerIsNotToldHowToAim) {
    PlayerDataManager::GetPlayerData().introComplete = true;
    EmptyStage(0.5);
    EXPECT_EQ(ShownName(), "B");
    EXPECT_FALSE(Find("Canvas/Hint").ActiveSelf());
}

TEST_F(AimCueRecording, RecordingModeShowsNoCue) {
    EmptyStage(1);
    EXPECT_EQ(ShownName(), "none");
    EXPECT_TRUE(Events(ParseTrace(trace.str()), "cue").empty());
}

TEST_F(AimCueInTheFixture, TheTraceTellsEachChangeOfWhatIsUnderTheAim) {
    Game().SetGamePhase(GamePhase::SpeedManipulation);
    auto look = [&](platform::Vec3 at) {
        ThePlayer().GetTransform().SetRotation(
            platform::Quat::LookRotation(at - ThePlayer().GetTransform().Position()));
        Frame();
    };
    const platform::Vec3 a = Find("World/Level/A").GetTransform().Position();
    const platform::Vec3 b = Find("World/Level/B").GetTransform().Position();
    look(a);
    look(a + platform::Vec3{0.1f, 0, 0});
    look(b);
    look({0, 1.6f, 10});
    std::vector<std::string> aims;
    for (const auto& e : Events(ParseTrace(trace.str()), "aim")) aims.push_back(e["agent"]);
    EXPECT_EQ(aims, (std::vector<std::string>{"A", "B", "none"}));
}
