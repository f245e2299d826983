// Work in forked processes: what a child hands back, what a failing child reports, and the
// level bot's spreading of plays over processes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <stdexcept>
#include <string>

#include "app/ForkedMap.h"
#include "app/ForkedWork.h"

// The result is compared as a whole with the text, so size 0 matters: an empty text must come back
// as a text and not as the empty result that a failed work gives.
TEST(ForkedWork, HandsBackTheWholeTextOfItsWork) {
    // 1 MiB: far more than a pipe holds, so the child must be read while it writes.
    for (std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{1} << 20}) {
        const std::string text(size, 'x');
        EXPECT_EQ(ForkedWork("test", [&] { return text; }).Finish(), text) << size;
    }
}

TEST(ForkedWork, RunsInAProcessOfItsOwn) {
    int touched = 0;
    const pid_t parent = ::getpid();
    // The lambda runs in the child on a copy of this process's memory, so its reference to touched
    // reaches only that copy. The child's process id can therefore come back only as the returned
    // text.
    auto text = ForkedWork("test", [&] {
                    touched = 1;
                    return std::to_string(::getpid());
                }).Finish();
    ASSERT_TRUE(text);
    EXPECT_NE(*text, std::to_string(parent));
    EXPECT_EQ(touched, 0) << "the child's changes stay in the child";
}

TEST(ForkedWork, AFailingWorkHandsBackNothingAndSaysWhy) {
    ::testing::internal::CaptureStderr();
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which gives no text to hand back.
    auto text = ForkedWork("test", []() -> std::string {
                    throw std::runtime_error("out of luck");
                }).Finish();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(text);
    EXPECT_NE(said.find("speedgame: test: out of luck"), std::string::npos) << said;
}

TEST(ForkedMap, GivesEveryResultInOrderFromSeveralProcesses) {
    // Each result carries two facts split by one space: the square proves which item it belongs
    // to, the process id who computed it. Item 3 gives "9 " and then the id.
    const auto results = ForkedMap::Run(7, 3, [](std::size_t i) {
        return std::to_string(i * i) + " " + std::to_string(::getpid());
    });
    ASSERT_EQ(results.size(), 7u);
    std::set<std::string> processes;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const std::size_t space = results[i].find(' ');
        EXPECT_EQ(results[i].substr(0, space), std::to_string(i * i));
        processes.insert(results[i].substr(space + 1));
    }
    // Three ids in all, one of them this process's own, mean that two children were forked for
    // three shares.
    EXPECT_EQ(processes.size(), 3u);
    EXPECT_TRUE(processes.count(std::to_string(::getpid()))) << "this process takes its share";
}

TEST(ForkedMap, AWorkerThatFailsFailsTheWholeMap) {
    ::testing::internal::CaptureStderr();
    const pid_t parent = ::getpid();
    EXPECT_THROW(ForkedMap::Run(4, 2,
                                [parent](std::size_t i) {
                                    // Throwing only outside the parent makes the failure cross a
                                    // process border. It relies on item 3, the last of four,
                                    // falling to the child; in the parent's share nothing would
                                    // throw.
                                    if (::getpid() != parent && i == 3)
                                        throw std::runtime_error("lost");
                                    return std::to_string(i);
                                }),
                 std::runtime_error);
    ::testing::internal::GetCapturedStderr();
}
