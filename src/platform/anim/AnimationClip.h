// An animation clip, a content file: keyframe tracks of local rotation and position on named
// descendants of the animated object, sampled linearly (positions) and spherically
// (rotations), looping or holding its last pose.
//   { "clip": "Walk", "loop": true, "length": 1,
//     "tracks": [ { "path": "Hips/UpperLegL",
//                   "rotation": [[0, 20, 0, 0], [0.5, -20, 0, 0]],    time, Euler angles
//                   "position": [[0, 0, 1, 0]] } ] }                   time, x, y, z
// Times are seconds from 0, not decreasing; "length" defaults to the last key's time.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

class AssetStore;

class AnimationClip {
public:
    template <class T>
    struct Key {
        float time;
        T value;
    };
    // Made when the clip loads, for the rotation keys k and k + 1: the second in the first one's
    // hemisphere and the angle between them, so that a sample only weighs and blends.
    struct Turn {
        Quat to;
        bool straight;  // nearly equal keys: blended straight
        double theta;
        double sine;
    };
    struct Track {
        std::string path;  // slash-separated names below the animated object
        std::vector<Key<Quat>> rotation;
        std::vector<Key<Vec3>> position;
        std::vector<Turn> turns;  // one for each pair of neighbouring rotation keys
    };

    // Reads <name>.json; throws ContentError naming the file and the field.
    static std::shared_ptr<const AnimationClip> LoadAsset(AssetStore& store,
                                                          const std::string& name);

    std::string name;
    bool loop = false;
    float length = 0;
    std::vector<Track> tracks;

    // The clip's time for a state that has played for stateTime seconds.
    float ClipTime(float stateTime) const;
    static std::optional<Quat> SampleRotation(const Track& track, float time);
    static std::optional<Vec3> SamplePosition(const Track& track, float time);
    // The same for a track that has rotation keys, or position keys; the values of
    // Quat::SlerpUnclamped and Vec3::LerpUnclamped between the keys around `time`.
    static Quat RotationAt(const Track& track, float time);
    static Vec3 PositionAt(const Track& track, float time);
};

}  // namespace platform
