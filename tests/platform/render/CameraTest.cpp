// The camera's conversions between the world, view points and screen pixels, in the
// left-handed world: a camera with yaw 0 looks along +Z and sees +X on its right.
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/math/MathAssertions.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
// The camera is owned by its scene object in w, so the raw pointer stays good for as long as the
// test's world does.
class CameraTest : public ::testing::Test {
protected:
    TestWorld w;
    Camera* camera = nullptr;
    CameraTest() {
        // The size is set through a static call and outlives a test, so it is set afresh here; the
        // pixel values in these tests rely on 720 by 1280.
        Screen::SetSize(720, 1280);
        SceneObject& o = w.Create("Eye");
        o.GetTransform().SetPosition({1, 10, -4});
        // With the position off the origin and both angles non-zero, a dropped translation or a
        // turn of the wrong sign cannot cancel out.
        o.GetTransform().SetEulerAngles({30, 20, 0});  // looking down and to the right
        camera = o.AddComponent<Camera>();
    }
};
}  // namespace

TEST_F(CameraTest, TheCentreRayRunsAlongTheForwardAxisFromTheNearPlane) {
    Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    Vec3 forward = camera->GetTransform().Forward();
    EXPECT_TRUE(Near(ray.direction, forward, 1e-5f));
    EXPECT_TRUE(Near(ray.origin,
                     camera->GetTransform().Position() + forward * camera->nearClipPlane, 1e-4f));
}

TEST_F(CameraTest, ScreenToWorldAndBackGiveTheSamePixelAndDistance) {
    // x and y are pixels and z is the distance ahead: two opposite corners, a point in between and
    // the exact centre, each at a different depth.
    for (Vec3 p : {Vec3{0, 0, 5}, Vec3{720, 1280, 2}, Vec3{100, 900, 30}, Vec3{360, 640, 10}}) {
        Vec3 world = camera->ScreenToWorldPoint(p);
        EXPECT_TRUE(Near(camera->WorldToScreenPoint(world), p, 1e-2f));
        // The ray through the pixel passes through the point.
        Ray ray = camera->ScreenPointToRay(p);
        // With a unit direction, the cross product's length is the distance from the point to the
        // ray's line, so the tolerance is in world units.
        EXPECT_NEAR(Vec3::Cross(ray.direction, world - ray.origin).Length(), 0, 1e-3f);
    }
}

TEST(CameraAxes, ThingsToTheRightAndAboveLandRightAndHighOnTheScreen) {
    TestWorld w;
    Screen::SetSize(720, 1280);
    auto* camera = w.Create("Eye").AddComponent<Camera>();
    // The camera keeps its default pose at the origin, so this point is 5 ahead and the screen's
    // centre is pixel (360, 640).
    Vec3 right = camera->WorldToScreenPoint({1, 0, 5});
    Vec3 up = camera->WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, 360);
    EXPECT_NEAR(right.y, 640, 1e-3f);
    EXPECT_GT(up.y, 640);
    EXPECT_NEAR(right.z, 5, 1e-5f);
}

TEST(CameraMain, TheTaggedCameraWinsOverOneMadeEarlier) {
    TestWorld w;
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* first = w.Create("Menu").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    SceneObject& player = w.Create("Player");
    player.SetTag("MainCamera");
    auto* tagged = player.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), tagged);
    player.SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
}

// Main is asked after each change, so an answer remembered from an earlier call would show up as
// stale.
TEST(CameraMain, FollowsCamerasDisabledDestroyedAndRetaggedBetweenCalls) {
    TestWorld w;
    auto* first = w.Create("Menu").AddComponent<Camera>();
    SceneObject& player = w.Create("Player");
    auto* second = player.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    player.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), second);
    // The tag stays on the object, but a disabled camera is passed over in favour of the untagged
    // one.
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    second->SetEnabled(true);
    w.world.DestroyImmediate(*second);
    EXPECT_EQ(Camera::Main(), first);
    // Destroy takes effect only at the end of the frame, hence the EndOfFrame before the next
    // check; DestroyImmediate above needs none.
    w.world.Destroy(first->Owner());
    w.world.EndOfFrame();
    EXPECT_EQ(Camera::Main(), nullptr);
    // A camera built inactive and then woken counts as soon as its object is active.
    SceneObject& late = w.Create("Late");
    late.SetActive(false);
    auto* third = late.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    late.SetActive(true);
    EXPECT_EQ(Camera::Main(), third);
}

TEST(CameraOnATallScreen, KeepsTheWidthItHasAtTheShapeItNames) {
    TestWorld w;
    auto* camera = w.Create("Eye").AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->keepWidthBelowAspect = 9.0f / 16;
    // What lies at the right edge of a 9:16 screen 10 units ahead.
    Screen::SetSize(720, 1280);
    // At exactly 9:16 the angle is still 60, so x here is 10 * tan(30) * 0.5625, about 3.25 units
    // to the right.
    const Vec3 edge = camera->ViewportToWorldPoint({1, 0.5f, 10});
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(), 60);
    // Both sizes have the aspect 0.45, so the view's half height must grow by 0.5625 / 0.45 =
    // 1.25, which makes the angle about 71.6 degrees whatever the pixel count.
    for (auto [width, height] : {std::pair{1080, 2400}, {360, 800}}) {
        Screen::SetSize(width, height);
        EXPECT_NEAR(camera->WorldToViewportPoint(edge).x, 1, 1e-4f) << width << "x" << height;
        EXPECT_GT(camera->VerticalFieldOfView(), 60) << "taller, it sees more above and below";
    }
    // Wider than that shape, the view keeps its height.
    Screen::SetSize(1280, 720);
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(), 60);
    camera->keepWidthBelowAspect = 0;
    Screen::SetSize(1080, 2400);
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(), 60) << "0 keeps the height on every screen";
}
