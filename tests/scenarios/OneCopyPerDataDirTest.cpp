// One copy of the game per data directory: while a copy holds it, a second one, headless or in a
// window, says so and ends with status 4 without writing anything there; the system lets the
// lock go when the first copy ends, however it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/io/DataDirLock.h"
#include "progress/PlayerData.h"
#include "support/SaveFile.h"
#include "support/TempDir.h"
#include "support/WholeRun.h"

namespace {
struct Copy {
    const char* what;
    bool headless;
};
const Copy copies[] = {{"headless", true}, {"windowed", false}};

// The values are known ones, so the checks after the runs can tell whether this record is still in
// place.
PlayerData Reached() {
    PlayerData record;
    record.level = 2;
    record.SetCash(50);
    return record;
}
}  // namespace

TEST(OneCopyPerDataDir, ASecondCopyIsRefusedAndLeavesTheFirstOnesRecordAsItWas) {
    for (const Copy& copy : copies) {
        SCOPED_TRACE(copy.what);
        TempDir dir;
        const std::string data = dir.File("data");
        WriteSaveFile(data + "/player.kvel", Reached());
        const auto saved = dir.Read("data/player.kvel");
        std::string holder;
        // The lock lasts as long as this object, and the process id in the refusal checked below
        // is therefore the test's own.
        auto first = platform::DataDirLock::Take(data, holder);  // this process is the first copy
        ASSERT_TRUE(first);

        // The same run is played twice, first against the held lock and then with it released, so
        // the lock accounts for the change from status 4 to 0.
        const WholeRun second{.scriptText = "0.1 tap\n", .seconds = 0.3, .headless = copy.headless};
        const WholeRun::Result refused = second.Play(dir);
        EXPECT_EQ(refused.status, 4) << refused.output;
        EXPECT_NE(refused.output.find("Speed Game is already running with the data directory " +
                                      data + ": another copy of the game (process " +
                                      std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << refused.output;
        EXPECT_EQ(dir.Read("data/player.kvel"), saved);
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(data))
            files.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted before they are
        // compared with the list.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"player.kvel", "speedgame.lock"}));

        // Dropping the lock object stands in for the end of the first copy, as this process has to
        // live on to run the second.
        first.reset();  // the first copy ends
        const WholeRun::Result after = second.Play(dir);
        EXPECT_EQ(after.status, 0) << after.output;
        EXPECT_EQ(ReadSaveFile(data + "/player.kvel")->level, 2);
    }
}

TEST(OneCopyPerDataDir, TheLockGoesWithACopyThatIsKilled) {
    TempDir dir;
    const std::string data = dir.File("data");
    std::filesystem::create_directories(data);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    if (first == 0) {
        std::string holder;
        // The child keeps the lock in this variable and then pauses; SIGKILL runs no destructors,
        // so only the system can release it.
        auto lock = platform::DataDirLock::Take(data, holder);
        const char ok = lock ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    // This read blocks until the child has tried for the lock, so the second copy cannot start too
    // early and win it.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    const WholeRun second{.seconds = 0.5};
    EXPECT_EQ(second.Play(dir).status, 4);
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    // The child has been reaped by now, so its lock is gone before this run asks for it.
    EXPECT_EQ(second.Play(dir).status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}
