// Aim assist in the aiming fixture with the game's player (a 60-degree view on a 720x1280
// screen, an assist of 90 interface units = 60 pixels there): an agent whose aim volume comes
// within that many pixels of the centre counts as under the aim, however far away it stands;
// the centre ray still decides whatever it hits.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "support/AimingFixture.h"
#include "support/CaseName.h"

using namespace platform;

namespace {
constexpr float kReach = 60;  // pixels
// Pixels a unit spans at depth 1: half the screen's 1280 rows over tan 30 degrees.
const float kPixelsAtUnitDepth = 640 / std::tan(30 * 3.14159265f / 180);

class AimAssist : public ::testing::Test, protected AimingFixture {
protected:
    void SetUp() override {
        Game().SetGamePhase(GamePhase::SpeedManipulation);
        Eye().SetRotation(Quat::LookRotation({0, 0, 1}));
        // The fixture's own agents stand far off this view.
        ASSERT_EQ(Eye().Position().y, 1.6f);
    }
    Transform& Eye() { return ThePlayer().GetTransform(); }

    // A unit cube of an agent on the aim layer, `depth` ahead, whose edge nearest the centre of
    // the view on screen (its far side's) lies `pixels` right of it (left when negative).
    SpeedAgent& AgentBeside(const std::string& name, float depth, float pixels, int layer = 8) {
        SceneObject& o = w.world.CreateObject(name, &Find("World/Level"));
        const float edge = std::abs(pixels) * (depth + 0.5f) / kPixelsAtUnitDepth;
        o.GetTransform().SetPosition({std::copysign(edge + 0.5f, pixels), 1.6f, depth});
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>()->size = {1, 1, 1};
        return *o.AddComponent<SpeedAgent>();
    }
    std::string FocusName() {
        SpeedAgent* focus = ThePlayer().FocusAgent();
        return focus ? focus->Owner().Name() : "none";
    }
};

struct ReachCase {
    const char* what;
    float depth;
    float pixels;  // from the centre to the agent's edge
    bool focused;
};

class AssistReach : public AimAssist, public ::testing::WithParamInterface<ReachCase> {};
}  // namespace

TEST_P(AssistReach, CatchesAnAgentWithinItsPixelsOfTheCentreAtAnyDistance) {
    const ReachCase& c = GetParam();
    AgentBeside("Near", c.depth, c.pixels);
    Frame();
    EXPECT_EQ(FocusName(), c.focused ? "Near" : "none");
    EXPECT_EQ(Find("Canvas/Buttons").ActiveSelf(), c.focused) << "its buttons show with it";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssistReach,
    ::testing::Values(ReachCase{"close right", 8, 20, true},
                      ReachCase{"close left at the reach", 8, -kReach + 1, true},
                      ReachCase{"close beyond the reach", 8, kReach + 4, false},
                      ReachCase{"far right", 60, 20, true},
                      ReachCase{"far left at the reach", 60, -kReach + 1, true},
                      ReachCase{"far beyond the reach", 60, kReach + 4, false},
                      ReachCase{"beyond the hundred units of the ray", 110, 5, false}),
    CaseName());

TEST_F(AimAssist, TheNearestOnScreenWinsAndTheCentreRayDecidesWhatItHits) {
    AgentBeside("Right", 20, 40);
    SpeedAgent& left = AgentBeside("Left", 12, -25);
    Frame();
    EXPECT_EQ(FocusName(), "Left") << "25 pixels off beats 40, though farther in the world";
    left.Owner().SetActive(false);
    Frame();
    EXPECT_EQ(FocusName(), "Right") << "an agent out of play is not caught";
    // Straight ahead and far, hit by the ray: it wins over one nearer the centre's pixels.
    AgentBeside("Ahead", 90, -0.01f).GetTransform().SetPosition({0, 1.6f, 90});
    AgentBeside("Close", 10, 2);
    Frame();
    EXPECT_EQ(FocusName(), "Ahead");
}

TEST_F(AimAssist, CatchesOnlyAgentsOnTheAimLayer) {
    AgentBeside("Near", 10, 10, /*layer=*/0);
    Frame();
    EXPECT_EQ(FocusName(), "none");
}

TEST_F(AimAssist, ALetGoDragSettlesOntoTheCaughtAgent) {
    // The fixture's A, 10 units ahead and 3 left: its far right edge 30 pixels right of the
    // centre.
    const Vec3 a = Find("World/Level/A").GetTransform().Position();
    const float beside = 0.5f + 30 * (a.z + 0.5f) / kPixelsAtUnitDepth;
    Eye().SetRotation(Quat::LookRotation(a + Vec3{beside, 0, 0} - Eye().Position()));
    Frame();
    ASSERT_EQ(FocusName(), "A");
    ThePlayer().StopMoving();  // as the joystick's release does
    for (int i = 0; i < 30; ++i) Frame();
    const Vec3 to = (a - Eye().Position()).Normalized();
    EXPECT_GT(Vec3::Dot(to, Eye().Forward()), 0.99999f) << "the view comes to rest on A";
}
