// Plays named animation states of a figure at a playback speed (0 freezes the pose). A state
// is a clip (named by the clip's own name) or, listed in "states" alone, a state without
// motion that holds the current pose. Each Update writes the current clip's pose onto the
// bones it names, below this object.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Skeleton.h"

namespace platform {

class Animator : public Behaviour {
public:
    void Bind(FieldBinder& b) override {
        b.Field("states", states_);
        b.Field("clips", clips_);
        b.Field("defaultState", current_);
        b.Field("speed", speed_);
    }
    void Validate(const ContentCheck& check) const override {
        check.InRange("speed", speed_, 0, 100);
        check.Require(current_.empty() || HasState(current_), "defaultState",
                      "names no state of this animator");
    }
    // Starts the named state from its beginning; an unknown state logs a warning and changes
    // nothing.
    void Play(const std::string& state);
    bool HasState(const std::string& state) const;
    const std::string& CurrentState() const { return current_; }
    float StateTime() const { return stateTime_; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    void Awake() override;
    void Update() override;
    // The skeleton stops at once: a reader of it learns so before its memory goes.
    void OnDestroy() override {
        if (skeleton_) skeleton_->Break();
    }

    // This object's subtree as data, taken when it awoke: the renderer draws the figure from its
    // matrices (nullptr before).
    const Skeleton* Bones() const { return skeleton_.get(); }

private:
    struct Channel {
        Ref<SceneObject> bone;
        const AnimationClip::Track* track;
    };
    const AnimationClip* ClipOf(const std::string& state) const;
    void BindClip();
    void ApplyPose();

    std::vector<std::string> states_;
    std::vector<AssetRef<AnimationClip>> clips_;
    std::string current_;
    float speed_ = 1;
    float stateTime_ = 0;
    const AnimationClip* clip_ = nullptr;  // of the current state; owned by clips_
    std::vector<Channel> channels_;
    std::unique_ptr<Skeleton> skeleton_;
};

}  // namespace platform
