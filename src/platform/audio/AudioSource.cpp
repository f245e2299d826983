/*
 * Keeps each source's play state and clock itself and passes the audible part to the backend as a
 * voice. Play starts a voice and the clock, Update moves the clock, and either Stop or the clock
 * reaching the end finishes it. Muting goes through the same Play and Stop, with a waiting flag
 * that remembers what to start again.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>
#include <utility>

#include "platform/audio/Audio.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"
#include "platform/core/RunContext.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"

namespace platform {
namespace {
struct Mutes {
    bool sounds = false;
    bool music = false;
    bool& Of(AudioGroup group) { return group == AudioGroup::Music ? music : sounds; }
};
Mutes& TheMutes() { return RunContext::Get<Mutes>(); }
}  // namespace

void AudioSource::SetMuted(AudioGroup group, bool muted) {
    // The new value is stored even without an active world, and a later Play obeys it. Setting the
    // same value again touches no source.
    if (std::exchange(TheMutes().Of(group), muted) == muted) return;
    World* world = World::Active();
    if (!world) return;
    for (AudioSource* source : world->FindObjectsOfType<AudioSource>()) {
        if (source->group != group) continue;
        if (muted) {
            // Stop clears both flags, so playing_ is read before it and waiting_ is set after it.
            const bool wasPlaying = source->playing_;
            source->Stop();
            source->waiting_ = wasPlaying;
        } else if (std::exchange(source->waiting_, false) && source->loop_) {
            source->Play();
        }
    }
}

bool AudioSource::Muted(AudioGroup group) { return TheMutes().Of(group); }

void AudioSource::Bind(FieldBinder& b) {
    b.Field("clip", clip_);
    b.Field("playOnAwake", playOnAwake);
    b.Field("loop", loop_);
    b.Field("volume", volume);
    b.Field("pitch", pitch);
    std::string name = group == AudioGroup::Music ? "music" : "sounds";
    b.Field("group", name);
    if (name != "sounds" && name != "music")
        throw ContentError("", Name(), "AudioSource.group",
                           "expects sounds or music, got '" + name + "'");
    group = name == "music" ? AudioGroup::Music : AudioGroup::Sounds;
}

void AudioSource::Validate(const ContentCheck& check) const {
    check.InRange("volume", volume, 0, 1);
    check.InRange("pitch", pitch, 0.25f, 4);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Ends the old clip's voice before the clip is swapped; the new clip waits for a Play.
    Stop();
    clip_.asset = std::move(clip);
    clip_.name = clip_.asset ? clip_.asset->name : "";
}

void AudioSource::Play() {
    if (!clip_.asset) {
        Log::Warn("The sound source " + Name() + " has no clip to play");
        return;
    }
    if (Muted(group)) {
        waiting_ = true;  // heard when the group is, if it loops by then
        return;
    }
    AudioBackend& backend = Audio::Backend();
    // Only the voice is stopped, not the source, so a restart writes a "play" event to the trace
    // without a "stop" before it.
    if (playing_) backend.Stop(voice_);
    playing_ = true;
    time_ = 0;
    // Kept apart from pitch, so that changing pitch during the sound does not shift the clock away
    // from the voice already started.
    playedPitch_ = pitch > 0 ? pitch : 1;
    // The id may be -1 when the backend plays nothing; the source still counts as playing and its
    // clock runs.
    voice_ = backend.Start({clip_.asset, volume, playedPitch_, loop_});
    Trace::Emit("sound", {{"name", Name()}, {"op", "play"}});
}

void AudioSource::Stop() {
    // Comes before the early return, so stopping a source that only waits for its group cancels
    // the wait.
    waiting_ = false;
    if (!playing_) return;
    playing_ = false;
    time_ = 0;
    Audio::Backend().Stop(voice_);
    voice_ = -1;
    Trace::Emit("sound", {{"name", Name()}, {"op", "stop"}});
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (playing_) Audio::Backend().SetLoop(voice_, loop);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() { Advance(GetWorld().GetTime().unscaledDeltaTime); }

void AudioSource::Advance(float dt) {
    if (!playing_ || dt <= 0) return;
    // Real seconds for one pass: a 2 s clip at pitch 2 lasts 1 s.
    const float length = clip_.asset->Length() / playedPitch_;
    time_ += dt;
    if (time_ < length) return;
    if (!loop_ || length <= 0) {
        playing_ = false;  // the clip ran out: an end, not a stop
        time_ = 0;
        voice_ = -1;
        return;
    }
    // Keeps the overshoot, so loops do not drift: with a length of 1 s, 1.25 becomes 0.25. A long
    // frame may cover several passes.
    time_ = std::fmod(time_, length);
}

}  // namespace platform
