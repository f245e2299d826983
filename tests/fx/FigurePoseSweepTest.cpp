// The figure every character is built from, posed at every key of every clip and at the
// ragdoll's joint limits, drawn from the front, the side and above against a colour it never
// has: round each joint, where the two limbs meet, no pixel shows the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/ComponentTypes.h"
#include "platform/anim/AnimationClip.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/render/OffscreenGL.h"
#include "platform/render/Renderer.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
const Color kBackground{1, 0, 1, 1};
constexpr int kSize = 400;

// A joint, by its bone, and how far round its centre the figure promises to be solid; the bone
// it hangs from must be drawn all along too.
struct Joint {
    const char* bone;
    float radius;
};
const Joint kJoints[] = {
    {"Hips/Spine", 0.06f},
    {"Hips/Spine/Chest", 0.06f},
    {"Hips/Spine/Chest/Neck", 0.04f},
    {"Hips/Spine/Chest/Neck/Head", 0.04f},
    {"Hips/Spine/Chest/UpperArmL", 0.045f},
    {"Hips/Spine/Chest/UpperArmL/LowerArmL", 0.04f},
    {"Hips/Spine/Chest/UpperArmL/LowerArmL/HandL", 0.035f},
    {"Hips/Spine/Chest/UpperArmR", 0.045f},
    {"Hips/Spine/Chest/UpperArmR/LowerArmR", 0.04f},
    {"Hips/Spine/Chest/UpperArmR/LowerArmR/HandR", 0.035f},
    {"Hips/UpperLegL", 0.06f},
    {"Hips/UpperLegL/LowerLegL", 0.045f},
    {"Hips/UpperLegL/LowerLegL/FootL", 0.04f},
    {"Hips/UpperLegR", 0.06f},
    {"Hips/UpperLegR/LowerLegR", 0.045f},
    {"Hips/UpperLegR/LowerLegR/FootR", 0.04f},
};

// A pose: local rotations (Euler degrees) of some bones, the rest as the clip or the figure
// leaves them.
struct Pose {
    std::string name;
    std::vector<std::pair<std::string, Vec3>> turns;
};

// The ragdoll's limits, both ways, on every limb at once: the elbows and knees folded all the
// way, shoulders, hips, trunk and head swung as far as their cones let them.
std::vector<Pose> LimitPoses() {
    std::vector<Pose> poses;
    for (float sign : {-1.0f, 1.0f}) {
        Pose p{sign < 0 ? "ragdoll limits forward" : "ragdoll limits back", {}};
        for (const char* side : {"L", "R"}) {
            const std::string arm = std::string("Hips/Spine/Chest/UpperArm") + side;
            const std::string leg = std::string("Hips/UpperLeg") + side;
            p.turns.push_back({arm, {80 * sign, 0, 0}});
            p.turns.push_back({arm + "/LowerArm" + side, {-140, 0, 0}});
            p.turns.push_back({leg, {sign < 0 ? -70.0f : 35.0f, 0, 0}});
            p.turns.push_back({leg + "/LowerLeg" + side, {140, 0, 0}});
        }
        p.turns.push_back({"Hips/Spine/Chest", {30 * sign, 0, 0}});
        p.turns.push_back({"Hips/Spine/Chest/Neck/Head", {40 * sign, 0, 0}});
        poses.push_back(p);
    }
    Pose sideways{"ragdoll limits sideways", {}};
    for (const char* side : {"L", "R"}) {
        const float out = side[0] == 'L' ? -1.0f : 1.0f;
        sideways.turns.push_back(
            {std::string("Hips/Spine/Chest/UpperArm") + side, {0, 0, 80 * out}});
        sideways.turns.push_back({std::string("Hips/UpperLeg") + side, {0, 0, 35 * out}});
    }
    sideways.turns.push_back({"Hips/Spine/Chest", {0, 0, 30}});
    sideways.turns.push_back({"Hips/Spine/Chest/Neck/Head", {0, 0, -40}});
    poses.push_back(sideways);
    return poses;
}

class FigurePoseSweep : public OffscreenGL {
protected:
    TestWorld w;
    AssetStore store{SPEEDGAME_CONTENT_DIR};
    Renderer renderer;
    SceneObject* figure = nullptr;
    Camera* camera = nullptr;

    FigurePoseSweep() {
        RegisterComponentTypes();
        figure = &store.Get<Prefab>("characters/humanoid")->Instantiate(w.world);
        SceneObject& eye = w.Create("Eye");
        eye.SetTag("MainCamera");
        camera = eye.AddComponent<Camera>();
        camera->backgroundColor = camera->skyColor = kBackground;
        camera->fieldOfView = 40;
    }

    // Every clip of the game's content.
    std::vector<std::shared_ptr<const AnimationClip>> Clips() {
        std::vector<std::shared_ptr<const AnimationClip>> clips;
        for (const auto& file :
             std::filesystem::directory_iterator(std::string(SPEEDGAME_CONTENT_DIR) + "/anim"))
            clips.push_back(store.Get<AnimationClip>("anim/" + file.path().stem().string()));
        return clips;
    }

    // The pixels round each joint seen from three sides; the names of those that show the
    // background.
    std::vector<std::string> Gaps(const std::string& pose) {
        std::vector<std::string> gaps;
        Transform& eye = camera->GetTransform();
        const Vec3 centre = figure->GetTransform().Find("Hips")->Position();
        const struct {
            const char* name;
            Vec3 euler;
        } views[] = {{"front", {0, 180, 0}}, {"side", {0, -90, 0}}, {"above", {55, 150, 0}}};
        for (const auto& view : views) {
            eye.SetRotation(Quat::Euler(view.euler));
            eye.SetPosition(centre - eye.Forward() * 4.2f);
            Begin(kSize, kSize);
            renderer.Draw(w.world, kSize, kSize);
            End();
            for (const Joint& joint : kJoints) {
                const Transform* bone = figure->GetTransform().Find(joint.bone);
                const Vec3 at = bone->Position(), parent = bone->Parent()->Position();
                // Round the joint, then along the bone it hangs from.
                std::vector<Vec3> points;
                for (int k = 0; k < 8; ++k) {
                    const float a = 2 * Mathf::PI * float(k) / 8;
                    points.push_back(at + (eye.Right() * std::cos(a) + eye.Up() * std::sin(a)) *
                                              joint.radius);
                }
                for (float t : {0.0f, 0.25f, 0.5f, 0.75f})
                    points.push_back(Vec3::Lerp(at, parent, t));
                for (const Vec3& p : points) {
                    Vec3 s = camera->WorldToScreenPoint(p);
                    int x = int(s.x), y = int(s.y);
                    if (x < 0 || y < 0 || x >= kSize || y >= kSize ||
                        At(x, y).Near(kBackground, 8)) {
                        std::ostringstream out;
                        out << pose << ", " << view.name << ": " << joint.bone << " at (" << x
                            << ", " << y << ")";
                        gaps.push_back(out.str());
                        break;
                    }
                }
            }
        }
        return gaps;
    }

    void Turn(const std::string& bone, const Vec3& euler) {
        figure->GetTransform().Find(bone)->SetLocalRotation(Quat::Euler(euler));
    }
};

TEST_F(FigurePoseSweep, NoJointOpensInAnyKeyOfAnyClipOrAtTheRagdollsLimits) {
    // The rest pose, kept to start each clip from.
    std::vector<std::pair<Transform*, std::pair<Vec3, Quat>>> rest;
    for (const Joint& joint : kJoints) {
        Transform* t = figure->GetTransform().Find(joint.bone);
        rest.push_back({t, {t->LocalPosition(), t->LocalRotation()}});
    }
    Transform* hips = figure->GetTransform().Find("Hips");
    rest.push_back({hips, {hips->LocalPosition(), hips->LocalRotation()}});
    auto reset = [&] {
        for (auto& [t, pose] : rest) {
            t->SetLocalPosition(pose.first);
            t->SetLocalRotation(pose.second);
        }
    };

    std::vector<std::string> gaps;
    int poses = 0;
    for (const auto& clip : Clips()) {
        std::vector<float> keys;
        for (const auto& track : clip->tracks)
            for (const auto& key : track.rotation) keys.push_back(key.time);
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (float time : keys) {
            reset();
            for (const auto& track : clip->tracks) {
                Transform* bone = figure->GetTransform().Find(track.path);
                if (!bone) continue;  // a prop's track (the mattress, a gun)
                if (auto q = AnimationClip::SampleRotation(track, time)) bone->SetLocalRotation(*q);
                if (auto p = AnimationClip::SamplePosition(track, time)) bone->SetLocalPosition(*p);
            }
            std::ostringstream name;
            name << clip->name << " at " << time << " s";
            for (auto& gap : Gaps(name.str())) gaps.push_back(gap);
            ++poses;
        }
    }
    for (const Pose& pose : LimitPoses()) {
        reset();
        for (const auto& [bone, euler] : pose.turns) Turn(bone, euler);
        for (auto& gap : Gaps(pose.name)) gaps.push_back(gap);
        ++poses;
    }
    std::cout << poses << " poses, each from 3 sides, " << std::size(kJoints)
              << " joints each: " << gaps.size() << " show the background\n";
    EXPECT_GT(poses, 60) << "every key of every clip";
    std::string all;
    for (const auto& g : gaps) all += g + "\n";
    EXPECT_TRUE(gaps.empty()) << gaps.size() << " joints show the background:\n" << all;
}

// The check sees the background at a joint whose limbs were pulled apart.
TEST_F(FigurePoseSweep, TheCheckFindsTheBackgroundWhereALimbIsPulledAway) {
    EXPECT_TRUE(Gaps("rest").empty());
    Transform* forearm = figure->GetTransform().Find("Hips/Spine/Chest/UpperArmL/LowerArmL");
    forearm->SetLocalPosition(forearm->LocalPosition() + Vec3{-0.25f, 0, 0});
    const std::vector<std::string> gaps = Gaps("pulled");
    ASSERT_FALSE(gaps.empty());
    EXPECT_NE(gaps.front().find("LowerArmL"), std::string::npos) << gaps.front();
}
}  // namespace
