/*
 * Moves a figure's bones by sampling one clip at a running state time. Awake and Play settle the
 * current state and bind its clip, which pairs each track with the bone found at its path. Update
 * then advances the time and writes the pose through those pairs, so paths are looked up only when
 * a clip is bound.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/io/Log.h"

namespace platform {

bool Animator::HasState(const std::string& state) const {
    return ClipOf(state) || std::find(states_.begin(), states_.end(), state) != states_.end();
}

const AnimationClip* Animator::ClipOf(const std::string& state) const {
    for (const auto& clip : clips_)
        if (clip && clip->name == state) return clip.Get();
    return nullptr;
}

void Animator::Play(const std::string& state) {
    if (!HasState(state)) {
        Log::Warn("Animator on '" + Name() + "' has no state '" + state + "'");
        return;
    }
    current_ = state;
    stateTime_ = 0;
    BindClip();
}

void Animator::Awake() {
    skeleton_ = std::make_unique<Skeleton>(GetTransform());
    if (current_.empty()) return;
    if (!HasState(current_))
        Log::Warn("Animator on '" + Name() + "' has no state '" + current_ + "'");
    else
        BindClip();
}

// The channels point at tracks inside the clip, so they are rebuilt whenever the clip changes. A
// state without a clip leaves them empty, and the bones stay where the last pose put them.
void Animator::BindClip() {
    clip_ = ClipOf(current_);
    channels_.clear();
    if (!clip_) return;
    for (const auto& track : clip_->tracks) {
        Transform* bone = GetTransform().Find(track.path);
        if (!bone) {
            Log::Warn("Animator on '" + Name() + "': clip '" + clip_->name + "' names no bone '" +
                      track.path + "'");
            continue;
        }
        channels_.push_back({&bone->Owner(), &track});
    }
}

void Animator::Update() {
    // With a speed of 2, a frame of 0.02 s adds 0.04 s.
    stateTime_ += GetWorld().GetTime().deltaTime * speed_;
    ApplyPose();
}

void Animator::ApplyPose() {
    if (!clip_) return;
    float time = clip_->ClipTime(stateTime_);
    for (const Channel& channel : channels_) {
        SceneObject* bone = channel.bone.Get();
        // A bone that is gone is skipped; the other channels still get their pose.
        if (!bone) continue;
        Transform& t = bone->GetTransform();
        const AnimationClip::Track& track = *channel.track;
        // A pose that holds still (a track of equal keys) is not written again: its transform
        // and its children keep their matrices.
        if (!track.rotation.empty()) {
            const Quat q = AnimationClip::RotationAt(track, time);
            if (!(q == t.LocalRotation())) t.SetLocalRotation(q);
        }
        if (!track.position.empty()) {
            const Vec3 p = AnimationClip::PositionAt(track, time);
            if (!(p == t.LocalPosition())) t.SetLocalPosition(p);
        }
    }
}

}  // namespace platform
