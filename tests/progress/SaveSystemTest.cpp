#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/core/RunContext.h"
#include "platform/io/DataDir.h"
#include "platform/io/FileSizeLimit.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"
#include "progress/RecordStreamWriter.h"
#include "progress/SaveFixtures.h"
#include "progress/SaveSystem.h"
#include "support/TempDir.h"

using platform::LogLevel;
using savetest::Bytes;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Sets values that a new record does not have, so a load that falls back to a new record cannot
// pass for a successful one. Two results differ only in their level.
PlayerData Progress(std::int32_t level) {
    PlayerData data;
    data.level = level;
    data.SetCash(120);
    data.SetDiamond(3);
    data.firebaseEventNames = TextList{{"level_end"}, 4, 1};
    return data;
}

// A data directory of its own, with the log and the trace recorded.
class SaveSystemTest : public ::testing::Test {
protected:
    SaveSystemTest() {
        platform::DataDir::Set(dir_.Path().string());
        platform::Trace::Attach(&trace_);
    }
    // Detaches the trace before trace_ is destroyed, as later trace output would otherwise go to a
    // dead stream.
    ~SaveSystemTest() override { platform::Trace::Attach(nullptr); }

    std::string SavePath() const { return dir_.File("player.kvel"); }

    std::vector<std::string> Messages(LogLevel level) const {
        std::vector<std::string> texts;
        for (const auto& [at, text] : log_)
            if (at == level) texts.push_back(text);
        return texts;
    }

    // Parses the trace as one JSON object per line. ordered_json keeps the keys as written, which
    // the test of the key order needs.
    std::vector<nlohmann::ordered_json> TraceLines() const {
        std::vector<nlohmann::ordered_json> lines;
        std::istringstream in(trace_.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }

    platform::RunContext context_;  // what a run remembers of its save file starts afresh
    TempDir dir_;
    std::ostringstream trace_;
    std::vector<std::pair<LogLevel, std::string>> log_;
    // Declared after log_ and so destroyed before it: the callback appends to log_ and must not
    // outlive it.
    platform::ScopedLogSink sink_{
        [this](LogLevel level, const std::string& text) { log_.emplace_back(level, text); }};
};

TEST_F(SaveSystemTest, SavePathIsTheDataDirectoryAndTheFileName) {
    EXPECT_EQ(SaveSystem::SavePath(), dir_.Path().string() + "/player.kvel");
}

TEST_F(SaveSystemTest, FirstRunStartsANewRecordAndSaysSo) {
    // Loading alone must not create a file, as the empty directory below shows.
    EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData{});
    EXPECT_THAT(Messages(LogLevel::Info), ElementsAre("Save file not found in " + SavePath()));
    EXPECT_THAT(dir_.Entries(), IsEmpty());

    // Writes a new record over whatever was saved, here creating the file.
    SaveSystem::ClearData();
    EXPECT_EQ(dir_.Read("player.kvel"), savetest::Fixture("new"));
}

TEST_F(SaveSystemTest, SavedProgressLoadsBack) {
    ASSERT_TRUE(SaveSystem::SavePlayer(Progress(7)));
    // The second save has to replace an existing file, which the first did not.
    ASSERT_TRUE(SaveSystem::SavePlayer(Progress(8)));
    EXPECT_EQ(SaveSystem::LoadPlayer(), Progress(8));
    EXPECT_THAT(dir_.Entries(), ElementsAre("player.kvel"));  // no temporary file stays
    EXPECT_THAT(Messages(LogLevel::Warn), IsEmpty());
    EXPECT_THAT(Messages(LogLevel::Error), IsEmpty());
}

TEST_F(SaveSystemTest, EverySaveIsTraced) {
    PlayerData data = Progress(5);
    // A negative amount must reach the trace as it is, not raised to zero.
    data.SetCash(-12);
    SaveSystem::SavePlayer(data);
    const auto lines = TraceLines();
    // Stops the test here if there is no line, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : lines[0].items()) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("t", "frame", "ev", "path", "level", "ok", "cash"));
    EXPECT_EQ(lines[0]["ev"], "save");
    EXPECT_EQ(lines[0]["path"], SavePath());
    EXPECT_EQ(lines[0]["level"], 5);
    EXPECT_EQ(lines[0]["ok"], true);
    EXPECT_EQ(lines[0]["cash"], -12);
}

// Each unreadable file is kept under a name of its own before a save can replace it.
TEST_F(SaveSystemTest, UnreadableFilesAreKeptBeforeTheNextSave) {
    const Bytes first = savetest::Hex("00 01 02 03");
    Bytes second = savetest::Fixture("level7");
    second.pop_back();  // cut short by an interrupted save of an older version

    const struct {
        Bytes bytes;
        std::string copy;
    } files[] = {{first, "player.kvel.unreadable"}, {second, "player.kvel.unreadable.2"}};
    // Each round loads a damaged file, which sets a copy aside, and then saves over the original.
    // The second round must choose a new name, because the first copy is still there.
    for (const auto& file : files) {
        SCOPED_TRACE(file.copy);
        // Leaves only this round's warning for the check below.
        log_.clear();
        dir_.Write("player.kvel", file.bytes);
        EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData{});
        EXPECT_THAT(Messages(LogLevel::Warn),
                    ElementsAre(AllOf(HasSubstr(SavePath() + " cannot be read (at byte "),
                                      HasSubstr("kept as " + dir_.File(file.copy)))));
        EXPECT_EQ(dir_.Read(file.copy), file.bytes);
        ASSERT_TRUE(SaveSystem::SavePlayer(PlayerData{}));
    }
    EXPECT_EQ(dir_.Read("player.kvel.unreadable"), first);
    EXPECT_THAT(dir_.Entries(),
                ElementsAre("player.kvel", "player.kvel.unreadable", "player.kvel.unreadable.2"));
}

// A well-formed file whose level or cash no game could have written is damaged: kept aside as
// other damage is, and the game starts from a new record, which a save writes back in range.
TEST_F(SaveSystemTest, ARecordOfALevelBelowOneOrOfNegativeCashIsKeptAsideAsDamaged) {
    struct Value {
        const char* what;
        std::int32_t level, cash;
    };
    const Value values[] = {{"level 0", 0, 10},
                            {"level -1", -1, 10},
                            {"level -2147483648", INT32_MIN, 10},
                            {"cash -1", 3, -1},
                            {"cash -2147483648", 3, INT32_MIN}};
    for (const Value& value : values) {
        SCOPED_TRACE(value.what);
        std::filesystem::remove_all(dir_.Path());
        std::filesystem::create_directories(dir_.Path());
        log_.clear();
        PlayerData damaged = Progress(value.level);
        damaged.SetCash(value.cash);
        dir_.Write("player.kvel", WritePlayerData(damaged));
        EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData{});
        EXPECT_THAT(Messages(LogLevel::Warn),
                    ElementsAre(AllOf(
                        HasSubstr(SavePath() + " cannot be read (it holds " + value.what + ")"),
                        HasSubstr("kept as " + SavePath() + ".unreadable"))));
        EXPECT_EQ(dir_.Read("player.kvel.unreadable"), WritePlayerData(damaged));
        ASSERT_TRUE(SaveSystem::SavePlayer(PlayerData{}));
        EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData{});
    }
    // The edges of the range load.
    PlayerData edge = Progress(1);
    edge.SetCash(0);
    ASSERT_TRUE(SaveSystem::SavePlayer(edge));
    EXPECT_EQ(SaveSystem::LoadPlayer(), edge);
}

// Bytes after the end record are never read, so only the file's size tells these two apart.
TEST_F(SaveSystemTest, AFileAboveOneMebibyteIsKeptAsideUnread) {
    const Bytes save = savetest::Fixture("level7");
    const struct {
        std::size_t size;
        std::int32_t level;
    } cases[] = {{1 << 20, 7}, {(1 << 20) + 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        log_.clear();
        Bytes bytes = save;
        // Pads the file with zero bytes after its end record, so the record inside stays complete.
        bytes.resize(c.size);
        dir_.Write("player.kvel", bytes);
        EXPECT_EQ(SaveSystem::LoadPlayer().level, c.level);
    }
    // The log was cleared at the start of each round, so this sees the second case alone.
    EXPECT_THAT(Messages(LogLevel::Warn),
                ElementsAre(AllOf(HasSubstr("it is 1048577 bytes long"),
                                  HasSubstr("kept as " + dir_.File("player.kvel.unreadable")))));
    EXPECT_EQ(dir_.Read("player.kvel.unreadable").size(), (1u << 20) + 1);
}

TEST_F(SaveSystemTest, FailedSaveKeepsThePreviousFile) {
    ASSERT_TRUE(SaveSystem::SavePlayer(Progress(7)));
    bool ok = true;
    {
        // A new record already takes 701 bytes, so a save cannot be finished within 100. The block
        // ends the limit before the checks and the load that follow.
        FileSizeLimit fullDisk(100);
        ok = SaveSystem::SavePlayer(Progress(8));
    }
    EXPECT_FALSE(ok);
    EXPECT_THAT(Messages(LogLevel::Error),
                ElementsAre(AllOf(HasSubstr("Cannot write the save file " + SavePath()),
                                  HasSubstr("too large"))));
    EXPECT_EQ(TraceLines().back()["ok"], false);
    EXPECT_EQ(SaveSystem::LoadPlayer(), Progress(7));
    // The unfinished write must not leave a temporary file behind either.
    EXPECT_THAT(dir_.Entries(), ElementsAre("player.kvel"));
}

// With no room for a copy, the unreadable file may be the only record of the player's progress:
// saves leave it alone until a copy can be made, then go on as usual.
TEST_F(SaveSystemTest, AnUnreadableFileThatCannotBeKeptIsNeverReplaced) {
    const Bytes damaged = savetest::Hex("00 01 02 03");
    dir_.Write("player.kvel", damaged);
    {
        // The damaged file has 4 bytes, so not even its copy fits within 2.
        FileSizeLimit fullDisk(2);
        EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData{});
        // Must fail because of the load before it, which found a file that it could neither read
        // nor copy.
        EXPECT_FALSE(SaveSystem::SavePlayer(Progress(2)));
    }
    EXPECT_THAT(Messages(LogLevel::Warn), ElementsAre(AllOf(HasSubstr("no copy could be kept"),
                                                            HasSubstr("no save will replace it"))));
    EXPECT_THAT(Messages(LogLevel::Error),
                ElementsAre(AllOf(HasSubstr("Cannot write the save file " + SavePath()),
                                  HasSubstr("it is left as it was"))));
    EXPECT_EQ(TraceLines().back()["ok"], false);
    EXPECT_EQ(dir_.Read("player.kvel"), damaged);
    // A partly written copy must not remain, as it could be taken for a complete one.
    EXPECT_THAT(dir_.Entries(), ElementsAre("player.kvel"));

    // No new load comes first: the save itself makes the missing copy and only then replaces the
    // file.
    ASSERT_TRUE(SaveSystem::SavePlayer(Progress(3)));  // room again
    EXPECT_EQ(dir_.Read("player.kvel.unreadable"), damaged);
    EXPECT_EQ(SaveSystem::LoadPlayer(), Progress(3));
}

// A FIFO at the save path would block the start in open() until something writes to it.
TEST_F(SaveSystemTest, SavePathTakenByAFifoStartsANewRecordAtOnce) {
    ASSERT_EQ(::mkfifo(SavePath().c_str(), 0644), 0);
    alarm(20);  // a load that blocks ends the test program instead of hanging it
    EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData{});
    // Cancels the alarm, which would otherwise end the program during a later test.
    alarm(0);
    EXPECT_THAT(Messages(LogLevel::Warn), ElementsAre(HasSubstr("not a regular file")));
    // The save must put a regular file in place of the FIFO, or the load after it would give a new
    // record again.
    ASSERT_TRUE(SaveSystem::SavePlayer(Progress(2)));
    EXPECT_EQ(SaveSystem::LoadPlayer(), Progress(2));
}

// A player who keeps the save elsewhere (a synced folder) and links to it keeps the link.
TEST_F(SaveSystemTest, ASymlinkedSaveFileIsWrittenThroughTheLink) {
    std::filesystem::create_directory(dir_.Path() / "synced");
    dir_.Write("synced/player.kvel", WritePlayerData(Progress(7)));
    // The relative target is resolved from the directory that holds the link, so it leads to the
    // file written above.
    std::filesystem::create_symlink("synced/player.kvel", SavePath());
    EXPECT_EQ(SaveSystem::LoadPlayer(), Progress(7));
    ASSERT_TRUE(SaveSystem::SavePlayer(Progress(8)));
    // Renaming a finished temporary file onto the link itself would replace the link and leave the
    // synced file at level 7.
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath()));
    EXPECT_EQ(dir_.Read("synced/player.kvel"), WritePlayerData(Progress(8)));
    EXPECT_THAT(dir_.Entries(), ElementsAre("player.kvel", "synced"));
}

// A save path linked to what is no file of ours (a device, a pipe, a folder, a loop of links):
// the game starts from a new record and no save replaces or writes into what the link names.
TEST_F(SaveSystemTest, ASaveLinkToAnythingButARegularFileIsNeverWrittenThrough) {
    struct Target {
        const char* what;
        std::function<bool(const std::string&)> make;  // false: cannot be made here
        std::function<bool(const std::string&)> same;  // still what it was
    };
    auto isFifo = [](const std::string& p) { return std::filesystem::is_fifo(p); };
    const Target targets[] = {
        {"a pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, isFifo},
        {"a device",  // the null device's numbers, as a node of the test's own
         [](const std::string& p) {
             return ::mknod(p.c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0;
         },
         [](const std::string& p) { return std::filesystem::is_character_file(p); }},
        {"a folder", [](const std::string& p) { return std::filesystem::create_directory(p); },
         [](const std::string& p) {
             return std::filesystem::is_directory(p) && std::filesystem::is_empty(p);
         }},
        {"a loop of links",
         [](const std::string& p) {
             std::filesystem::create_symlink("target", p);
             return true;
         },
         [](const std::string& p) { return std::filesystem::is_symlink(p); }},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.what);
        std::filesystem::remove_all(dir_.File("target"));
        std::filesystem::remove(SavePath());
        // Only a device node may be beyond the test's rights to make (outside a container).
        if (!target.make(dir_.File("target"))) {
            EXPECT_STREQ(target.what, "a device") << "cannot be made";
            continue;
        }
        std::filesystem::create_symlink("target", SavePath());
        log_.clear();
        alarm(20);  // a load that blocks on the pipe ends the test program instead of hanging it
        EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData{});
        alarm(0);
        EXPECT_FALSE(SaveSystem::SavePlayer(Progress(2)));
        EXPECT_THAT(Messages(LogLevel::Error),
                    ElementsAre(AllOf(HasSubstr("Cannot write the save file " + SavePath()),
                                      HasSubstr("not a regular file"))));
        EXPECT_EQ(TraceLines().back()["ok"], false);
        EXPECT_TRUE(target.same(dir_.File("target")));
        EXPECT_TRUE(std::filesystem::is_symlink(SavePath()));
        EXPECT_THAT(dir_.Entries(), ElementsAre("player.kvel", "target"));
    }
}

TEST_F(SaveSystemTest, SavePathTakenByADirectory) {
    // Makes the save path a directory with something in it, so it can be neither read as a file
    // nor replaced by one.
    std::filesystem::create_directories(SavePath() + "/inside");
    EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData{});
    EXPECT_THAT(Messages(LogLevel::Warn), ElementsAre(AllOf(HasSubstr("not a regular file"),
                                                            HasSubstr("no copy could be kept"))));

    EXPECT_FALSE(SaveSystem::SavePlayer(Progress(2)));
    EXPECT_THAT(Messages(LogLevel::Error), ElementsAre(HasSubstr(SavePath())));
    // The directory must still be there, with no temporary file or copy beside it.
    EXPECT_THAT(dir_.Entries(), ElementsAre("player.kvel"));
}

TEST_F(SaveSystemTest, DataDirectoryThatCannotExist) {
    dir_.Write("file", {});
    // The parent of this path is a regular file, so the directory cannot be created. The setting
    // is not put back here; the constructor sets a new directory for the next test.
    platform::DataDir::Set(dir_.File("file") + "/data");
    log_.clear();
    EXPECT_FALSE(SaveSystem::SavePlayer(Progress(2)));
    EXPECT_THAT(Messages(LogLevel::Error),
                ElementsAre(HasSubstr("Cannot write the save file " + dir_.File("file"))));
    // A load must still give a usable new record when there is no directory to read from.
    EXPECT_EQ(SaveSystem::LoadPlayer(), PlayerData{});
}

}  // namespace
