/*
 * Checks how a character's animated figure gives way to a physics twin of the same bones. One
 * group of tests runs on a tiny hand-built skeleton without joints, so each body's velocity can be
 * worked out exactly from force, step and mass. The other runs on the game's character, where only
 * the direction of the tumble and the joined bones are checked. Both follow one path: pose the
 * animated tree, switch, push, step the physics, then read the twin's transforms and bodies. The
 * switch has to come before the push, since forces given to the hidden twin are lost.
 */
#include <gtest/gtest.h>

#include "app/ComponentTypes.h"
#include "fx/RagdollHumanoid.h"
#include "platform/anim/Animator.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Prefab.h"
#include "platform/physics/PhysicsFixture.h"

using namespace platform;

namespace {
// Bones as (name, local position, children); the ragdoll twin has other local offsets and a
// small ball with a weightless body on every bone.
struct Bone {
    const char* name;
    Vec3 at;
    std::vector<Bone> children;
};

// Child order matters, as the twin is matched by index: under Hips, Spine is 0, Leg 1 and Hand 2.
// Unturned, Head stands at y 1.7, Spine at 1.3 and Leg at 0.5, so a centre line through Spine has
// bones on both sides.
const Bone kSkeleton{"Hips",
                     {0, 1, 0},
                     {{"Spine", {0, 0.3f, 0}, {{"Head", {0, 0.4f, 0}, {}}}},
                      {"Leg", {0.1f, -0.5f, 0}, {}},
                      {"Hand", {0.4f, 0.2f, 0}, {{"Finger", {0.1f, 0, 0}, {}}}}}};

// Kept apart from the gtest base so that a test can also build further scenes of its own as plain
// local objects.
struct RagdollScene : PhysicsFixture {
    // Builds the bone and its children depth first. The twin's offsets are 1.5 times as long (Hips
    // at y 1.5 against 1), so a switch that copied only rotations would fail the position checks.
    SceneObject& Grow(const Bone& bone, SceneObject& parent, bool twin) {
        SceneObject& o = w.Create(bone.name, &parent);
        o.GetTransform().SetLocalPosition(twin ? bone.at * 1.5f : bone.at);
        if (twin) {
            o.AddComponent<SphereCollider>()->radius = 0.02f;
            auto* body = o.AddComponent<Rigidbody>();
            // Without gravity or joints a bone's velocity comes from the pushes alone.
            body->useGravity = false;
            body->mass = 2;
        }
        for (const Bone& child : bone.children) Grow(child, o, twin);
        return o;
    }
    RagdollScene() {
        auto& character = w.Create("OldMan");
        anim = &w.Create("Anim", &character);
        ragdoll = &w.Create("Ragdoll", &character);
        // Hidden before its bones are grown, so no body takes part in the simulation until the
        // switch shows the twin.
        ragdoll->SetActive(false);
        Grow(kSkeleton, *anim, false);
        Grow(kSkeleton, *ragdoll, true);
        ragdollScript = character.AddComponent<RagdollHumanoid>();
        // Stands in for a loaded scene: hands the script its two references by field name. Any
        // reference not called animTransf receives the ragdoll, so a further reference field would
        // need its own case here.
        struct Setter : FieldBinder {
            SceneObject *a, *r;
            void RefField(const char* name, RefSlot& slot) override {
                slot.assign(std::string(name) == "animTransf" ? a : r);
            }
        } setter;
        setter.a = anim;
        setter.r = ragdoll;
        ragdollScript->Bind(setter);
        // The animated pose at the moment of the hit.
        Find(*anim, "Hips").SetLocalEulerAngles({10, 30, 0});
        Find(*anim, "Hips/Spine").SetLocalEulerAngles({20, 0, 5});
        Find(*anim, "Hips/Hand").SetLocalEulerAngles({0, 0, 70});
    }
    static Transform& Find(SceneObject& root, const char* path) {
        Transform* t = root.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
    Vec3 VelocityOf(const char* path) {
        return Find(*ragdoll, path).Owner().GetComponent<Rigidbody>()->Velocity();
    }
    // Compares world poses, so a wrong parent shows up in its children too. The animated tree can
    // still be read after the switch has hidden it.
    void ExpectSamePose(const char* path) {
        Transform& a = Find(*anim, path);
        Transform& r = Find(*ragdoll, path);
        EXPECT_NEAR(Vec3::Distance(a.Position(), r.Position()), 0, 1e-4f) << path;
        EXPECT_TRUE(Quat::ApproxEqual(a.Rotation(), r.Rotation(), 1e-4f)) << path;
    }

    SceneObject* anim = nullptr;
    SceneObject* ragdoll = nullptr;
    RagdollHumanoid* ragdollScript = nullptr;
};

struct Ragdolls : RagdollScene, ::testing::Test {};

const char* const kAllBones[] = {"Hips",     "Hips/Spine", "Hips/Spine/Head",
                                 "Hips/Leg", "Hips/Hand",  "Hips/Hand/Finger"};
}  // namespace

TEST_F(Ragdolls, SwitchTakesTheAnimatedPoseBoneByBoneAndShowsTheRagdoll) {
    ragdollScript->SwitchToRagdoll();
    for (const char* bone : kAllBones) ExpectSamePose(bone);
    EXPECT_FALSE(anim->ActiveInHierarchy());
    EXPECT_TRUE(ragdoll->ActiveInHierarchy());
    Steps();
    for (const char* bone : kAllBones) ExpectSamePose(bone);  // the bodies start from it
}

TEST_F(Ragdolls, MismatchedChildCountsSkipOnlyThatSubtreeWithOneMessage) {
    // The animated hand now has two children against the twin's one. The hand itself is still
    // posed; only what hangs below it is left alone.
    w.Create("Thumb", &Find(*anim, "Hips/Hand").Owner());
    Transform& finger = Find(*ragdoll, "Hips/Hand/Finger");
    Vec3 authored = finger.LocalPosition();
    LogCapture log;
    ragdollScript->SwitchToRagdoll();
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) {
                                return line.find(
                                           "field 'ragdollTransf' no longer has the shape "
                                           "of animTransf") != std::string::npos;
                            }),
              1);
    EXPECT_EQ(finger.LocalPosition(), authored) << "kept its own pose on the hand";
    for (const char* bone : {"Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/Leg", "Hips/Hand"})
        ExpectSamePose(bone);
    EXPECT_TRUE(ragdoll->ActiveInHierarchy());
}

TEST_F(Ragdolls, BonesAreMatchedByIndexNotByName) {
    // Swaps the two names by way of Hand2, so that no two siblings share a name while Find looks
    // them up by path.
    Find(*ragdoll, "Hips/Leg").Owner().SetName("Hand2");
    Find(*ragdoll, "Hips/Hand").Owner().SetName("Leg");
    Find(*ragdoll, "Hips/Hand2").Owner().SetName("Hand");
    LogCapture log;
    ragdollScript->SwitchToRagdoll();
    EXPECT_TRUE(log.lines.empty());
    // The twin's child 2 is now called Leg but must lie on the animated child 2, the Hand.
    EXPECT_NEAR(
        Vec3::Distance(Find(*ragdoll, "Hips/Leg").Position(), Find(*anim, "Hips/Hand").Position()),
        0, 1e-4f);
}

TEST_F(Ragdolls, ForcesBeforeTheSwitchPushNothing) {
    ragdollScript->AddForceToRagdoll({0, 1000, 0});
    ragdollScript->SwitchToRagdoll();
    Steps();
    for (const char* bone : kAllBones) EXPECT_EQ(VelocityOf(bone), Vec3::Zero()) << bone;
}

TEST_F(Ragdolls, TorqueXPushesAlongWorldZByHeightAndTorqueZAlongWorldX) {
    struct Case {
        void (RagdollHumanoid::*push)(Vec3, float, float);
        int axis;  // the world axis of the extra push
    };
    for (Case c : {Case{&RagdollHumanoid::AddForceWithTorqueX, 2},
                   Case{&RagdollHumanoid::AddForceWithTorqueZ, 0}}) {
        // A new scene for each axis, as the first push's velocity would otherwise add to the
        // second's.
        RagdollScene fresh;
        fresh.ragdollScript->SwitchToRagdoll();
        float centerY = fresh.Find(*fresh.ragdoll, "Hips/Spine").Position().y;
        (fresh.ragdollScript->*c.push)({0, 100, 0}, 50, centerY);
        fresh.Steps();
        for (const char* bone : kAllBones) {
            // Measured on the animated bones, which stay at the switch pose while the step moves
            // the twin.
            float height = fresh.Find(*fresh.anim, bone).Position().y - centerY;
            Vec3 v = fresh.VelocityOf(bone);
            Vec3 expected{0, 100, 0};
            expected[c.axis] = height * 50;
            // The upward 100 becomes 100 × 0.02 / 2 = 1 m/s on every bone; a bone 0.4 above the
            // centre line would also get 0.4 × 50 × 0.01 = 0.2 m/s along the axis.
            expected = expected * (0.02f / 2);  // × step ÷ mass
            EXPECT_NEAR(Vec3::Distance(v, expected), 0, 1e-4f) << bone << " axis " << c.axis;
        }
        // Above the centre line forward (or right), below it the other way.
        EXPECT_GT(fresh.VelocityOf("Hips/Spine/Head")[c.axis], 0);
        EXPECT_LT(fresh.VelocityOf("Hips/Leg")[c.axis], 0);
        EXPECT_NEAR(fresh.VelocityOf("Hips/Spine")[c.axis], 0, 1e-5f);
    }
}

TEST_F(Ragdolls, TorqueZeroIsThePlainForce) {
    ragdollScript->SwitchToRagdoll();
    // With no torque the centre height of 0.7 must make no difference.
    ragdollScript->AddForceWithTorqueX({3, 4, 5}, 0, 0.7f);
    Steps();
    for (const char* bone : kAllBones)
        EXPECT_NEAR(Vec3::Distance(VelocityOf(bone), Vec3{3, 4, 5} * 0.01f), 0, 1e-5f) << bone;
}

TEST_F(Ragdolls, SecondSwitchPutsTheRagdollBackAtTheFirstPose) {
    ragdollScript->SwitchToRagdoll();
    ragdollScript->AddForceToRagdoll({0, 500, 200});
    Steps(20);
    // One step of 500 on 2 kg gives 5 m/s, so 20 steps of 0.02 s lift the hips about 2 m, well
    // past the 1 m asked for.
    EXPECT_GT(Find(*ragdoll, "Hips").Position().y, Find(*anim, "Hips").Position().y + 1);
    ragdollScript->SwitchToRagdoll();
    for (const char* bone : kAllBones) ExpectSamePose(bone);
    Steps();  // the bodies were put there too, not only the transforms
    // Bodies left behind would pull the hips back some 2 m off. The 0.2 leaves room for one step
    // at the old speed, about 5.4 × 0.02 = 0.11 m.
    EXPECT_LT(Vec3::Distance(Find(*ragdoll, "Hips").Position(), Find(*anim, "Hips").Position()),
              0.2f);
}

namespace {
// The game's own figure: the animated humanoid and its ragdoll twin.
struct ContentRagdoll : PhysicsFixture, ::testing::Test {
    AssetStore store{SPEEDGAME_CONTENT_DIR};
    SceneObject* character = nullptr;

    ContentRagdoll() {
        RegisterComponentTypes();
        character = &store.Get<Prefab>("characters/character")->Instantiate(w.world);
    }
    SceneObject& Part(const char* path) { return character->GetTransform().Find(path)->Owner(); }
    Rigidbody& Body(const char* bone) {
        return *Part((std::string("Ragdoll/Hips/") + bone).c_str()).GetComponent<Rigidbody>();
    }
    // Walks both trees by index and compares everything below the two roots, not the roots
    // themselves. A differing child count ends only that branch. The count goes out by reference
    // because ASSERT_EQ needs a function returning void.
    static void ExpectSameTree(const Transform& a, const Transform& b, int& compared) {
        ASSERT_EQ(a.ChildCount(), b.ChildCount()) << a.Owner().Name();
        for (int i = 0; i < a.ChildCount(); ++i) {
            const Transform& x = a.GetChild(i);
            const Transform& y = b.GetChild(i);
            EXPECT_LT(Vec3::Distance(x.Position(), y.Position()), 1e-4f) << x.Owner().Name();
            EXPECT_TRUE(Quat::ApproxEqual(x.Rotation(), y.Rotation(), 1e-4f)) << x.Owner().Name();
            ++compared;
            ExpectSameTree(x, y, compared);
        }
    }
};
}  // namespace

TEST_F(ContentRagdoll, TakesTheWalkingPoseAndTumblesForwardWhenThrown) {
    auto* anim = Part("Figure").GetComponent<Animator>();
    anim->Play("Walk");
    w.Step(20, 0.02f);
    // Makes sure that 0.4 s of walking has bent the leg, or the comparison below could pass on a
    // rest pose.
    ASSERT_GT(std::abs(Part("Figure/Hips/UpperLegL").GetTransform().LocalEulerAngles().x), 1);
    auto* ragdoll = character->GetComponent<RagdollHumanoid>();
    ragdoll->SwitchToRagdoll();
    int compared = 0;
    ExpectSameTree(Part("Figure").GetTransform(), Part("Ragdoll").GetTransform(), compared);
    // Guards against a comparison that passes because it met hardly any bones.
    EXPECT_GE(compared, 30);

    float startY = Part("Ragdoll/Hips").GetTransform().Position().y;
    float centerY = Part("Ragdoll/Hips/Spine/Chest").GetTransform().Position().y;
    // Bones above the chest are pushed towards +Z and those below towards -Z, which turns the body
    // positively about X.
    ragdoll->AddForceWithTorqueX({0, 210, 0}, 90, centerY);
    Steps(3);
    EXPECT_GT(Body("Spine/Chest").AngularVelocity().x, 0.5f) << "the top goes forward";
    Steps(20);
    EXPECT_GT(Part("Ragdoll/Hips").GetTransform().Position().y, startY + 0.5f);
    // The bones stay joined.
    float neck =
        Vec3::Distance(Part("Ragdoll/Hips/Spine/Chest/Neck/Head").GetTransform().Position(),
                       Part("Ragdoll/Hips/Spine/Chest").GetTransform().Position());
    // Chest to head spans the neck between them, so joints that gave way would show as a longer
    // distance.
    EXPECT_NEAR(neck, 0.32f, 0.05f);
}

TEST_F(ContentRagdoll, TorqueZSpinsAboutWorldZ) {
    auto* ragdoll = character->GetComponent<RagdollHumanoid>();
    ragdoll->SwitchToRagdoll();
    float centerY = Part("Ragdoll/Hips").GetTransform().Position().y;
    ragdoll->AddForceWithTorqueZ({105, 210, 0}, 630, centerY);
    Steps(3);
    // Above the centre pushed right: the top turns towards +X, a negative turn about Z.
    EXPECT_LT(Body("Spine/Chest").AngularVelocity().z, -0.5f);
    // The centre line runs through the hips, so the torque adds nothing to them directly; the
    // plain sideways 105 carries them to the right.
    EXPECT_GT(Part("Ragdoll/Hips").GetComponent<Rigidbody>()->Velocity().x, 0);
}
