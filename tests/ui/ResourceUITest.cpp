// The counters: room for the number's characters, the slides in and out with their states, the
// lock against sliding out, the pop; the cash counter's counting and its trace.
#include <gtest/gtest.h>

#include <limits>

#include "platform/io/Trace.h"
#include "progress/PlayerDataManager.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"
#include "support/Trace.h"
#include "ui/CashUI.h"

using namespace platform;

namespace {
// Hidden at x 20; shown at -100 less 40 a character (three at least); 10 units a frame.
constexpr const char* kCounter = R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ],
  "children": [ { "name": "Counter",
    "components": [
      { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [0, 0.5],
        "anchoredPosition": [20, -100], "sizeDelta": [600, 100] },
      { "type": "ResourceUI", "rt": { "ref": "." }, "iconRect": { "ref": "Icon" },
        "textRect": { "ref": "Amount" }, "amountText": { "ref": "Amount", "component": "Text" },
        "tweenTime": 0.5, "UISizeIncrease": 0.2, "posXZeroDigit": -100, "posY": -100,
        "posXHidden": 20, "spacePerDigit": 40, "hideSpeed": 600, "textPosXZeroDigit": 100,
        "textPosY": 5 } ],
    "children": [ { "name": "Icon", "components": [ { "type": "RectTransform" } ] },
                  { "name": "Amount", "components": [ { "type": "RectTransform" },
                                                      { "type": "Text" } ] } ] } ] })";

// SetUp builds the counter from CounterText(), which a derived fixture overrides to test another
// kind of counter on the same panel. The call is made in SetUp because a virtual call in the
// constructor would not reach the override.
class ResourceUITest : public ::testing::Test, protected ContentFixture {
protected:
    void SetUp() override {
        SceneObject& canvas = Build(CounterText());
        counter = canvas.GetTransform().Find("Counter")->Owner().GetComponent<ResourceUI>();
        w.Step();  // the frame's time is known from here on
    }
    // The counter's own rectangle, which slides and pops; Label() is the number's rectangle inside
    // it.
    RectTransform& Panel() { return *counter->Owner().GetComponent<RectTransform>(); }
    RectTransform& Label() {
        return *counter->GetTransform().Find("Amount")->Owner().GetComponent<RectTransform>();
    }
    float PanelX() { return Panel().AnchoredPosition().x; }
    float Scale() { return Panel().GetTransform().LocalScale().x; }
    virtual std::string CounterText() { return kCounter; }
    ResourceUI* counter = nullptr;
};

struct RoomCase {
    const char* what;
    std::int32_t amount;
    int room;  // characters the panel makes room for
};

// Takes the fixture's counter together with a case, so each amount is tried on a newly built
// panel.
class CounterRoom : public ResourceUITest, public ::testing::WithParamInterface<RoomCase> {};
}  // namespace

TEST_P(CounterRoom, GivesEveryCharacterOfTheNumberItsRoomAndThreeAtLeast) {
    counter->ShowAmount(GetParam().amount);
    counter->FitSize();
    EXPECT_EQ(counter->Owner().GetTransform().Find("Amount")->Owner().GetComponent<Text>()->text,
              std::to_string(GetParam().amount));
    // The panel's place for 1000, with four characters, is -100 - 160 = -260. The label moves
    // right by half as much for each character: 100 + 80 = 180.
    EXPECT_FLOAT_EQ(PanelX(), -100.0f - 40.0f * GetParam().room);
    EXPECT_FLOAT_EQ(Panel().AnchoredPosition().y, -100);
    EXPECT_FLOAT_EQ(Label().AnchoredPosition().x, 100.0f + 20.0f * GetParam().room);
    EXPECT_FLOAT_EQ(Label().AnchoredPosition().y, 5);
}

// The amounts lie on both sides of the step from three to four characters and at the ends of the
// 32-bit range. A minus sign takes room like a digit: -1000 needs five places and the smallest
// number eleven.
INSTANTIATE_TEST_SUITE_P(
    Amounts, CounterRoom,
    ::testing::Values(RoomCase{"zero", 0, 3}, RoomCase{"nine", 9, 3}, RoomCase{"ten", 10, 3},
                      RoomCase{"three digits", 999, 3}, RoomCase{"four digits", 1000, 4},
                      RoomCase{"eight nines", 99999999, 8},
                      RoomCase{"largest", std::numeric_limits<std::int32_t>::max(), 10},
                      RoomCase{"small negative", -5, 3},
                      RoomCase{"negative with four digits", -1000, 5},
                      RoomCase{"smallest", std::numeric_limits<std::int32_t>::min(), 11}),
    CaseName());

TEST_F(ResourceUITest, ShowSlidesInAtItsSpeedAndEndsExactlyInPlace) {
    // The shown place for the minimum of three characters is -100 - 120 = -220. At 600 units a
    // second the panel moves 10 a frame, from 20.
    counter->Show();
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Showing);
    EXPECT_FLOAT_EQ(PanelX(), 10) << "the first step is taken at once";
    // Together with the first step that is 23 steps, 20 - 230 = -210, one step short of the shown
    // place.
    w.Step(22);
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Showing);
    EXPECT_NEAR(PanelX(), -210, 1e-3);
    w.Step(3);
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Shown);
    EXPECT_FLOAT_EQ(PanelX(), -220) << "snapped to the shown place";
}

TEST_F(ResourceUITest, HideWaitsItsDelayThenSlidesOutAndStaysWhereTheSlideEnded) {
    counter->FitSize();
    // Off the 10-unit grid on purpose: from -215 the slide passes 15 and then 25 and never meets
    // 20 exactly. This shows that sliding out, unlike sliding in, does not snap to its target.
    Panel().SetAnchoredPosition({-215, -100});
    counter->Hide(0.5f);
    w.Step(29);
    EXPECT_NE(counter->GetState(), ResourceUI::State::Hiding) << "still waiting";
    EXPECT_FLOAT_EQ(PanelX(), -215);
    // 31 frames, just past the half-second delay of 30.
    w.Step(2);
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Hiding);
    w.Step(20);
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Hiding);
    w.Step(6);
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Hidden);
    EXPECT_NEAR(PanelX(), 25, 1e-3) << "the first place at or beyond the hidden one";
}

TEST_F(ResourceUITest, WhileLockedAHideIsDroppedNotDeferred) {
    counter->FitSize();
    counter->Show();
    // The lock is static, so it holds for the class and not for this counter alone. The test takes
    // it off again below.
    ResourceUI::SetLocked(true);
    counter->Hide(0);
    w.Step(60);
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Shown);
    ResourceUI::SetLocked(false);
    // A hide that was only put off would start now that the lock is gone; with a delay of 0 it
    // would be over within this second.
    w.Step(60);
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Shown) << "the dropped hide stays dropped";
    EXPECT_FLOAT_EQ(PanelX(), -220);
}

TEST_F(ResourceUITest, SlideInTurnsASlideOutBackFromWhereItIs) {
    counter->FitSize();
    counter->Show();
    counter->Hide(0);
    // Far enough out to be turned back, and well short of the 24 steps that would end the slide at
    // 20.
    w.Step(6);
    ASSERT_EQ(counter->GetState(), ResourceUI::State::Hiding);
    const float turnedAt = PanelX();
    counter->SlideIn();
    // The turn takes its first step at once, 10 units back from where the panel was, without a
    // jump to either end.
    EXPECT_FLOAT_EQ(PanelX(), turnedAt - 10);
    w.Step(8);
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Shown);
    EXPECT_FLOAT_EQ(PanelX(), -220);
    counter->SlideIn();  // shown: nothing to do
    EXPECT_EQ(counter->GetState(), ResourceUI::State::Shown);
}

TEST_F(ResourceUITest, APopRisesToItsTopHalfwayAndEndsAtTheNormalSize) {
    counter->Tween();
    EXPECT_FLOAT_EQ(Scale(), 1) << "the pop changes nothing before its first frame";
    // The pop lasts 0.5 s, so its top comes at frame 15, with the size increase of 0.2 added to 1.
    w.Step(15);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4);
    EXPECT_NEAR(Panel().GetTransform().LocalScale().z, 1.2f, 1e-4) << "on every axis";
    w.Step(14);
    EXPECT_GT(Scale(), 1);
    // 31 frames in all. The scale must be exactly 1 again, or repeated pops would leave the panel
    // a little larger or smaller.
    w.Step(2);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(ResourceUITest, ANewPopReplacesARunningOne) {
    counter->Tween();
    // Past the top at frame 15, so the old pop is already shrinking when the new one starts.
    w.Step(20);
    // If the old pop kept running beside the new one, this number would rise by one and both would
    // write the scale.
    const std::size_t running = w.world.Routines().Count();
    counter->Tween();
    EXPECT_EQ(w.world.Routines().Count(), running) << "the old pop stopped";
    w.Step(15);
    EXPECT_NEAR(Scale(), 1.2f, 1e-4) << "the new pop's top, half its time after it began";
    w.Step(16);
    EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(ResourceUITest, ContentThatWouldNeverSlideOrHideIsRefused) {
    const struct {
        // With a speed of 0 the panel would never move. A hidden place of -230 lies to the left of
        // the shown -220, the wrong side for a panel that slides out to the right.
        const char* field;
        const char* value;
    } cases[] = {{"hideSpeed", "0"}, {"tweenTime", "-1"}, {"posXHidden", "-230"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::string text = kCounter;
        // The key is searched with its quotes and colon, so that it matches the whole field name.
        // The replaced value runs up to the next comma or closing brace.
        const std::string key = std::string("\"") + c.field + "\": ";
        const std::size_t at = text.find(key) + key.size();
        text.replace(at, text.find_first_of(",}", at) - at, c.value);
        // The message is checked too: it must name the bad field so that whoever wrote the content
        // can find it.
        try {
            Build(text);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

namespace {
// The same panel as a cash counter that counts for half a second.
class CashUITest : public ResourceUITest {
protected:
    // Attached before SetUp builds the counter and detached in the destructor body, which runs
    // while trace_ still exists. The trace is thus not left pointing to a stream that is gone.
    CashUITest() { Trace::Attach(&trace_); }
    ~CashUITest() override { Trace::Attach(nullptr); }
    std::string CounterText() override {
        std::string text = kCounter;
        // Only the type changes and one field is added; positions and speeds stay as above, so the
        // numbers worked out for the plain counter hold here as well.
        const std::string type = R"("type": "ResourceUI",)";
        return text.replace(text.find(type), type.size(),
                            R"("type": "CashUI", "amountUpdateTime": 0.5,)");
    }
    void SetUp() override {
        ResourceUITest::SetUp();
        cash = dynamic_cast<CashUI*>(counter);
        ASSERT_NE(cash, nullptr);
    }
    // The cash counter starting from a record holding this much.
    void StartFrom(std::int32_t amount) {
        // The record is set before Init, which takes its starting amount from it.
        PlayerData record;
        record.SetCash(amount);
        PlayerDataManager::SetPlayerData(record);
        cash->Init();
    }
    // Parses what has been written so far, so a later call also gives the earlier events again.
    TraceLines CashEvents() { return Events(ParseTrace(trace_.str()), "cash"); }
    std::ostringstream trace_;
    CashUI* cash = nullptr;
};
}  // namespace

TEST_F(CashUITest, StartsFromTheRecordsCashAndTracesEachTarget) {
    StartFrom(100);
    EXPECT_EQ(cash->AmountShown(), 100);
    EXPECT_EQ(cash->TargetAmount(), 100);
    cash->Increase(10, true);
    w.Step(5);
    // Five frames into a count of 30. The new target is 110 + 10 = 120, from the old target and
    // not from the number on show, so no cash is lost when rewards overlap.
    cash->Increase(10, true);
    const TraceLines events = CashEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["target"], 100);
    EXPECT_EQ(events[1]["target"], 110);
    EXPECT_EQ(events[1]["shown"], 100);
    EXPECT_EQ(events[2]["target"], 120) << "heads on from the first count's target";
    EXPECT_EQ(events[2]["shown"], cash->AmountShown()) << "counts from the number shown";
    EXPECT_GT(cash->AmountShown(), 100);
    EXPECT_LT(cash->AmountShown(), 110);
}

TEST_F(CashUITest, CountsLinearlyShowsTheExactTargetThenRefitsAndSlidesOut) {
    StartFrom(990);
    cash->Increase(20, true);
    EXPECT_EQ(cash->GetState(), ResourceUI::State::Showing) << "a hidden counter slides in";
    w.Step(14);  // a quarter second from the first frame's time
    // Half the count from 990 to 1010: 990 + 10.
    EXPECT_EQ(cash->AmountShown(), 1000);
    EXPECT_FLOAT_EQ(Label().AnchoredPosition().x, 0) << "refitted only at the end";
    w.Step(15);
    EXPECT_EQ(cash->AmountShown(), 1010);
    EXPECT_FLOAT_EQ(PanelX(), -260) << "four digits";
    EXPECT_FLOAT_EQ(Label().AnchoredPosition().x, 180);
    // The countdown of three seconds is 180 frames from the end of the count; the checks stand
    // just before and just after it.
    w.Step(179);
    EXPECT_EQ(cash->GetState(), ResourceUI::State::Shown);
    w.Step(2);
    EXPECT_EQ(cash->GetState(), ResourceUI::State::Hiding) << "three seconds after the count";
}

TEST_F(CashUITest, ALaterCountDoesNotCancelAWaitingCountdown) {
    StartFrom(0);
    cash->Increase(5, true);
    // The first countdown has about 60 frames left here. The second increase starts its own only
    // after its half-second count, so the slide seen 62 frames later must come from the first.
    w.Step(30 + 120);  // the count, then two of the three seconds
    cash->Increase(5, true);
    w.Step(62);
    EXPECT_EQ(cash->GetState(), ResourceUI::State::Hiding)
        << "the first countdown ran out while the second one waits";
    EXPECT_EQ(cash->AmountShown(), 10);
}

TEST_F(CashUITest, IncreasingASlidingOutCounterBringsItBack) {
    StartFrom(0);
    cash->FitSize();
    cash->Show();
    cash->Hide(0);
    w.Step(5);
    ASSERT_EQ(cash->GetState(), ResourceUI::State::Hiding);
    cash->Increase(1, false);
    EXPECT_EQ(cash->GetState(), ResourceUI::State::Showing);
    // Four seconds, longer than the count of 0.5 s and a countdown of 3 s together, so a hide
    // would have been seen.
    w.Step(240);
    EXPECT_EQ(cash->GetState(), ResourceUI::State::Shown) << "no countdown without hideAfter";
}

TEST_F(CashUITest, WhileLockedItCountsButNeverSlidesOut) {
    StartFrom(0);
    ResourceUI::SetLocked(true);
    cash->Increase(7, true);
    // Five seconds: the count and its three-second countdown are long over, and the lock is what
    // keeps the counter in place.
    w.Step(300);
    EXPECT_EQ(cash->AmountShown(), 7);
    EXPECT_EQ(cash->GetState(), ResourceUI::State::Shown);
}

TEST_F(CashUITest, ACountShorterThanAFrameShowsTheTargetAtOnce) {
    std::string text = CounterText();
    // The first "0.5," in the text is the value of amountUpdateTime, which stands before
    // tweenTime; the 0.5 in the pivot is followed by a bracket and doesn't match.
    text.replace(text.find("0.5,"), 3, "0.001");
    // Points cash at the newly built counter, so that StartFrom sets up this one and not the
    // fixture's.
    cash = Build(text).GetTransform().Find("Counter")->Owner().GetComponent<CashUI>();
    StartFrom(3);
    cash->Increase(4, false);
    EXPECT_EQ(cash->AmountShown(), 7);
}

TEST_F(CashUITest, SumsStopAtTheLimitsAndCountsSpanTheWholeRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // The plain sum would not fit in 32 bits, so it must stop at the limit and not wrap round to
    // the other sign.
    EXPECT_EQ(CashUI::AddCash(kMax - 1, 5), kMax);
    EXPECT_EQ(CashUI::AddCash(kMin + 1, -5), kMin);
    EXPECT_EQ(CashUI::AddCash(-10, 3), -7);
    StartFrom(kMin);
    // The way from the smallest to the largest value is 4294967295, more than a 32-bit signed
    // number holds, so a count that took the difference in that type would go wrong.
    cash->UpdateMoneyUI(kMax, false);
    w.Step(15);
    EXPECT_GT(cash->AmountShown(), kMin);
    EXPECT_LT(cash->AmountShown(), kMax);
    w.Step(20);
    EXPECT_EQ(cash->AmountShown(), kMax);
}
