/*
 * Plays short input scripts against the input state and checks what a game would see frame by
 * frame. Frames parses the text once; each Next then starts a new input frame and applies the
 * script at that frame's time, beginning at 0 and moving on by 1/60 s. The tests therefore count
 * calls to reach a moment: call n plays time (n - 1) / 60. Other tests feed the parser alone with
 * text it must refuse.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/RunContext.h"
#include "platform/input/InputScript.h"
#include "platform/loop/Pause.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
// Plays a script frame by frame at 1/60 s and records what the game would see.
struct Frames {
    RunContext context;  // input state of this test alone
    InputScript script;
    int frame = 0;
    explicit Frames(const std::string& text)
        : script([&] {
              std::istringstream in(text);
              return InputScript::Parse(in, "test.script");
          }()) {}
    // BeginFrame has to run before Apply: it ends the previous frame's down and up marks, which
    // last one frame, before the script sets new ones.
    void Next(const InputScript::ElementLocator& locate = nullptr) {
        Input::BeginFrame();
        script.Apply(frame++ / 60.0, locate);
    }
};
}  // namespace

TEST(InputScript, ATapIsDownForOneFrameAndUpInTheNext) {
    Frames f("0.5 tap 10 20\n");
    // These thirty frames end at 29/60 s, just short of 0.5, so the tap is due in the
    // thirty-first.
    for (int i = 0; i < 30; ++i) {
        f.Next();
        EXPECT_FALSE(Input::PointerWentDown());
    }
    f.Next();  // t = 0.5
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{10, 20}));
    f.Next();
    EXPECT_TRUE(Input::PointerWentUp());
    EXPECT_FALSE(Input::PointerHeld());
}

TEST(InputScript, HeldKeysDriveTheAxesForTheirDuration) {
    Frames f("0 hold Right 0.5\n0 hold W 0.1\n");
    f.Next();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
    // Seven frames have now run and the time is 6/60 = 0.1 s, where the hold of W ends; Right is
    // held until 0.5 s.
    for (int i = 0; i < 6; ++i) f.Next();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1);
    for (int i = 0; i < 24; ++i) f.Next();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
}

TEST(InputScript, DownMoveUpAndNamedElements) {
    Frames f("0 down @Button\n0.1 move 50 60\n0.2 up\n0.3 tap @Missing\n");
    LogCapture log;
    // An empty result stands for a name that is not on screen: the script then logs the place and
    // presses nothing.
    auto locate = [](const std::string& name) -> std::optional<Vec2> {
        if (name == "Button") return Vec2{300, 400};
        return std::nullopt;
    };
    f.Next(locate);
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{300, 400}));
    for (int i = 0; i < 6; ++i) f.Next(locate);
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{50, 60}));
    for (int i = 0; i < 6; ++i) f.Next(locate);
    EXPECT_FALSE(Input::PointerHeld());
    for (int i = 0; i < 6; ++i) f.Next(locate);
    // The 4 is the line in the script text, counted from one.
    EXPECT_TRUE(log.Contains("test.script:4: no active interface element named 'Missing'"));
    EXPECT_FALSE(Input::PointerHeld());
}

TEST(InputScript, CommentsBlankLinesAndOrderOfEqualTimes) {
    Frames f("# a comment\n\n1 key R   # trailing comment\n0.5 key E\n");
    // The last of these 31 frames is at 0.5 s. E goes down there although the line for R, due at 1
    // s, is written above it, so the script goes by time and not by line order.
    for (int i = 0; i <= 30; ++i) f.Next();
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    f.Next();
    EXPECT_FALSE(Input::GetKey(Key::E));
}

TEST(InputScript, AFingerNumberFirstDrivesThatFingerAndPlainLinesFingerZero) {
    // Two numbers after down are a position, three are a finger and a position, and a single
    // number after tap is the finger alone.
    Frames f(
        "0 down 360 640\n0 down 1 @Button\n0.1 move 1 50 60\n0.2 up 1\n0.3 tap 2\n"
        "0.4 up\n");
    auto locate = [](const std::string&) -> std::optional<Vec2> { return Vec2{300, 400}; };
    f.Next(locate);
    ASSERT_NE(Input::FindPointer(1), nullptr);
    EXPECT_TRUE(Input::FindPointer(1)->wentDown);
    EXPECT_EQ(Input::FindPointer(1)->position, (Vec2{300, 400}));
    EXPECT_EQ(Input::PointerPosition(), (Vec2{360, 640}));
    for (int i = 0; i < 6; ++i) f.Next(locate);
    EXPECT_EQ(Input::FindPointer(1)->position, (Vec2{50, 60}));
    EXPECT_EQ(Input::PointerPosition(), (Vec2{360, 640}));
    for (int i = 0; i < 6; ++i) f.Next(locate);
    EXPECT_TRUE(Input::FindPointer(1)->wentUp);
    EXPECT_TRUE(Input::PointerHeld()) << "finger 1's release is its own";
    for (int i = 0; i < 6; ++i) f.Next(locate);
    ASSERT_NE(Input::FindPointer(2), nullptr);
    EXPECT_EQ(Input::FindPointer(2)->position, (Vec2{360, 640})) << "a tap's default: the centre";
    f.Next(locate);
    EXPECT_TRUE(Input::FindPointer(2)->wentUp);
    EXPECT_TRUE(Input::PointerHeld());
    // This runs to 25/60 s, past the plain up at 0.4 that releases finger 0.
    for (int i = 0; i < 6; ++i) f.Next(locate);
    EXPECT_FALSE(Input::PointerHeld());
}

TEST(InputScript, AFingerNumberIsAWholeNumberFromZeroToNine) {
    // In turn: 10 is above nine, 1.5 is not whole, -1 is below zero, and up has a word too many.
    for (const char* line : {"1 down 10 20 30\n", "1 down 1.5 @B\n", "1 up -1\n", "1 up 1 2\n"}) {
        std::istringstream in(line);
        EXPECT_THROW(InputScript::Parse(in, "bad.script"), InputScriptError) << line;
    }
}

// A script is read up to its limit and no further, whatever its source: a stream that goes on
// (a device, a pipe that is never closed) is refused as one too long, and so is a file known to
// be, before anything of it is read.
TEST(InputScript, AScriptLongerThanTheLimitIsRefusedWithoutReadingOn) {
    std::string atLimit = "1.0 tap  # ";
    // The comment pads the script to exactly kMaxBytes, so the longest legal size is tried with a
    // line that is otherwise valid.
    atLimit += std::string(InputScript::kMaxBytes - atLimit.size(), 'x');
    std::istringstream fits(atLimit);
    EXPECT_NO_THROW(InputScript::Parse(fits, "long.script"));

    const std::string beyond = atLimit + std::string(1 << 20, 'x');
    std::istringstream over(beyond);
    try {
        InputScript::Parse(over, "long.script");
        ADD_FAILURE() << "accepted";
    } catch (const InputScriptError& e) {
        EXPECT_STREQ(e.what(), "long.script: is longer than the 4 MiB a script may hold");
    }
    EXPECT_LT(over.tellg(), std::streampos(beyond.size())) << "read to the end";
}

TEST(InputScript, HideAndShowTakeThePageOutOfSightAndBack) {
    // At 0.1 s both show and hide are due. They run in the order written, so the page ends hidden;
    // the other way round it would be visible.
    Frames f("0.05 hide\n0.1 show\n0.1 hide\n");
    struct Step {
        int frames;
        bool hidden;
    } steps[] = {{3, false}, {1, true}, {2, true}, {1, true}};  // the last frame hides again
    // The steps add up: three frames reach 2/60 s, the fourth is at 0.05 s, two more stay hidden,
    // and the seventh is at 0.1 s.
    for (const Step& s : steps) {
        for (int i = 0; i < s.frames; ++i) f.Next();
        EXPECT_EQ(Pause::Has(PauseReason::Hidden), s.hidden) << "frame " << f.frame;
    }
    for (const char* line : {"1 hide now\n", "1 show 2\n"}) {
        std::istringstream in(line);
        EXPECT_THROW(InputScript::Parse(in, "bad.script"), InputScriptError) << line;
    }
}
