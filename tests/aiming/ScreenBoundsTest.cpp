// Where a box, a figure and an aim volume lie on a 720x1280 screen through a camera at the
// origin that looks along +Z with a vertical view of 90 degrees: at depth z the screen's half
// height spans z units, so a unit there is 640 / z pixels.
#include <gtest/gtest.h>

#include "aiming/ScreenBounds.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
class ScreenBoundsTest : public ::testing::Test {
protected:
    ScreenBoundsTest() {
        Screen::SetSize(720, 1280);
        cam = w.Create("Eye").AddComponent<Camera>();
        cam->fieldOfView = 90;
        cam->nearClipPlane = 1;
    }
    std::optional<ScreenRect> Box(Vec3 min, Vec3 max) {
        return ScreenBounds::OfBox(*cam, Mat4::Identity(), min, max);
    }
    TestWorld w;
    Camera* cam = nullptr;
};

struct BoxCase {
    const char* what;
    Vec3 min, max;
    std::optional<ScreenRect> expected;
};

class ProjectedBox : public ScreenBoundsTest, public ::testing::WithParamInterface<BoxCase> {};
}  // namespace

TEST_P(ProjectedBox, CoversWhatTheCameraSeesOfIt) {
    const BoxCase& c = GetParam();
    auto rect = Box(c.min, c.max);
    ASSERT_EQ(rect.has_value(), c.expected.has_value());
    if (!rect) return;
    EXPECT_NEAR(rect->min.x, c.expected->min.x, 0.01f);
    EXPECT_NEAR(rect->min.y, c.expected->min.y, 0.01f);
    EXPECT_NEAR(rect->max.x, c.expected->max.x, 0.01f);
    EXPECT_NEAR(rect->max.y, c.expected->max.y, 0.01f);
}

// Half the screen's height is 640 pixels and its width 720 / 1280 of that.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectedBox,
    ::testing::Values(
        // A flat unit square 10 units ahead: 64 pixels a side about the centre.
        BoxCase{"a square ahead",
                {-0.5f, -0.5f, 10},
                {0.5f, 0.5f, 10},
                ScreenRect{{328, 608}, {392, 672}}},
        // Its near face is the larger one on screen.
        BoxCase{
            "a deep box", {-0.5f, -0.5f, 5}, {0.5f, 0.5f, 10}, ScreenRect{{296, 576}, {424, 704}}},
        BoxCase{
            "a box up and to the right", {1, 2, 4}, {2, 3, 4}, ScreenRect{{520, 960}, {680, 1120}}},
        // From the near plane (1 unit) on: what is behind the camera does not count.
        BoxCase{"a box through the camera",
                {-0.1f, 0, -5},
                {0.1f, 0.1f, 2},
                ScreenRect{{296, 640}, {424, 704}}},
        BoxCase{"a box behind the camera", {-1, -1, -5}, {1, 1, -2}, std::nullopt},
        BoxCase{"a box nearer than the near plane", {-1, -1, 0.2f}, {1, 1, 0.5f}, std::nullopt}),
    CaseName());

TEST_F(ScreenBoundsTest, AFigureIsEveryMeshDrawnUnderIt) {
    SceneObject& figure = w.Create("Figure");
    figure.GetTransform().SetPosition({0, 0, 10});
    auto part = [&](const char* name, Vec3 at, const char* shape) {
        SceneObject& o = w.Create(name, &figure);
        o.GetTransform().SetLocalPosition(at);
        o.AddComponent<MeshFilter>()->primitive = shape;
        o.AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
        return &o;
    };
    part("Body", {0, 0, 0}, "box");
    SceneObject* head = part("Head", {0, 2, 0}, "box");
    // The unit boxes span y -0.5 to 2.5 at depths 9.5 to 10.5: the near faces bound it.
    auto both = ScreenBounds::OfFigure(*cam, figure);
    ASSERT_TRUE(both);
    EXPECT_NEAR(ScreenBounds::Height(*both), 3 * 640 / 9.5f, 0.01f);
    head->SetActive(false);
    auto body = ScreenBounds::OfFigure(*cam, figure);
    ASSERT_TRUE(body);
    EXPECT_NEAR(ScreenBounds::Height(*body), 640 / 9.5f, 0.01f) << "a hidden part is not seen";
    EXPECT_FALSE(ScreenBounds::OfFigure(*cam, *head)) << "nor is anything under it";
}

TEST_F(ScreenBoundsTest, AnAimVolumeIsTheAgentsEnabledCollidersOnItsOwnObject) {
    SceneObject& agentObject = w.Create("Agent");
    agentObject.GetTransform().SetPosition({0, 0, 10});
    auto* agent = agentObject.AddComponent<SpeedAgent>();
    auto* box = agentObject.AddComponent<BoxCollider>();
    box->size = {1, 2, 0};
    box->center = {0, 1, 0};
    auto* ball = agentObject.AddComponent<SphereCollider>();
    ball->radius = 0.5f;
    ball->center = {0, 3, 0};
    ball->SetEnabled(false);
    // A collider of a child is not the agent's.
    w.Create("Child", &agentObject).AddComponent<BoxCollider>()->size = {10, 10, 0};

    auto rect = ScreenBounds::OfAimVolume(*cam, *agent);
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->min.y, 640, 0.01f);
    EXPECT_NEAR(rect->max.y, 640 + 2 * 64, 0.01f);
    ball->SetEnabled(true);
    rect = ScreenBounds::OfAimVolume(*cam, *agent);
    ASSERT_TRUE(rect);
    EXPECT_NEAR(rect->max.y, 640 + 3.5f * 640 / 9.5f, 0.01f) << "the sphere's top, nearest side";
}

TEST(ScreenBoundsDistance, IsHowFarAPointLiesOutsideTheRectangle) {
    const ScreenRect r{{100, 200}, {300, 400}};
    EXPECT_EQ(ScreenBounds::Distance(r, {150, 250}), 0);
    EXPECT_EQ(ScreenBounds::Distance(r, {300, 400}), 0) << "the edge is inside";
    EXPECT_FLOAT_EQ(ScreenBounds::Distance(r, {50, 300}), 50);
    EXPECT_FLOAT_EQ(ScreenBounds::Distance(r, {330, 440}), 50) << "3-4-5 from the corner";
}
