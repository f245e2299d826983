// Whole runs that pause: the page going out of sight (`hide`/`show`) and the pause panel (Esc,
// RESUME, QUIT, the settings switches). While paused the trace's game time stands still and
// nothing of the game happens; afterwards the game goes on exactly as if it had not paused.
#include <gtest/gtest.h>

#include <fstream>

#include "app/HeadlessRunner.h"
#include "support/InProcessRun.h"
#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

namespace {
class PauseScenario : public ::testing::Test {
protected:
    TempDir dir;

    // An in-process headless run of the old man's level in data directory `name`.
    TraceLines Play(const std::string& name, const std::string& script, double seconds,
                    int* status = nullptr) {
        Options o = InProcessRun(dir, name, seconds);
        o.script = dir.File(name + ".script");
        std::ofstream(*o.script) << script;
        const int exit = RunHeadless(o);
        if (status) *status = exit;
        EXPECT_TRUE(status || exit == 0) << name;
        return ReadTrace(*o.trace);
    }

    // The game's own events, as two runs that played the same game time must give them: no
    // frame numbers, data directories alike, without the pause's own traces (`pause`, the
    // save at a hide, the pause panel and its tap), up to game time `until`.
    std::vector<std::string> Game(const TraceLines& trace, const std::string& name,
                                  double until = 1e9) const {
        std::vector<std::string> events;
        bool hidden = false;
        for (nlohmann::json e : trace) {
            if (TimeOf(e) > until) break;
            const std::string ev = e["ev"];
            if (ev == "pause") hidden = e["reason"] == "hidden" && e["on"] == true;
            const bool ofThePause = ev == "pause" || (ev == "save" && hidden) ||
                                    (ev == "popup" && e["name"] == "PopupPause") ||
                                    (ev == "sound" && e["name"] == "ButtonTap") || ev == "start";
            if (ofThePause) continue;
            e.erase("frame");
            std::string line = e.dump();
            const std::string data = dir.File(name);
            for (std::size_t at; (at = line.find(data)) != std::string::npos;)
                line.replace(at, data.size(), "<data>");
            events.push_back(line);
        }
        return events;
    }
};
}  // namespace

TEST_F(PauseScenario, OutOfSightTheGameStandsStillSavesAtOnceAndGoesOnAsIfItHadNot) {
    const TraceLines paused = Play("paused", "0.5 tap\n3.0 hide\n5.0 show\n", 8);
    const TraceLines straight = Play("straight", "0.5 tap\n", 6);

    // The hide pauses and saves in its frame; every frame until the show stands at 3.0 s.
    const auto hide = Find(paused, "pause", {{"reason", "hidden"}, {"on", true}});
    const auto show = Find(paused, "pause", {{"reason", "hidden"}, {"on", false}});
    ASSERT_FALSE(hide.is_null());
    ASSERT_FALSE(show.is_null());
    EXPECT_DOUBLE_EQ(TimeOf(hide), 3.0);
    EXPECT_DOUBLE_EQ(TimeOf(show), 3.0);
    EXPECT_EQ(show["frame"].get<int>() - hide["frame"].get<int>(), 120);
    const auto save = Find(paused, "save", {{"t", 3.0}});
    ASSERT_FALSE(save.is_null());
    EXPECT_EQ(save["frame"], hide["frame"]);
    EXPECT_EQ(save["ok"], true);
    for (const auto& e : paused)
        if (e["frame"] > hide["frame"] && e["frame"] < show["frame"])
            ADD_FAILURE() << "something happened while hidden: " << e.dump();

    EXPECT_EQ(Game(paused, "paused"), Game(straight, "straight"));
    EXPECT_DOUBLE_EQ(TimeOf(paused.back()), 6.0);
}

TEST_F(PauseScenario, EscOpensThePausePanelThatStopsGameTimeUntilResumeOrEsc) {
    struct Case {
        const char* what;
        std::string script;
    } cases[] = {
        {"RESUME", "0.5 tap\n2.0 key Escape\n2.5 tap @ResumeButton\n"},
        {"Esc again", "0.5 tap\n2.0 key Escape\n2.5 key Escape\n"},
    };
    const TraceLines straight = Play("straight", "0.5 tap\n", 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TraceLines paused = Play(c.what, c.script, 5.5);
        const auto open = Find(paused, "popup", {{"name", "PopupPause"}, {"op", "open"}});
        const auto close = Find(paused, "popup", {{"name", "PopupPause"}, {"op", "close"}});
        ASSERT_FALSE(open.is_null());
        ASSERT_FALSE(close.is_null());
        EXPECT_DOUBLE_EQ(TimeOf(open), 2.0);
        EXPECT_DOUBLE_EQ(TimeOf(close), 2.0);
        EXPECT_FALSE(Find(paused, "pause", {{"reason", "panel"}, {"on", true}}).is_null());
        // The run's end came sooner in game time: up to there.
        EXPECT_EQ(Game(paused, c.what, 4.9), Game(straight, "straight", 4.9));
    }
}

TEST_F(PauseScenario, QuitEndsTheRunAtOnceAndSaves) {
    int status = -1;
    const TraceLines trace = Play("quit", "0.5 key Escape\n1.0 tap @QuitButton\n", 30, &status);
    EXPECT_EQ(status, 0);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.back()["ev"], "end");
    EXPECT_LT(trace.back()["frame"].get<int>(), 70);
    EXPECT_EQ(trace[trace.size() - 2]["ev"], "save");
    EXPECT_EQ(trace[trace.size() - 2]["ok"], true);
}

// Each switch turns its group off at once and for the next run; the settings file says so.
TEST_F(PauseScenario, ASwitchOfThePanelSilencesItsGroupNowAndInTheNextRun) {
    struct Case {
        const char* element;
        const char* setting;
        bool musicHeard, soundsHeard;
    } cases[] = {
        {"SoundsSwitch", "sounds", true, false},
        {"MusicSwitch", "music", false, true},
    };
    const std::string win = WholeRun::Solution("oldman.win.script");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const TraceLines set =
            Play(c.setting, std::string("0.2 key Escape\n0.4 tap @") + c.element + "\n", 1);
        const auto saved = Find(set, "settings", {{c.setting, false}, {"ok", true}});
        ASSERT_FALSE(saved.is_null());
        EXPECT_DOUBLE_EQ(TimeOf(saved), 0.2);

        std::ifstream scriptFile(win);
        const std::string script{std::istreambuf_iterator<char>(scriptFile), {}};
        const TraceLines next = Play(c.setting, script, 12);
        ASSERT_FALSE(Find(next, "endgame", {{"victory", true}}).is_null());
        EXPECT_EQ(!SoundsPlayed(next, "BgMusic").empty(), c.musicHeard);
        const std::size_t others =
            SoundsPlayed(next, "").size() - SoundsPlayed(next, "BgMusic").size();
        EXPECT_EQ(others > 0, c.soundsHeard) << others << " other sounds";
    }
}

// The first press of a level starts it wherever it lands, but not on the settings button.
TEST_F(PauseScenario, TheSettingsButtonOpensThePanelAndItsPressStartsNothing) {
    const TraceLines trace = Play("button", "1.0 tap @SettingsButton\n1.5 tap @ResumeButton\n", 3);
    const auto open = Find(trace, "popup", {{"name", "PopupPause"}, {"op", "open"}});
    ASSERT_FALSE(open.is_null());
    EXPECT_DOUBLE_EQ(TimeOf(open), 1.0);
    EXPECT_FALSE(Find(trace, "popup", {{"name", "PopupPause"}, {"op", "close"}}).is_null());
    EXPECT_TRUE(Find(trace, "phase").is_null());
}
