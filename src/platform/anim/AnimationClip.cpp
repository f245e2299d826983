/*
 * Loads keyframe clips from JSON and samples their tracks at a given time. LoadAsset checks the
 * whole file through ClipReader, turns Euler keys into quaternions and works out in advance what
 * each pair of neighbouring rotation keys needs for blending. ClipTime maps a state's playing time
 * into the clip, and that time goes to the sampling methods, which share Sample to find the
 * surrounding keys. Sample relies on the key order that loading enforces.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/content/JsonFieldReader.h"
#include "platform/math/Mathf.h"

namespace platform {
namespace {
using nlohmann::json;

// Carries the file and asset names, so the helpers need only the field to throw a complete
// ContentError.
struct ClipReader {
    std::string file;
    std::string name;  // the clip's asset, named as the object of its errors

    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        throw ContentError(file, name, field, message);
    }

    void CheckKeys(const json& node, const std::string& field,
                   std::initializer_list<const char*> known) const {
        for (const auto& item : node.items()) {
            const std::string& key = item.key();
            // A misspelt optional key such as "lenght" is thus an error instead of silently
            // leaving the default in force.
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
                Fail(field.empty() ? key : field + "." + key, "unknown field");
        }
    }

    float Number(const json& value, const std::string& field) const {
        try {
            // The parser's exception knows nothing of the clip, so it is rethrown as a
            // ContentError with the field's name.
            return JsonFieldReader::ParseFloat(value);
        } catch (const std::invalid_argument& e) {
            Fail(field, e.what());
        }
    }

    // [[time, x, y, z], ...] with times from 0 that do not go back.
    std::vector<std::pair<float, Vec3>> Keys(const json& value, const std::string& field) const {
        if (!value.is_array() || value.empty())
            Fail(field, "expected a list of [time, x, y, z] keys");
        std::vector<std::pair<float, Vec3>> keys;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string at = field + "[" + std::to_string(i) + "]";
            const json& key = value[i];
            if (!key.is_array() || key.size() != 4) Fail(at, "expected [time, x, y, z]");
            float time = Number(key[0], at);
            // Equal times are allowed: two keys at 0.5 make the value jump there, since Sample
            // takes the later one from 0.5 on.
            if (time < 0 || (!keys.empty() && time < keys.back().first))
                Fail(at, "key times must start at 0 or later and not go back");
            keys.emplace_back(time,
                              Vec3{Number(key[1], at), Number(key[2], at), Number(key[3], at)});
        }
        return keys;
    }
};

// blend(k, t): the value between keys k and k + 1 at the fraction t; keys is not empty.
template <class T, class Blend>
T Sample(const std::vector<AnimationClip::Key<T>>& keys, float time, Blend blend) {
    // Finds the first key strictly later than time. With keys at 0, 0.5 and 1, a time of 0.75
    // gives next = 1 and prev = 0.5, hence blend(1, 0.5). Times before the first key get its
    // value, and times from the last key on hold the last value.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const auto& key) { return t < key.time; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const auto& prev = *std::prev(next);
    float span = next->time - prev.time;
    return blend(static_cast<std::size_t>(std::prev(next) - keys.begin()),
                 span > 0 ? (time - prev.time) / span : 1.0f);
}

// Quat::SlerpUnclamped's steps that depend on the keys alone.
AnimationClip::Turn TurnBetween(const Quat& a, const Quat& b) {
    // A quaternion and its negative are the same rotation; taking the one with a dot product of 0
    // or more makes the blend go the shorter way round.
    const Quat e = Quat::Dot(a, b) < 0 ? Quat{-b.x, -b.y, -b.z, -b.w} : b;
    // Rounding can lift the dot product of equal rotations just above 1, where acos gives NaN.
    const double d = std::min(1.0, double(Quat::Dot(a, e)));
    // Nearly equal keys have a sine close to zero, by which RotationAt would otherwise divide.
    if (d > Quat::kStraightSlerpDot) return {e, true, 0, 0};
    const double theta = std::acos(d);
    return {e, false, theta, std::sin(theta)};
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::LoadAsset(AssetStore& store,
                                                              const std::string& name) {
    ClipReader r{store.PathOf(name, ".json"), name};
    json raw = store.ReadJson(name);
    if (!raw.is_object()) r.Fail("", "a clip is a JSON object");
    r.CheckKeys(raw, "", {"clip", "loop", "length", "tracks"});
    auto clip = std::make_shared<AnimationClip>();
    if (!raw.contains("clip") || !raw["clip"].is_string() || raw["clip"].get<std::string>().empty())
        r.Fail("clip", "expected the clip's name");
    clip->name = raw["clip"].get<std::string>();
    if (raw.contains("loop")) {
        if (!raw["loop"].is_boolean()) r.Fail("loop", "expected true or false");
        clip->loop = raw["loop"].get<bool>();
    }
    if (!raw.contains("tracks") || !raw["tracks"].is_array()) r.Fail("tracks", "expected a list");
    float lastKey = 0;
    for (std::size_t i = 0; i < raw["tracks"].size(); ++i) {
        const json& node = raw["tracks"][i];
        const std::string field = "tracks[" + std::to_string(i) + "]";
        if (!node.is_object()) r.Fail(field, "expected an object");
        r.CheckKeys(node, field, {"path", "rotation", "position"});
        Track track;
        // The test with contains comes first because node is const, and the JSON library's const
        // operator[] requires the key to exist.
        if (!node.contains("path") || !node["path"].is_string())
            r.Fail(field + ".path", "expected the path of a bone");
        track.path = node["path"].get<std::string>();
        if (node.contains("rotation"))
            for (auto [time, euler] : r.Keys(node["rotation"], field + ".rotation"))
                track.rotation.push_back({time, Quat::Euler(euler)});
        // Starts at 1, so n keys give n - 1 turns and turns[k] belongs to keys k and k + 1, as
        // RotationAt expects. A single key gives none, and Sample then returns before blending.
        for (std::size_t k = 1; k < track.rotation.size(); ++k)
            track.turns.push_back(
                TurnBetween(track.rotation[k - 1].value, track.rotation[k].value));
        if (node.contains("position"))
            for (auto [time, position] : r.Keys(node["position"], field + ".position"))
                track.position.push_back({time, position});
        if (track.rotation.empty() && track.position.empty())
            r.Fail(field, "a track needs \"rotation\" or \"position\" keys");
        // Key times do not go back, so the last key of each list is its latest.
        if (!track.rotation.empty()) lastKey = std::max(lastKey, track.rotation.back().time);
        if (!track.position.empty()) lastKey = std::max(lastKey, track.position.back().time);
        clip->tracks.push_back(std::move(track));
    }
    clip->length = lastKey;
    if (raw.contains("length")) {
        // A length beyond the last key holds the final pose: with keys up to 0.5 and a length of
        // 1, the second half stands still before a loop starts over.
        clip->length = r.Number(raw["length"], "length");
        if (clip->length < lastKey) r.Fail("length", "is shorter than the clip's last key");
    }
    return clip;
}

float AnimationClip::ClipTime(float stateTime) const {
    // A clip whose keys are all at 0 has no length to repeat over; it is a single pose at time 0.
    if (length <= 0) return 0;
    // With a length of 1, a state time of 2.25 becomes 0.25 in a looping clip and 1 in one that
    // does not loop.
    return loop ? Mathf::Repeat(stateTime, length) : Mathf::Clamp(stateTime, 0, length);
}

std::optional<Quat> AnimationClip::SampleRotation(const Track& track, float time) {
    // An empty result means that the track has no rotation keys, as distinct from a key that holds
    // no turn.
    if (track.rotation.empty()) return std::nullopt;
    return RotationAt(track, time);
}

std::optional<Vec3> AnimationClip::SamplePosition(const Track& track, float time) {
    if (track.position.empty()) return std::nullopt;
    return PositionAt(track, time);
}

// The track must have a rotation key, since Sample reads the front or back of the list unchecked;
// SampleRotation is the form that tests for it.
Quat AnimationClip::RotationAt(const Track& track, float time) {
    return Sample(track.rotation, time, [&](std::size_t k, float t) {
        const Turn& turn = track.turns[k];
        const Quat& a = track.rotation[k].value;
        if (turn.straight) return Quat::Blend(a, turn.to, 1.0 - t, t);
        // The spherical weights: at t = 0 they are 1 and 0, so the pose meets each key exactly.
        // With theta at 90 degrees and t = 0.5, both are about 0.71.
        return Quat::Blend(a, turn.to, std::sin((1.0 - t) * turn.theta) / turn.sine,
                           std::sin(t * turn.theta) / turn.sine);
    });
}

Vec3 AnimationClip::PositionAt(const Track& track, float time) {
    return Sample(track.position, time, [&](std::size_t k, float t) {
        // Key k + 1 exists, because Sample blends only when a later key was found.
        return Vec3::LerpUnclamped(track.position[k].value, track.position[k + 1].value, t);
    });
}

}  // namespace platform
