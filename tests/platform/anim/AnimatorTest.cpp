/*
 * Drives an Animator and an ArmRig through a small stepped world and checks the bone transforms
 * they leave behind. A playback test writes JSON clips into the fixture's content, builds an
 * object tree that refers to them, steps the world and reads the bones back. Make has to run
 * before the helpers that read the figure, because they go through the root pointer it sets. The
 * malformed clips need no figure: they are asked of the store directly and must fail with the file
 * and the field's path.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/ArmRig.h"
#include "platform/content/ContentError.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"

using namespace platform;

namespace {
// A figure with two bones and a walk that turns the leg from yaw 0 to 90 over one second and
// moves the hips from y 1 to y 2.
struct Figure : ContentFixture {
    // A key is the time in seconds followed by x, y and z, so [1, 0, 90, 0] means yaw 90 at one
    // second.
    Figure() {
        Write("anim/Walk", R"({ "clip": "Walk", "loop": true, "tracks": [
            { "path": "Hips/Leg", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]] },
            { "path": "Hips", "position": [[0, 0, 1, 0], [1, 0, 2, 0]] } ] })");
        // Without a "loop" key this clip ends at 0.5 s with the hips at y 0, the pose the ending
        // test expects to be held.
        Write("anim/Fall", R"({ "clip": "Fall", "tracks": [
            { "path": "Hips", "position": [[0, 0, 1, 0], [0.5, 0, 0, 0]] } ] })");
        // A single key makes a constant pose. Neither Walk nor Fall has a track for the arm, so
        // only the rig can turn it.
        Write("anim/Hold", R"({ "clip": "Hold", "tracks": [
            { "path": "Hips/Arm", "rotation": [[0, 90, 0, 0]] } ] })");
    }
    // The extra text is pasted after the Animator's closing brace, inside the components array, so
    // it must begin with a comma. "Idle" is declared as a state with no clip behind it.
    SceneObject& Make(const std::string& extra = "") {
        root = &Build(R"({ "name": "Man", "components": [ { "type": "Animator",
            "clips": [ { "asset": "anim/Walk" }, { "asset": "anim/Fall" } ],
            "states": ["Idle"], "defaultState": "Walk" })" +
                      extra + R"( ],
            "children": [ { "name": "Hips", "children": [ { "name": "Leg" }, { "name": "Arm" } ] } ] })");
        return *root;
    }
    Animator& Anim() { return *root->GetComponent<Animator>(); }
    Transform& Bone(const char* path) { return *root->GetTransform().Find(path); }
    float LegYaw() { return Bone("Hips/Leg").LocalEulerAngles().y; }
    float HipsY() { return Bone("Hips").LocalPosition().y; }
    // Rounds to whole steps of 0.05 s, as a float quotient can land just under the intended count
    // and a bare cast would then lose a step.
    void Seconds(float s) { w.Step(static_cast<int>(std::lround(s / 0.05f)), 0.05f); }
    SceneObject* root = nullptr;
};

struct Animation : Figure, ::testing::Test {};
}  // namespace

TEST_F(Animation, ClipsInterpolatePositionLinearlyAndRotationSpherically) {
    Make();
    Seconds(0.5f);
    EXPECT_NEAR(LegYaw(), 45, 1e-3f);
    EXPECT_NEAR(HipsY(), 1.5f, 1e-4f);
    // A turn about y leaves only w and y non-zero. Blending the components of yaw 0 and 90 halfway
    // gives about (0.854, 0.354), which points to the same angle but whose squares sum to 0.854,
    // so the yaw check alone would not tell the two apart.
    EXPECT_NEAR(Bone("Hips/Leg").LocalRotation().w * Bone("Hips/Leg").LocalRotation().w +
                    Bone("Hips/Leg").LocalRotation().y * Bone("Hips/Leg").LocalRotation().y,
                1, 1e-5f);  // unit length: a slerp, not a component blend
}

TEST_F(Animation, LoopingClipWrapsAndAnEndingOneHoldsItsLastPose) {
    Make();
    Seconds(1.25f);
    // 1.25 s wraps to 0.25 s, hence y 1.25; a clip that held its end would give 2.
    EXPECT_NEAR(HipsY(), 1.25f, 1e-3f);
    Anim().Play("Fall");
    Seconds(2);
    EXPECT_NEAR(HipsY(), 0, 1e-5f);
}

TEST_F(Animation, PlayStartsTheStateFromItsBeginning) {
    Make();
    Seconds(0.6f);
    Anim().Play("Walk");
    EXPECT_EQ(Anim().StateTime(), 0);
    Seconds(0.1f);
    // Counted from the restart, 0.1 s gives y 1.1; had Play left the running state alone, it would
    // be 1.7.
    EXPECT_NEAR(HipsY(), 1.1f, 1e-4f);
}

TEST_F(Animation, UnknownStateWarnsAndChangesNothing) {
    Make();
    Seconds(0.3f);
    LogCapture log;
    Anim().Play("Horror05");
    EXPECT_TRUE(log.Contains("has no state 'Horror05'"));
    EXPECT_EQ(Anim().CurrentState(), "Walk");
    EXPECT_NEAR(Anim().StateTime(), 0.3f, 1e-4f);
}

TEST_F(Animation, SpeedScalesPlaybackAndZeroFreezesThePose) {
    Make();
    Anim().SetSpeed(0.5f);
    Seconds(0.4f);
    // 0.4 s at half speed is 0.2 s of the clip, so y is 1.2.
    EXPECT_NEAR(HipsY(), 1.2f, 1e-4f);
    Anim().SetSpeed(0);
    Seconds(1);
    EXPECT_NEAR(HipsY(), 1.2f, 1e-4f);
}

TEST_F(Animation, StateWithoutClipHoldsThePose) {
    Make();
    Seconds(0.3f);
    Anim().Play("Idle");
    Seconds(0.5f);
    // The hips stay where the walk left them at 0.3 s; a walk still running would have reached
    // 1.8.
    EXPECT_NEAR(HipsY(), 1.3f, 1e-4f);
}

TEST_F(Animation, ArmRigBlendsTheHeldPoseByWeightOnBonesNoClipMoves) {
    Make(R"(, { "type": "ArmRig", "weight": 0.5, "pose": { "asset": "anim/Hold" } })");
    auto* rig = root->GetComponent<ArmRig>();
    Seconds(0.5f);
    EXPECT_NEAR(Bone("Hips/Arm").LocalEulerAngles().x, 45, 1e-3f);
    Seconds(0.5f);  // the blend does not creep towards the pose frame after frame
    // Blending from the previous frame's result would have gone on from 45 to 67.5 and beyond.
    EXPECT_NEAR(Bone("Hips/Arm").LocalEulerAngles().x, 45, 1e-3f);
    rig->weight = 1;
    Seconds(0.05f);
    EXPECT_NEAR(Bone("Hips/Arm").LocalEulerAngles().x, 90, 1e-2f);
    rig->weight = 0;
    Seconds(0.05f);
    EXPECT_NEAR(Bone("Hips/Arm").LocalEulerAngles().x, 0, 1e-3f);
}

TEST_F(Animation, ArmRigWeightBlendsOverAnAnimatedBone) {
    Write("anim/Straight", R"({ "clip": "Straight", "tracks": [
        { "path": "Hips/Leg", "rotation": [[0, 0, 0, 0]] } ] })");
    Make(R"(, { "type": "ArmRig", "weight": 0.5, "pose": { "asset": "anim/Straight" } })");
    Seconds(0.5f);  // the walk gives yaw 45, the held pose 0
    // Half of the animated 45 plus half of the held 0: the rig has to blend after the clip has
    // posed the bone in the same frame.
    EXPECT_NEAR(LegYaw(), 22.5f, 1e-3f);
}

namespace {
struct BadClip {
    const char* what;
    const char* text;
    // Compared for equality with the error's field, so it must be the full path with zero-based
    // indices.
    const char* field;
};
struct BadClips : ContentFixture, ::testing::TestWithParam<BadClip> {};
}  // namespace

TEST_P(BadClips, AreContentErrorsNamingFileAndField) {
    Write("anim/Bad", GetParam().text);
    try {
        store.Get<AnimationClip>("anim/Bad");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(e.File().find("anim/Bad.json"), std::string::npos) << e.what();
        EXPECT_EQ(e.Field(), GetParam().field) << e.what();
    }
}

// The field points at the offending entry: when times go back, that is the second key,
// position[1], not the one before it.
INSTANTIATE_TEST_SUITE_P(
    Animation, BadClips,
    ::testing::Values(
        BadClip{"no name", R"({ "clip": "", "tracks": [] })", "clip"},
        BadClip{"unknown key", R"({ "clip": "A", "tracks": [], "speed": 2 })", "speed"},
        BadClip{"key of three numbers",
                R"({ "clip": "A", "tracks": [ { "path": "Hips", "rotation": [[0, 1, 2]] } ] })",
                "tracks[0].rotation[0]"},
        BadClip{
            "times going back",
            R"({ "clip": "A", "tracks": [ { "path": "H", "position": [[1, 0, 0, 0], [0.5, 0, 0, 0]] } ] })",
            "tracks[0].position[1]"},
        BadClip{"track without keys", R"({ "clip": "A", "tracks": [ { "path": "H" } ] })",
                "tracks[0]"},
        BadClip{"track without path",
                R"({ "clip": "A", "tracks": [ { "position": [[0, 0, 0, 0]] } ] })",
                "tracks[0].path"},
        BadClip{
            "length before the last key",
            R"({ "clip": "A", "length": 0.5, "tracks": [ { "path": "H", "position": [[1, 0, 0, 0]] } ] })",
            "length"}),
    CaseName());

TEST_F(Animation, MissingClipAssetIsAContentErrorOfTheAnimatorField) {
    try {
        Build(
            R"({ "name": "Man", "components": [ { "type": "Animator", "clips": [ { "asset": "anim/Nope" } ] } ] })");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        // The error belongs to the reference in the Animator, not to the clip that could not be
        // found.
        EXPECT_EQ(e.Field(), "Animator.clips[0]") << e.what();
    }
}

TEST_F(Animation, ClipNamingAMissingBoneWarnsAndAnimatesTheRest) {
    Write("anim/Odd",
          R"({ "clip": "Odd", "tracks": [ { "path": "Tail", "position": [[0, 0, 0, 0]] },
        { "path": "Hips", "position": [[0, 0, 3, 0]] } ] })");
    // Capturing starts before Build, so the warning counts whether building or the first step logs
    // it.
    LogCapture log;
    SceneObject& man = Build(R"({ "name": "Man", "components": [ { "type": "Animator",
        "clips": [ { "asset": "anim/Odd" } ], "defaultState": "Odd" } ],
        "children": [ { "name": "Hips" } ] })");
    w.Step();
    EXPECT_TRUE(log.Contains("names no bone 'Tail'"));
    EXPECT_FLOAT_EQ(man.GetTransform().Find("Hips")->LocalPosition().y, 3);
}
