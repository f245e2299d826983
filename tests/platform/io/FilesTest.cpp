/*
 * Exercises the Files functions on real files in a directory that belongs to one test. Most tests
 * prepare entries through dir_, make a call, and then compare the result, the error text and the
 * full list of entries, so a stray temporary file fails a test just as wrong bytes do. Failures
 * are provoked by real conditions: a limit on file size, a directory or FIFO in the way, a missing
 * parent, a process that has ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/io/FileSizeLimit.h"
#include "platform/io/Files.h"
#include "support/TempDir.h"

using platform::Files;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Adding i / 251 breaks the rhythm of i * 7, which alone repeats every 256 bytes and would hide a
// block written twice or out of place. Byte 0 is 0, while byte 256 is 1792 + 1 = 1793, stored as
// 1.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

class FilesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees the entries of another.
    TempDir dir_;
};

TEST_F(FilesTest, WriteAtomicReplacesTheFileAndLeavesNothingElse) {
    // Syncing must change nothing that can be seen here, so both rounds start from the same three
    // old bytes and expect the same end.
    for (bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "synced" : "not synced");
        const std::string path = dir_.File("save");
        dir_.Write("save", Bytes{1, 2, 3});
        const Bytes next = Pattern(40000);
        std::string error;
        ASSERT_TRUE(Files::WriteAtomic(path, next, sync, &error)) << error;
        EXPECT_EQ(dir_.Read("save"), next);
        EXPECT_THAT(dir_.Entries(), ElementsAre("save"));
    }
}

TEST_F(FilesTest, WriteAtomicCreatesAMissingFile) {
    std::string error;
    ASSERT_TRUE(Files::WriteAtomic(dir_.File("new"), Bytes{}, true, &error)) << error;
    EXPECT_TRUE(dir_.Read("new").empty());
    // The entry list shows that writing zero bytes still creates the file.
    EXPECT_THAT(dir_.Entries(), ElementsAre("new"));
}

TEST_F(FilesTest, WriteFailingPartWayKeepsTheOldFile) {
    const Bytes old = Pattern(50);
    dir_.Write("save", old);
    std::string error;
    bool ok = true;
    {
        // The old 50 bytes fit under the limit and the new 1000 do not, so the write breaks off
        // after it has begun. The limit holds for the whole process, hence the inner scope: it is
        // lifted before the checks run, and ok and error live outside to survive it.
        FileSizeLimit limit(100);
        ok = Files::WriteAtomic(dir_.File("save"), Pattern(1000), true, &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_THAT(error, HasSubstr(dir_.File("save")));
    // Part of the system's text for EFBIG, which shows that the limit was the cause and not some
    // other failure.
    EXPECT_THAT(error, HasSubstr("too large"));
    EXPECT_EQ(dir_.Read("save"), old);
    EXPECT_THAT(dir_.Entries(), ElementsAre("save"));
}

TEST_F(FilesTest, WriteAtomicFailsWhereNoFileCanBe) {
    dir_.Write("plain", Bytes{9});
    std::filesystem::create_directory(dir_.Path() / "taken");
    // With an entry inside, the directory could not even be removed to make room for the file.
    std::filesystem::create_directory(dir_.Path() / "taken" / "inside");
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"parent is a regular file", dir_.File("plain") + "/save"},
        {"parent is missing", dir_.File("missing") + "/save"},
        {"path is a directory", dir_.File("taken")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Files::WriteAtomic(c.path, Pattern(10), false, &error));
        // The error has to name the path as the caller gave it, whichever step failed.
        EXPECT_THAT(error, HasSubstr(c.path));
    }
    EXPECT_THAT(dir_.Entries(), ElementsAre("plain", "taken"));
    EXPECT_EQ(dir_.Read("plain"), Bytes{9});
}

TEST_F(FilesTest, ReadAllGivesTheBytesOrSaysWhy) {
    const Bytes content = Pattern(100000);  // longer than one read
    dir_.Write("data", content);
    std::string error;
    EXPECT_EQ(Files::ReadAll(dir_.File("data"), &error), content);

    // A failure is nullopt and not an empty vector, which would look like an empty file.
    EXPECT_EQ(Files::ReadAll(dir_.File("missing"), &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr(dir_.File("missing")));
    EXPECT_THAT(error, HasSubstr("No such file"));

    // POSIX lets a directory be opened for reading, so a successful open alone does not prove that
    // there is a file to read.
    EXPECT_EQ(Files::ReadAll(dir_.Path().string(), &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr("not a regular file"));
}

// A FIFO would block an open for reading until some writer comes; it is refused at once.
TEST_F(FilesTest, ReadAllAndCopyFileRefuseAFifoWithoutWaiting) {
    ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0644), 0);
    alarm(20);  // a read that blocks ends the test program instead of hanging it
    std::string error;
    EXPECT_EQ(Files::ReadAll(dir_.File("fifo"), &error), std::nullopt);
    EXPECT_THAT(error, HasSubstr("not a regular file"));
    EXPECT_FALSE(Files::CopyFile(dir_.File("fifo"), dir_.File("copy"), &error));
    // Cancels the pending alarm; left running, its signal would end the program during some later
    // test.
    alarm(0);
    EXPECT_THAT(dir_.Entries(), ElementsAre("fifo"));
}

// The link stays and the file it names gets the new bytes, with the temporary file beside it.
TEST_F(FilesTest, WriteAtomicWritesThroughSymbolicLinks) {
    std::filesystem::create_directory(dir_.Path() / "real");
    dir_.Write("real/save", Bytes{1});
    // A relative target is resolved from the directory that holds the link, not from the working
    // directory.
    std::filesystem::create_symlink("real/save", dir_.Path() / "relative");
    // This link leads to the first link, so the write has to follow a chain of two to reach
    // real/save.
    std::filesystem::create_symlink(dir_.Path() / "relative", dir_.Path() / "absolute");
    for (const char* link : {"relative", "absolute"}) {
        SCOPED_TRACE(link);
        // The byte is 'r' in the first round and 'a' in the second, so the second cannot pass on
        // what the first one wrote.
        const Bytes next{static_cast<std::uint8_t>(link[0])};
        std::string error;
        ASSERT_TRUE(Files::WriteAtomic(dir_.File(link), next, true, &error)) << error;
        EXPECT_TRUE(std::filesystem::is_symlink(dir_.Path() / link));
        EXPECT_EQ(dir_.Read("real/save"), next);
    }
    EXPECT_THAT(dir_.Entries(), ElementsAre("absolute", "real", "relative"));
    // Only save may be left in real; the list above covers the top directory alone, so a temporary
    // file forgotten here would not show in it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path() / "real"), {}), 1);
}

TEST_F(FilesTest, CopyFileNeverOverwrites) {
    dir_.Write("from", Pattern(3000));
    dir_.Write("taken", Bytes{7});
    std::string error;
    ASSERT_TRUE(Files::CopyFile(dir_.File("from"), dir_.File("to"), &error)) << error;
    EXPECT_EQ(dir_.Read("to"), Pattern(3000));

    EXPECT_FALSE(Files::CopyFile(dir_.File("from"), dir_.File("taken"), &error));
    EXPECT_THAT(error, HasSubstr(dir_.File("taken")));
    EXPECT_EQ(dir_.Read("taken"), Bytes{7});

    EXPECT_FALSE(Files::CopyFile(dir_.File("missing"), dir_.File("other"), &error));
    EXPECT_THAT(error, HasSubstr(dir_.File("missing")));

    {
        FileSizeLimit limit(100);  // a copy cut short must not look like a good one
        EXPECT_FALSE(Files::CopyFile(dir_.File("from"), dir_.File("cut"), &error));
    }
    // Neither "other" nor "cut" is listed: a copy that fails, at its start or part way, leaves no
    // target behind.
    EXPECT_THAT(dir_.Entries(), ElementsAre("from", "taken", "to"));
}

TEST_F(FilesTest, ExistsForFilesAndDirectories) {
    dir_.Write("file", Bytes{});
    EXPECT_TRUE(Files::Exists(dir_.File("file")));
    EXPECT_TRUE(Files::Exists(dir_.Path().string()));
    EXPECT_FALSE(Files::Exists(dir_.File("missing")));
}

}  // namespace

TEST_F(FilesTest, LeftoverTemporariesOfDeadWritersAreRemovedAndOthersKept) {
    const pid_t child = fork();
    // _exit skips exit handlers and the flushing of buffers inherited from the parent, so the
    // child neither repeats test output nor cleans up anything.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child remains as a zombie and its process id still counts
    // as in use.
    waitpid(child, nullptr, 0);  // a writer that died mid-write
    const std::string dead = std::to_string(child), alive = std::to_string(getpid());
    // Only the second name may go. The third belongs to this running process, the fourth to
    // another target file, and the last has no process id after "tmp".
    for (const std::string& name :
         {std::string("save"), "save.tmp-" + dead + "-0", "save.tmp-" + alive + "-3",
          "other.tmp-" + dead + "-0", std::string("save.tmpfile")})
        dir_.Write(name, Bytes{1});
    Files::RemoveLeftoverTemporaries(dir_.File("save"));
    EXPECT_THAT(dir_.Entries(), ElementsAre("other.tmp-" + dead + "-0", "save",
                                            "save.tmp-" + alive + "-3", "save.tmpfile"));
}
