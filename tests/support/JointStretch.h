// How far a thrown ragdoll's bones come off their joints: each bone that hangs on a joint is
// measured from its parent's node against the same distance in the animated figure it was
// posed from, and the worst is kept.
#pragma once
#include <cmath>
#include <string>

#include "platform/core/SceneObject.h"

struct JointStretch {
    float worst = 0;  // metres
    std::string bone;

    // One look at the ragdoll against the figure (the two roots).
    void Measure(platform::SceneObject& ragdoll, platform::SceneObject& figure) {
        static const char* const kBones[][2] = {
            {"Hips/Spine/Chest", "Hips/Spine/Chest/UpperArmL"},
            {"Hips/Spine/Chest", "Hips/Spine/Chest/UpperArmR"},
            {"Hips/Spine/Chest/UpperArmL", "Hips/Spine/Chest/UpperArmL/LowerArmL"},
            {"Hips/Spine/Chest/UpperArmR", "Hips/Spine/Chest/UpperArmR/LowerArmR"},
            {"Hips", "Hips/UpperLegL"},
            {"Hips", "Hips/UpperLegR"},
            {"Hips/UpperLegL", "Hips/UpperLegL/LowerLegL"},
            {"Hips/UpperLegR", "Hips/UpperLegR/LowerLegR"},
            {"Hips/Spine/Chest", "Hips/Spine/Chest/Neck/Head"}};
        auto length = [](platform::SceneObject& root, const char* const(&b)[2]) {
            platform::Transform& t = root.GetTransform();
            return platform::Vec3::Distance(t.Find(b[0])->Position(), t.Find(b[1])->Position());
        };
        for (const auto& b : kBones)
            if (float d = std::abs(length(ragdoll, b) - length(figure, b)); d > worst) {
                worst = d;
                bone = b[1];
            }
    }
};
