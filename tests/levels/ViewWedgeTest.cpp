// The vision wedge both vision components draw: its ray count, its fan, the refined edges of
// what cuts it short, the angle test of their scans and the check of its content values.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "levels/redlight/ViewWedge.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"

using namespace platform;
using LevelSetupSquidGame::ViewCastInfo;
using LevelSetupSquidGame::ViewWedge;

namespace {
// Tests the wedge by calling its pieces directly: step count, fan, edge search, single rays and
// angle test, on a small physics world with an eye at its centre. Draw gets its rays through a
// callback, so a test can pass real physics rays or made-up answers. The last part goes through
// content loading instead and checks that both vision components refuse the same bad values.
struct Wedge : PhysicsFixture, ::testing::Test {
    ViewWedge wedge;
    SceneObject& eye = w.Create("Eye");
    Mesh mesh;

    // The callback reads the eye's position at each call, so the eye may be moved after it is
    // made, but it holds the fixture's address and must not outlive the test.
    ViewWedge::Cast Rays(float reach, int mask = Physics::AllLayers) {
        return [this, reach, mask](float angle) {
            return ViewWedge::Ray(eye.GetTransform().Position(), angle, reach, mask);
        };
    }
};
}  // namespace

TEST_F(Wedge, RayCountRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float viewAngle, meshResolution;
        int steps;
    };
    // The products are 10.5, 11.5, 60, 2.6 and 0.4. The two halves go to the even neighbours 10
    // and 12, where rounding halves up would give 11 and 12; the last case shows that the count
    // may be 0.
    for (Case c : {Case{21, 0.5f, 10}, Case{23, 0.5f, 12}, Case{60, 1, 60}, Case{10, 0.26f, 3},
                   Case{1, 0.4f, 0}}) {
        wedge.viewAngle = c.viewAngle;
        wedge.meshResolution = c.meshResolution;
        EXPECT_EQ(wedge.StepCount(), c.steps) << c.viewAngle << " x " << c.meshResolution;
    }
}

TEST_F(Wedge, WithNothingInReachTheFanIsThePlainSector) {
    wedge.viewAngle = 21;
    wedge.meshResolution = 0.5f;  // 10.5 rounds to 10 steps: 11 rim points
    eye.GetTransform().SetPosition({2, 0, 3});
    eye.GetTransform().SetEulerAngles({0, 90, 0});
    wedge.Draw(mesh, eye.GetTransform(), Rays(5));
    // Ten steps have eleven ends; the eye's own vertex makes twelve, and the ten triangles between
    // neighbouring rim points give 30 indices.
    ASSERT_EQ(wedge.ViewPoints().size(), 11u);
    ASSERT_EQ(mesh.vertices.size(), 12u);
    EXPECT_EQ(mesh.triangles.size(), 30u);
    EXPECT_EQ(mesh.vertices[0], Vec3{});
    for (std::size_t k = 1; k < mesh.vertices.size(); ++k) {
        // Rim vertices are pushed out along local z by maskCutawayDst, while the eye's vertex is
        // not, so the shift is taken off before measuring.
        Vec3 v = mesh.vertices[k] - Vec3{0, 0, wedge.maskCutawayDst};
        EXPECT_NEAR(v.Length(), 5, 1e-4f) << "rim vertex " << k << " at full reach";
    }
    // The first rim point lies at yaw 90 - 10.5: local, that is 10.5 degrees to the left.
    Vec3 first = mesh.vertices[1] - Vec3{0, 0, wedge.maskCutawayDst};
    // Vertices are in the eye's own space, so its place and its yaw of 90 drop out, leaving x at
    // -5 sin 10.5, about -0.91.
    EXPECT_NEAR(first.x, -5 * std::sin(10.5f * Mathf::Deg2Rad), 1e-4f);
    EXPECT_EQ((std::vector<std::uint32_t>{mesh.triangles.begin(), mesh.triangles.begin() + 6}),
              (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_GT(mesh.normals.at(1).y, 0.99f) << "the fan faces up";

    wedge.viewAngle = 23;  // 11.5 rounds to 12 steps
    // Drawn again with the same wedge and mesh: the points must be replaced, as adding to the old
    // 11 would give 24.
    wedge.Draw(mesh, eye.GetTransform(), Rays(5));
    EXPECT_EQ(wedge.ViewPoints().size(), 13u);
}

TEST_F(Wedge, ABoxInTheSectorCutsItShortWithRefinedEdges) {
    wedge.viewAngle = 60;
    wedge.meshResolution = 0.2f;  // 12 rays, 5 degrees apart
    wedge.edgeResolveIterations = 6;
    auto& box = Make("Box", {0, 0, 6});
    Box(box, {2, 2, 1});
    box.SetActive(true);
    wedge.Draw(mesh, eye.GetTransform(), Rays(10));
    const auto& points = wedge.ViewPoints();
    // 13 rays plus two refined points at each side of the box.
    ASSERT_EQ(points.size(), 17u);
    // The box's front is at z 5.5, and a free ray ends no nearer than 10 cos 30 = 8.66, so z below
    // 6 picks out points on the box. Its corners lie at about 10.3 degrees, which lets the rays at
    // -10, -5, 0, 5 and 10 hit.
    int near = 0;
    for (const Vec3& p : points) near += p.z < 6 ? 1 : 0;
    EXPECT_EQ(near, 5 + 2) << "the rays on the box, and the near-side points of its two edges";
    // Each edge is found within 5 / 2^6 degrees of the box's corner.
    float cornerYaw = std::atan2(1.0f, 5.5f) * Mathf::Rad2Deg;
    // Only the right-hand corner is looked for. The search's 5 / 64 = 0.08 degrees fits the bound
    // of 0.1, while the plain ray at 10 degrees is 0.3 off and cannot pass for a refined point.
    bool refined = false;
    for (const Vec3& p : points)
        if (p.z > 5.4f && p.z < 5.6f)
            refined |= std::fabs(std::atan2(p.x, p.z) * Mathf::Rad2Deg - cornerYaw) < 0.1f;
    EXPECT_TRUE(refined);
}

TEST_F(Wedge, RaysStopOnlyOnTheirLayers) {
    auto& box = Make("Box", {0, 0, 4});
    box.SetLayer(3);
    Box(box, {2, 2, 1});
    box.SetActive(true);
    Vec3 origin = eye.GetTransform().Position();
    ViewCastInfo blocked = ViewWedge::Ray(origin, 0, 10, 1 << 3);
    EXPECT_TRUE(blocked.hit);
    EXPECT_NEAR(blocked.dst, 3.5f, 1e-3f);
    ViewCastInfo free = ViewWedge::Ray(origin, 0, 10, 1 << 4);
    EXPECT_FALSE(free.hit);
    // A miss still carries a distance and a point, both at full reach.
    EXPECT_EQ(free.dst, 10);
    EXPECT_NEAR(free.point.z, 10, 1e-4f);
    ViewCastInfo none = ViewWedge::Ray(origin, 90, 0, 1 << 3);
    EXPECT_FALSE(none.hit) << "no reach: the ray stays at its origin";
    EXPECT_EQ(none.point, origin);
}

TEST_F(Wedge, AnEdgeSearchThatNeverMovesASideReportsZeroThere) {
    wedge.edgeResolveIterations = 3;
    ViewCastInfo a{false, {0, 0, 10}, 10, 0}, b{true, {1, 0, 1}, 1, 10};
    // Each probe answers as b does, at the same distance, so only b's side moves in, from 10 to 5,
    // 2.5 and 1.25 degrees. Side A then reports zero, not a's own point.
    auto allHit = [](float angle) { return ViewCastInfo{true, {1, 0, 1}, 1, angle}; };
    auto edge = wedge.FindEdge(a, b, allHit);
    EXPECT_EQ(edge.pointA, Vec3{}) << "no step landed on the near side";
    EXPECT_EQ(edge.pointB, (Vec3{1, 0, 1}));
}

TEST_F(Wedge, InsideIsStrictlyWithinHalfTheAngleInThreeDimensions) {
    Vec3 o{0, 0, 0}, f{0, 0, 1};
    EXPECT_TRUE(ViewWedge::Inside(o, f, {0, 0, 50}, 60));
    EXPECT_FALSE(ViewWedge::Inside(o, f, {1, 0, 1}, 90)) << "exactly half the angle is outside";
    EXPECT_TRUE(ViewWedge::Inside(o, f, {1, 0, 1}, 90.01f));
    // The angle is taken in space, so height counts: 45 degrees is over the limit of 30, while the
    // same drop at three times the distance is 18.4 and inside.
    EXPECT_FALSE(ViewWedge::Inside(o, f, {0, -10, 10}, 60)) << "45 degrees below";
    EXPECT_TRUE(ViewWedge::Inside(o, f, {0, -10, 30}, 60)) << "far away, whatever stands between";
}

namespace {
// The bad JSON fields of one case, and the bare name of the field to blame; the test puts the
// component's type in front.
struct BadWedge {
    const char* what;
    const char* fields;
    const char* field;
};
class WedgeContent : public ::testing::TestWithParam<std::tuple<const char*, BadWedge>>,
                     protected ContentFixture {};
}  // namespace

TEST_P(WedgeContent, EitherVisionComponentRefusesItAtLoadNamingTheField) {
    const auto& [type, bad] = GetParam();
    const auto e = Refusal(OneComponent(type, bad.fields));
    ASSERT_TRUE(e) << "loaded";
    EXPECT_EQ(e->ObjectPath(), "Street/Thing") << e->what();
    EXPECT_EQ(e->Field(), std::string(type) + "." + bad.field) << e->what();
}

// Two components by six faults make twelve cases. In the fourth, 360 x 20 asks for 7200 steps, and
// the error must name meshResolution, not the angle.
INSTANTIATE_TEST_SUITE_P(
    Values, WedgeContent,
    ::testing::Combine(
        ::testing::Values("ArcFOV", "FieldOfView"),
        ::testing::Values(BadWedge{"negative reach", R"("viewRadius": -1)", "viewRadius"},
                          BadWedge{"wider than a turn", R"("viewAngle": 400)", "viewAngle"},
                          BadWedge{"no rays a degree", R"("meshResolution": 0)", "meshResolution"},
                          BadWedge{"too many rays", R"("viewAngle": 360, "meshResolution": 20)",
                                   "meshResolution"},
                          BadWedge{"endless edge search", R"("edgeResolveIterations": 33)",
                                   "edgeResolveIterations"},
                          BadWedge{"negative edge distance", R"("edgeDstThreshold": -1)",
                                   "edgeDstThreshold"})),
    [](const auto& p) {
        // The component's type is part of the name because each fault occurs once for either
        // component, and test names within a suite must be unique.
        return CaseName::Of(std::string(std::get<0>(p.param)) + " " + std::get<1>(p.param).what);
    });
