// The content check walks every folder of the content: one it cannot read is a content error of
// its own, named, and the walk goes on with the rest. A score is checked as the game would play it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ContentCheck.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;

namespace {
// Folders nested below `root` until their path is longer than the system opens (which no
// permission lets anyone walk, the superuser included); made and removed through descriptors,
// since their paths cannot be named whole.
class TooDeepFolders {
public:
    explicit TooDeepFolders(const std::filesystem::path& root) : root_(root) {
        int parent = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
        for (std::size_t length = root.string().size(); length <= PATH_MAX; length += 256) {
            EXPECT_EQ(::mkdirat(parent, kName.c_str(), 0755), 0);
            const int child = ::openat(parent, kName.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(parent);
            parent = child;
            ++levels_;
        }
        // A file the walk cannot reach.
        ::close(::openat(parent, "inside.json", O_WRONLY | O_CREAT, 0644));
        ::close(parent);
    }
    ~TooDeepFolders() { Remove(::open(root_.c_str(), O_RDONLY | O_DIRECTORY), levels_); }

private:
    static void Remove(int parent, int levels) {
        if (levels > 0) {
            Remove(::openat(parent, kName.c_str(), O_RDONLY | O_DIRECTORY), levels - 1);
            ::unlinkat(parent, kName.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(parent, "inside.json", 0);
        }
        ::close(parent);
    }

    inline static const std::string kName = std::string(255, 'd');
    std::filesystem::path root_;
    int levels_ = 0;
};
}  // namespace

TEST(ContentCheckWalk, AFolderThatCannotBeReadIsNamedAndTheRestIsStillChecked) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("content/levels"));
    std::ofstream(dir.File("content/good.json")) << R"({"name": "Good"})";
    std::ofstream(dir.File("content/levels/bad.json"))
        << R"({"name": "Bad", "components": [{"type": "Nope"}]})";
    TooDeepFolders deep(dir.Path() / "content/levels");
    std::ostringstream out;
    EXPECT_EQ(CheckContent(dir.File("content"), out), 3);
    EXPECT_THAT(out.str(), HasSubstr(": the folder cannot be read: File name too long"));
    EXPECT_THAT(out.str(), HasSubstr("bad.json: object 'Bad': field 'Nope'"));
    EXPECT_THAT(out.str(), HasSubstr("1 of 2 content files have errors; 1 folders cannot be read"));
}

// A score the synthesiser would spend long on, or fill the memory with, is refused by the check
// like any other content: its file and field named, and no sound made of it.
TEST(ContentCheckScores, AScoreTooLongOrTooThickIsNamedByFileAndField) {
    struct Case {
        const char* what;
        const char* score;
        const char* line;  // after the file's path
    } cases[] = {
        {"hours long",
         R"({"score": {"tempo": 20, "beats": 4000, "instruments": {}, "patterns": {},
             "tracks": []}})",
         ": field 'beats': lasts more than 600 seconds"},
        {"a wall of notes",
         R"({"score": {"beats": 4, "instruments": {"i": {"sustain": 1, "release": 10}},
             "patterns": {"p": "C4+D4+E4+F4+G4+A4+B4+C5:4"},
             "tracks": [{"instrument": "i", "play": ["p"]}, {"instrument": "i", "play": ["p"]}]}})",
         ": field 'tracks': sounds more than 32 notes at once on the average"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::filesystem::create_directories(dir.File("content/sounds"));
        std::ofstream(dir.File("content/sounds/tune.json")) << c.score;
        std::ostringstream out;
        EXPECT_EQ(CheckContent(dir.File("content"), out), 3);
        EXPECT_THAT(out.str(), HasSubstr(dir.File("content/sounds/tune.json") + c.line));
        EXPECT_THAT(out.str(), HasSubstr("1 of 1 content files have errors"));
    }
}
