// The toon light feeder and the physics controller.
#include <gtest/gtest.h>

#include "fx/Controller.h"
#include "fx/VertexColorToonLight.h"
#include "platform/input/Input.h"
#include "platform/math/MathAssertions.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/ContentFixture.h"

using namespace platform;

// Both renderers name the same material asset, so the test can tell a private copy from the shared
// one: the figure's drawn material must carry the tweak values and the neighbour's must not.
TEST(VertexColorToonLight, FeedsTheLightsScaledOffsetIntoItsOwnMaterialOnly) {
    ContentFixture content;
    content.Write("materials/toon", R"({"shader": "toon"})");
    // Lamp and figure differ only in height: (4, 2, -1) minus (4, 0, -1) is (0, 2, 0), so X and Z
    // must come out as 0.
    SceneObject& root = content.Build(R"({"name": "R", "children": [
      {"name": "Lamp", "position": [4, 2, -1]},
      {"name": "Figure", "position": [4, 0, -1], "components": [
        {"type": "MeshRenderer", "materials": [{"asset": "materials/toon"}]},
        {"type": "VertexColorToonLight", "lig": {"ref": "../Lamp"},
         "ren": {"ref": ".", "component": "MeshRenderer"}}]},
      {"name": "Neighbour", "components": [
        {"type": "MeshRenderer", "materials": [{"asset": "materials/toon"}]}]}]})");
    content.w.Step();
    auto* figure = root.GetTransform().Find("Figure")->Owner().GetComponent<MeshRenderer>();
    // This pointer is read again after the second step, so the feeder has to go on writing into
    // the same material rather than make a new one each frame.
    const Material* own = figure->DrawnMaterials().front();
    EXPECT_FLOAT_EQ(own->GetFloat("_LightTweakX"), 0);
    EXPECT_FLOAT_EQ(own->GetFloat("_LightTweakY"), 6);  // 2 above, times 3
    EXPECT_FLOAT_EQ(own->GetFloat("_LightTweakZ"), 0);
    auto* neighbour = root.GetTransform().Find("Neighbour")->Owner().GetComponent<MeshRenderer>();
    EXPECT_FALSE(neighbour->DrawnMaterials().front()->HasFloat("_LightTweakY"));

    // The offset is now (5, 0, -1) minus (4, 0, -1), which is (1, 0, 0) and gives 3 on X. Y has to
    // fall from 6 back to 0, so values are replaced and not added up.
    root.GetTransform().Find("Lamp")->SetPosition({5, 0, -1});  // follows the light every frame
    content.w.Step();
    EXPECT_FLOAT_EQ(own->GetFloat("_LightTweakX"), 3);
    EXPECT_FLOAT_EQ(own->GetFloat("_LightTweakY"), 0);
}

namespace {
class ControllerTest : public ::testing::Test {
protected:
    ContentFixture content;
    // Built from the world inside content, so content has to stay declared above it.
    PhysicsWorld physics{content.w.world};
    Controller* controller = nullptr;
    SceneObject* body = nullptr;

    ControllerTest() {
        // Hooks physics into the loop's fixed steps, so that content.w.Step moves bodies and
        // components together.
        content.w.loop.fixedStep.push_back([this](float dt) { physics.Step(dt); });
        SceneObject& root = content.Build(R"({"name": "R", "children": [
          {"name": "Eye", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
           "components": [{"type": "Camera"}]},
          {"name": "Mover", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true},
            {"type": "Controller"}]}]})");
        body = &root.GetTransform().Find("Mover")->Owner();
        controller = body->GetComponent<Controller>();
    }
    // Runs 50 frames of 0.02 s for each second, rounded to the nearest frame: 0.5 s gives 25.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 50 + 0.5f); ++i) {
            Input::BeginFrame();
            content.w.Step(1, 0.02f);
        }
    }
};
}  // namespace

TEST_F(ControllerTest, DiagonalInputMovesAtTheMoveSpeedNotFaster) {
    Input::PressKey(Key::Right);
    Input::PressKey(Key::Up);
    Vec3 start = body->GetTransform().Position();
    Seconds(1);
    Vec3 moved = body->GetTransform().Position() - start;
    EXPECT_NEAR(moved.Length(), 6, 0.25f);
    EXPECT_NEAR(moved.x, moved.z, 1e-3f);
    EXPECT_NEAR(moved.y, 0, 1e-3f);
}

TEST_F(ControllerTest, WithoutInputItStaysButTurnsToThePointer) {
    // The camera looks straight down from y = 10; the pointer at the right edge's middle lies
    // on the ground to +X.
    Input::MovePointer({720, 640});
    Vec3 start = body->GetTransform().Position();
    Seconds(0.5f);
    EXPECT_TRUE(Near(body->GetTransform().Position(), start, 1e-4f));
    EXPECT_TRUE(Near(controller->Velocity(), Vec3::Zero(), 0));
    Vec3 forward = body->GetTransform().Forward();
    // A forward x above 0.99 leaves the body at most about 8 degrees off +X.
    EXPECT_GT(forward.x, 0.99f) << forward.x << " " << forward.y << " " << forward.z;
}
