// The beam template of the game's content, made at the origin facing +Z in a world with physics.
#include <gtest/gtest.h>

#include "aiming/LaserBeam.h"
#include "app/ComponentTypes.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
class LaserBeamTest : public ::testing::Test {
protected:
    TestWorld w;
    // Declared after the test world because it is built on that world; members are destroyed in
    // reverse order, so the physics goes first.
    PhysicsWorld physics{w.world};
    AssetStore store{SPEEDGAME_CONTENT_DIR};
    LaserBeam* beam = nullptr;

    LaserBeamTest() {
        // The content names its components by type, so the types have to be registered before a
        // test loads a template.
        RegisterComponentTypes();
        // Ties physics to the loop's fixed steps, so stepping the test world advances both.
        w.loop.fixedStep.push_back([this](float dt) { physics.Step(dt); });
    }
    void Make(const char* beamTemplate = "player/beam_slow") {
        SceneObject& o =
            store.Get<Prefab>(beamTemplate)->Instantiate(w.world, {}, Quat::Identity());
        beam = o.GetComponent<LaserBeam>();
    }
    // A wall whose near face is `distance` ahead of the beam.
    SceneObject& Wall(float distance) {
        SceneObject& wall = w.Create("Wall");
        // The box is one unit deep and is placed by its centre, so the centre goes half a unit
        // beyond the near face: 10.5 for a wall at 10.
        wall.GetTransform().SetPosition({0, 0, distance + 0.5f});
        wall.AddComponent<BoxCollider>()->size = {4, 4, 1};
        return wall;
    }
    LineRenderer& Line() { return *beam->Laser.Get(); }
    // Reads the material the line is drawn with, which is not the shared asset; the first test
    // checks that the two stay apart.
    Vec2 Scale(const char* texture) { return Line().DrawnMaterial()->GetTextureScale(texture); }
    SceneObject& HitEffect() { return *beam->HitEffect.Get(); }
    bool AnyPlaying(const std::vector<LaserBeam::Effect>& effects) {
        for (const auto& e : effects)
            if (e->IsPlaying()) return true;
        return false;
    }
};
}  // namespace

// A frame applies the scales computed in the frame before and then measures the new length. At a
// length of 10 the main texture gets 0.5 x 10 = 5 and the noise 0.25 x 10 = 2.5, both visible one
// step later.
TEST_F(LaserBeamTest, TexturesStretchWithTheLengthFromTheFollowingFrameOn) {
    Make();
    ASSERT_FLOAT_EQ(beam->MainTextureLength, 0.5f);
    ASSERT_FLOAT_EQ(beam->NoiseTextureLength, 0.25f);
    Wall(10);
    w.Step();
    EXPECT_FLOAT_EQ(Scale("_MainTex").x, 1) << "the first frame applies the starting scales";
    EXPECT_NEAR(beam->Length.x, 5, 1e-4);
    w.Step();
    EXPECT_NEAR(Scale("_MainTex").x, 5, 1e-4);
    EXPECT_NEAR(Scale("_Noise").x, 2.5, 1e-4);
    EXPECT_FLOAT_EQ(Scale("_MainTex").y, 1);
    EXPECT_FLOAT_EQ(Scale("_Noise").y, 1);
    // Other users of this material would be stretched as well if the beam wrote its scales into
    // the asset.
    EXPECT_EQ(store.Get<Material>("materials/laser_slow")->GetTextureScale("_MainTex").x, 1)
        << "the shared material is left alone";
}

TEST_F(LaserBeamTest, AHitEndsTheLineThereWithTheHitEffectOffAlongTheNormal) {
    Make();
    Wall(10);
    EXPECT_FALSE(Line().Enabled()) << "the template holds the line off until its end is known";
    w.Step();
    EXPECT_TRUE(Line().Enabled());
    EXPECT_NEAR(Vec3::Distance(Line().GetPosition(0), {0, 0, 0}), 0, 1e-5);
    EXPECT_NEAR(Vec3::Distance(Line().GetPosition(1), {0, 0, 10}), 0, 1e-3);
    // The wall's near face looks back along -Z, so moving off along its normal means a smaller z
    // than the hit point.
    Vec3 expected{0, 0, 10 - beam->HitOffset};
    EXPECT_NEAR(Vec3::Distance(HitEffect().GetTransform().Position(), expected), 0, 1e-3);
    EXPECT_TRUE(HitEffect().GetTransform().Rotation() == Quat::Identity());
    EXPECT_TRUE(AnyPlaying(beam->Hit));
    EXPECT_EQ(beam->Effects.size(), 2u) << "the muzzle sparks and the hit sparks";
}

// The beam hits first, so that the hit particles are known to be playing and their stop means
// something.
TEST_F(LaserBeamTest, ABeamThatHitsNothingIsExactlyMaxLongWithTheHitParticlesStopped) {
    Make("player/beam_fast");
    SceneObject& wall = Wall(10);
    w.Step();
    ASSERT_TRUE(AnyPlaying(beam->Hit));
    w.world.Destroy(wall);
    w.Step(2);
    const float max = beam->MaxLength;
    ASSERT_GT(max, 0);
    EXPECT_FLOAT_EQ(Vec3::Distance(Line().GetPosition(0), Line().GetPosition(1)), max);
    // With no surface there is no normal to move off along, so the effect sits at the very end of
    // the line, without the hit offset.
    EXPECT_FLOAT_EQ(HitEffect().GetTransform().Position().z, max);
    EXPECT_FALSE(AnyPlaying(beam->Hit));
    EXPECT_TRUE(beam->Effects.front()->IsPlaying()) << "the muzzle sparks go on";
    // One more frame, because the scales follow the length by a frame.
    w.Step();
    EXPECT_FLOAT_EQ(Scale("_MainTex").x, beam->MainTextureLength * max);
}

TEST_F(LaserBeamTest, DisablePrepareSwitchesTheLineOffAndStopsUpdatingButNotTheScales) {
    Make();
    Wall(10);
    w.Step();
    // Makes sure there is a glow to check; with an empty list the loop below would pass without
    // testing anything.
    ASSERT_FALSE(beam->Owner().GetComponentsInChildren<MeshRenderer>(true).empty());
    beam->DisablePrepare();
    EXPECT_FALSE(Line().Enabled());
    EXPECT_FALSE(AnyPlaying(beam->Effects));
    for (auto* glow : beam->Owner().GetComponentsInChildren<MeshRenderer>(true))
        EXPECT_FALSE(glow->Enabled()) << "the glow on the agent goes out with the line";
    Vec3 end = Line().GetPosition(1);
    // From z 3 the wall at 10 is only 7 away, so a beam that still measured would move its main
    // scale to 0.5 x 7 = 3.5. The scale staying at 5 shows that measuring has stopped.
    beam->GetTransform().SetPosition({0, 0, 3});
    w.Step(3);
    EXPECT_FALSE(Line().Enabled()) << "a stopped beam never switches its line on again";
    EXPECT_TRUE(Line().GetPosition(1) == end);
    EXPECT_NEAR(Scale("_MainTex").x, 5, 1e-4) << "the last scales are still applied";
}

// The first frame would normally switch the line on, so the release has to prevent that as well as
// switch off a line already showing.
TEST_F(LaserBeamTest, ABeamReleasedBeforeItsFirstFrameNeverShowsItsLine) {
    Make();
    beam->DisablePrepare();
    w.Step(2);
    EXPECT_FALSE(Line().Enabled());
}
