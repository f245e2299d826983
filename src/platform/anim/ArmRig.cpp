/*
 * Blends bones from the pose they have after Update towards one sampled at time 0. Awake finds the
 * bones and samples the pose once; LateUpdate blends by weight and remembers, for each bone, what
 * it started from and what it wrote.
 */
#include "platform/anim/ArmRig.h"

#include "platform/io/Log.h"
#include "platform/math/Mathf.h"

namespace platform {

void ArmRig::Awake() { BindPose(); }

void ArmRig::BindPose() {
    bones_.clear();
    if (!pose) return;
    for (const auto& track : pose->tracks) {
        Transform* bone = GetTransform().Find(track.path);
        if (!bone) {
            Log::Warn("ArmRig on '" + Name() + "': pose '" + pose->name + "' names no bone '" +
                      track.path + "'");
            continue;
        }
        Held held{};
        held.bone = &bone->Owner();
        auto q = AnimationClip::SampleRotation(track, 0);
        auto p = AnimationClip::SamplePosition(track, 0);
        held.hasRotation = q.has_value();
        // The fallback values only fill the fields: LateUpdate checks the flags before using them.
        held.heldRotation = q.value_or(Quat::Identity());
        held.hasPosition = p.has_value();
        held.heldPosition = p.value_or(Vec3::Zero());
        bones_.push_back(held);
    }
}

void ArmRig::LateUpdate() {
    float w = Mathf::Clamp01(weight);
    for (Held& held : bones_) {
        SceneObject* bone = held.bone.Get();
        if (!bone) continue;
        Transform& t = bone->GetTransform();
        // A bone that still holds exactly what was written last time keeps its old base. Blending
        // from the written value instead would creep: at weight 0.5 towards 1, a position would go
        // 0.5, 0.75, 0.875 instead of staying at 0.5.
        bool untouched = held.written && t.LocalRotation() == held.writtenRotation &&
                         t.LocalPosition() == held.writtenPosition;
        if (!untouched) {
            held.baseRotation = t.LocalRotation();
            held.basePosition = t.LocalPosition();
        }
        if (held.hasRotation)
            t.SetLocalRotation(Quat::Slerp(held.baseRotation, held.heldRotation, w));
        if (held.hasPosition)
            t.SetLocalPosition(Vec3::Lerp(held.basePosition, held.heldPosition, w));
        // Read back from the transform, so the next comparison is with the value as the transform
        // reports it.
        held.writtenRotation = t.LocalRotation();
        held.writtenPosition = t.LocalPosition();
        held.written = true;
    }
}

}  // namespace platform
