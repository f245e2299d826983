// Reward icons in flight: their paths, their arrival callback (once, and not when stopped on
// the way), their scale, and their return to the pool for the next flight.
#include <gtest/gtest.h>

#include <string>

#include "support/ContentFixture.h"
#include "ui/FlyingResourceGenerator.h"

using namespace platform;

namespace {
// Setup must come first in each test, since it writes the icon, builds the canvas and fills the
// generator and both end points. After that a test sends icons and steps the world at 60 frames a
// second.
class FlyingResourceTest : public ::testing::Test, protected ContentFixture {
protected:
    // A canvas with a start and an end rectangle and a generator of icons of these values.
    void Setup(float radius, bool disperseAtStart, float finalScale) {
        // The icon's content is written before the canvas below, which names it as the asset
        // "ui/icon".
        Write("ui/icon", R"({ "name": "Icon", "components": [
            { "type": "RectTransform", "sizeDelta": [40, 40] },
            { "type": "FlyingResource", "rect": { "ref": "." }, "radius": )" +
                             std::to_string(radius) + R"(, "disperseAtStart": )" +
                             (disperseAtStart ? "true" : "false") + R"(, "finalScale": )" +
                             std::to_string(finalScale) + " } ] }");
        // Only the two rectangles for plain cash are set. The last test relies on the others being
        // absent.
        SceneObject& canvas = Build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ],
          "children": [
            { "name": "From", "components": [ { "type": "RectTransform", "anchoredPosition": [-300, -500] } ] },
            { "name": "To", "components": [ { "type": "RectTransform", "anchoredPosition": [400, 800] } ] },
            { "name": "Flying", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "FlyingResourceGenerator", "cash": { "asset": "ui/icon" },
                "cashBtnRect": { "ref": "../From" }, "cashUIRect": { "ref": "../To" } } ] } ] })");
        generator =
            canvas.GetTransform().Find("Flying")->Owner().GetComponent<FlyingResourceGenerator>();
        // World positions, to be comparable with At(), which reads the icon's world position as
        // well.
        p0 = canvas.GetTransform().Find("From")->Position();
        p1 = canvas.GetTransform().Find("To")->Position();
        w.Step();  // the frame's time is known from here on
    }
    FlyingResource* Send() {
        return generator->GenerateCash([this] { ++arrivals; });
    }
    static Vec3 At(const FlyingResource* icon) { return icon->GetTransform().Position(); }
    static float Scale(const FlyingResource* icon) { return icon->GetTransform().LocalScale().x; }
    // How far p lies along the way from a to b, and how far off that line.
    static std::pair<float, float> Along(Vec3 a, Vec3 b, Vec3 p) {
        // Projects p on the line from a to b, which must be different points. With a (0, 0), b
        // (10, 0) and p (5, 2), t is 50 / 100 = 0.5 and the distance off the line is 2.
        const Vec3 way = b - a;
        const float t = Vec3::Dot(p - a, way) / Vec3::Dot(way, way);
        return {t, (p - (a + way * t)).Length()};
    }
    // The cubic ease-out expected of a flight: fast at first, slow at the end. Halfway through the
    // time it gives 1 - 0.125 = 0.875 of the way.
    static float Easing(float x) { return 1 - (1 - x) * (1 - x) * (1 - x); }

    FlyingResourceGenerator* generator = nullptr;
    Vec3 p0, p1;
    int arrivals = 0;
};
}  // namespace

TEST_F(FlyingResourceTest, WithoutScatterAnIconFliesStraightForASecondThenCallsBackOnce) {
    Setup(0, false, 1);
    FlyingResource* icon = Send();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetTransform().Parent(), &generator->GetTransform());
    EXPECT_LT((At(icon) - p0).Length(), 1e-3) << "it leaves from the start rectangle";
    // Half of the one-second flight, so the icon should be 0.875 of the way along.
    w.Step(30);
    auto [t, off] = Along(p0, p1, At(icon));
    EXPECT_NEAR(t, Easing(0.5f), 1e-3) << "eased out";
    EXPECT_LT(off, 1e-2);
    // 58 of 60 frames are done. The easing leaves (2 / 60) cubed, about 0.00004 of the way, so the
    // icon is almost at the end although the callback is still due.
    w.Step(28);
    EXPECT_EQ(arrivals, 0);
    EXPECT_LT((At(icon) - p1).Length(), 1) << "just short of the end";
    // 62 frames in all. The checks keep two frames clear on either side of the full second, so
    // they don't depend on the exact frame of arrival.
    w.Step(4);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(icon->Owner().ActiveSelf()) << "back in the pool";
    EXPECT_EQ(icon->Status(), PoolObjectStatus::Inactive);
    // Another second in the pool must not bring a second callback.
    w.Step(60);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(FlyingResourceTest, ABurstWithoutScatterStandsAtTheStartForASecondThenFliesToTheEnd) {
    Setup(0, true, 1);
    FlyingResource* icon = Send();
    // With a radius of 0 the burst has nowhere to spread, so its whole second is spent on the
    // start point.
    w.Step(58);
    EXPECT_LT((At(icon) - p0).Length(), 1e-3);
    // 90 frames in all, half a second into the flight proper, which is why the icon must be past
    // the middle but not yet at the end.
    w.Step(32);
    auto [t, off] = Along(p0, p1, At(icon));
    EXPECT_GT(t, 0.5f);
    EXPECT_LT(t, 1);
    EXPECT_LT(off, 1e-2);
    // The burst and the flight take a second each, so arrival falls between frame 118 here and
    // frame 122 below.
    w.Step(28);
    EXPECT_EQ(arrivals, 0);
    w.Step(4);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(icon->Status(), PoolObjectStatus::Inactive);
}

TEST_F(FlyingResourceTest, IconsSentInOneFrameLandAtScatteredPointsAndEachCallsBackOnce) {
    Setup(30, false, 1);
    std::vector<FlyingResource*> icons;
    for (int i = 0; i < 5; ++i) icons.push_back(Send());
    // One frame before arrival the icons are practically at their own landing points but still
    // active, so their positions can be compared.
    w.Step(59);
    EXPECT_EQ(arrivals, 0);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // The scatter radius of 30, with half a unit for the bit of way still left and for
        // rounding.
        EXPECT_LE((At(icons[i]) - p1).Length(), 30.5f) << i;
        // An icon still in flight must not be handed out again, so five sends give five different
        // objects.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(icons[i], icons[j]);
        if (i > 0) {
            EXPECT_GT((At(icons[i]) - At(icons[0])).Length(), 1e-3) << i;
        }
    }
    w.Step(3);
    EXPECT_EQ(arrivals, 5);
    // The icons stay in the pool's list after landing, so the five remain there for later flights.
    EXPECT_EQ(generator->GetPool().poolDict.begin()->second.size(), 5u);
}

TEST_F(FlyingResourceTest, AFinalScaleShrinksTheIconOnTheWayAndAReusedIconStartsAtOne) {
    Setup(0, false, 0.5f);
    FlyingResource* icon = Send();
    EXPECT_FLOAT_EQ(Scale(icon), 1);
    w.Step(30);
    // The scale follows the same easing as the path: 1 - 0.5 * 0.875 = 0.5625 at half time.
    EXPECT_NEAR(Scale(icon), 1 - 0.5f * Easing(0.5f), 1e-3);
    w.Step(29);
    EXPECT_NEAR(Scale(icon), 0.5f, 1e-3);
    w.Step(3);
    ASSERT_EQ(arrivals, 1);
    // The icon came back at scale 0.5, so the new flight has to set it to 1 again, or a reused
    // icon would start out small.
    FlyingResource* again = Send();
    EXPECT_EQ(again, icon) << "the pool hands the free icon out again";
    EXPECT_FLOAT_EQ(Scale(again), 1);
}

TEST_F(FlyingResourceTest, AFinalScaleOfOneLeavesTheScaleAlone) {
    Setup(0, false, 1);
    FlyingResource* icon = Send();
    // A scale that no flight would set by itself: had the flight written even a constant 1, the 2
    // would be gone after 40 frames.
    icon->GetTransform().SetLocalScale({2, 2, 1});
    w.Step(40);
    EXPECT_FLOAT_EQ(Scale(icon), 2);
}

TEST_F(FlyingResourceTest, AnIconWithoutCallbackStillReturnsAndOneStoppedOnTheWayNeverCallsBack) {
    Setup(0, false, 1);
    FlyingResource* silent = generator->GenerateCash(nullptr);
    FlyingResource* stopped = Send();
    w.Step(30);
    // Switching the object off ends its flight. The 60 frames that follow reach well past the
    // moment it would have landed, so a late callback would be counted.
    stopped->Owner().SetActive(false);
    w.Step(60);
    EXPECT_EQ(silent->Status(), PoolObjectStatus::Inactive);
    EXPECT_EQ(arrivals, 0);
}

TEST_F(FlyingResourceTest, AFlightWithoutItsRectangleIsLoggedAndSendsNothing) {
    Setup(0, false, 1);
    LogCapture log;
    // Setup gives this kind of flight no rectangle. The refusal must come before an icon is taken
    // from the pool, which therefore stays empty.
    EXPECT_EQ(generator->GenerateCashX3([this] { ++arrivals; }), nullptr);
    EXPECT_TRUE(log.Contains("FlyingResourceGenerator"));
    EXPECT_TRUE(generator->GetPool().poolDict.empty());
}
