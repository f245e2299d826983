// Holds bones in a pose (the first frame of a clip) over the animated one: weight 0 leaves the
// animation as it is, 1 holds the pose, values between blend the two. Applied after every
// animator's Update, on bones below this object.
#pragma once
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"

namespace platform {

class ArmRig : public Behaviour {
public:
    float weight = 1;  // 0 to 1
    AssetRef<AnimationClip> pose;

    void Bind(FieldBinder& b) override {
        b.Field("weight", weight);
        b.Field("pose", pose);
    }
    void Validate(const ContentCheck& check) const override {
        check.InRange("weight", weight, 0, 1);
    }
    void Awake() override;
    void LateUpdate() override;

private:
    struct Held {
        Ref<SceneObject> bone;
        Quat heldRotation;
        bool hasRotation;
        Vec3 heldPosition;
        bool hasPosition;
        // What the animation gave and what we wrote: a bone that no clip moves keeps our
        // blend, which must not be blended again.
        Quat baseRotation, writtenRotation;
        Vec3 basePosition, writtenPosition;
        bool written = false;
    };
    void BindPose();

    std::vector<Held> bones_;
};

}  // namespace platform
