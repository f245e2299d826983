// The settings file beside the save: what is saved loads back, a missing file gives the
// defaults, a damaged one the defaults or what of it is readable (with a warning), a failed
// write says so; loading and changing the switches reach the sound and the vibration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/audio/AudioSource.h"
#include "platform/core/RunContext.h"
#include "platform/io/DataDir.h"
#include "platform/io/Haptics.h"
#include "platform/io/Trace.h"
#include "progress/Settings.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "support/Trace.h"

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
// One start of the program on the given directory. The constructor body runs after the members are
// built, so the data directory is set once the run's own context and log capture exist. Build it
// before the first Settings::Current() of that run, and let one go before building the next, as
// the first test does with its inner block.
struct SettingsRun {
    platform::RunContext context;
    LogCapture log;
    explicit SettingsRun(const TempDir& dir) { platform::DataDir::Set(dir.Path().string()); }
};

// Replaces the file's whole content. The stream is a temporary, so it is flushed and closed by the
// end of the statement and a load right after sees all the text.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
}  // namespace

TEST(SettingsFile, WhatIsSavedLoadsBackInTheNextRunAndTheSwitchesApply) {
    TempDir dir;
    {
        SettingsRun run(dir);
        EXPECT_EQ(Settings::Current(), Settings{});
        EXPECT_FALSE(platform::AudioSource::Muted(platform::AudioGroup::Sounds));
        // A reference, so the assignments below change the live settings that Save(), which takes
        // no argument, writes out.
        Settings& s = Settings::Current();
        s.sounds = false;
        s.vibration = false;
        s.windowSize = std::pair(540, 960);
        s.fullscreen = true;
        EXPECT_TRUE(Settings::Save());
        EXPECT_THAT(run.log.lines, IsEmpty());
    }
    SettingsRun next(dir);
    // This run assigns nothing itself. Music was never switched off in the first run, so it shows
    // that the switches are stored apart from one another.
    const Settings& loaded = Settings::Current();
    EXPECT_FALSE(loaded.sounds);
    EXPECT_TRUE(loaded.music);
    EXPECT_FALSE(loaded.vibration);
    EXPECT_EQ(loaded.windowSize, std::pair(540, 960));
    EXPECT_TRUE(loaded.fullscreen);
    EXPECT_TRUE(platform::AudioSource::Muted(platform::AudioGroup::Sounds));
    EXPECT_FALSE(platform::AudioSource::Muted(platform::AudioGroup::Music));
    EXPECT_FALSE(platform::Haptics::Enabled());
    // Only the settings file: the save file is not touched.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.json"});
}

TEST(SettingsFile, ADamagedFileGivesWhatCanBeReadAndSaysWhatCannot) {
    struct Case {
        const char* what;
        std::string text;
        // Members not named in the initializer keep their defaults. In the wrong types case the
        // height of 700 is valid, but the width of 9000 is not, so the window size as a whole
        // stays at its default while music is still taken.
        Settings expected;
        std::string warning;  // empty: none
    } cases[] = {
        {"a file from an older game with fewer members", R"({"music": false})",
         Settings{.music = false}, ""},
        {"not JSON", "sounds=off", Settings{}, "(it is not JSON); using the defaults"},
        {"not an object", "[true, false]", Settings{},
         "(it is not a JSON object); using the defaults"},
        {"wrong types",
         R"({"sounds": "no", "music": false, "window": {"width": 9000, "height": 700}})",
         Settings{.music = false},
         "cannot be read in full (sounds has a wrong value, window.width has a wrong value); "
         "the rest is used"},
        {"a window that is not an object", R"({"window": 3, "vibration": false})",
         Settings{.vibration = false}, "window has a wrong value"},
        {"cut short", R"({"sounds": false, "mus)", Settings{}, "it is not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory for each case, declared before the run so that it outlives it.
        TempDir dir;
        WriteText(dir.File("settings.json"), c.text);
        SettingsRun run(dir);
        EXPECT_EQ(Settings::Current(), c.expected);
        if (c.warning.empty()) {
            EXPECT_THAT(run.log.lines, IsEmpty());
        } else {
            // Two wrong members still give a single line. The assertion also guards the index
            // below, and its failure ends the whole test, not just this case.
            ASSERT_EQ(run.log.lines.size(), 1u) << c.text;
            EXPECT_THAT(run.log.lines[0], HasSubstr(c.warning));
        }
    }
}

TEST(SettingsFile, AFileFarTooLargeIsNotReadAndAFailedWriteIsReportedAndTraced) {
    {
        TempDir dir;
        // 17 characters, 131072 spaces and the closing brace make the 131090 bytes that the
        // warning names.
        WriteText(dir.File("settings.json"),
                  "{\"sounds\": false," + std::string(1 << 17, ' ') + "}");
        SettingsRun run(dir);
        EXPECT_TRUE(Settings::Current().sounds);
        EXPECT_TRUE(run.log.Contains("(it is 131090 bytes long); using the defaults"));
    }
    // A directory where the file belongs: it cannot be read nor replaced.
    TempDir dir;
    std::filesystem::create_directory(dir.File("settings.json"));
    SettingsRun run(dir);
    EXPECT_EQ(Settings::Current(), Settings{});
    EXPECT_TRUE(run.log.Contains("is not a regular file); using the defaults"));
    std::ostringstream trace;
    platform::Trace::Attach(&trace);
    Settings::Current().music = false;
    // The result is held in a variable so that the trace is detached before any check can leave
    // the test and destroy the stream.
    const bool saved = Settings::Save();
    platform::Trace::Attach(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(run.log.Contains("Cannot write the settings file " + dir.File("settings.json")));
    const auto event = Find(ParseTrace(trace.str()), "settings");
    ASSERT_FALSE(event.is_null());
    EXPECT_EQ(event["ok"], false);
    // The event carries the value in memory, although the file could not take it.
    EXPECT_EQ(event["music"], false);
}

TEST(SettingsFile, SavingOnlyWhenChangedWritesNothingForSettingsAsLoaded) {
    TempDir dir;
    SettingsRun run(dir);
    // Called before anything in this run has asked for the settings. With no file to load, the
    // defaults count as unchanged, so none is created.
    Settings::SaveIfChanged();
    EXPECT_THAT(dir.Entries(), IsEmpty());
    Settings::Current().fullscreen = true;
    Settings::SaveIfChanged();
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.json"});
}
