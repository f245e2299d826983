// A playable sound on a scene object: one clip, a loop flag, play and stop. Its state and
// position in the clip advance with the game's unscaled time, whichever backend makes it heard;
// a looping source starts its clip again at the end (the mixer loops it without a gap). Play and
// Stop write the trace's "sound" event with the object's name. Deactivating the object stops it.
// A source belongs to the sounds or to the music; a muted group plays nothing (no voice, no
// trace event), and a looping source asked to play while its group is muted starts when the
// group is heard again.
#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"

namespace platform {

enum class AudioGroup { Sounds, Music };

class AudioSource : public Behaviour {
public:
    bool playOnAwake = false;
    float volume = 1;
    // Read at each Play: 2 plays the clip an octave up in half its time.
    float pitch = 1;
    AudioGroup group = AudioGroup::Sounds;  // content: "sounds" or "music"

    // Mutes or unmutes a group for the run: its playing sources stop, and the looping ones
    // that were playing (or asked to since) start again when it is unmuted.
    static void SetMuted(AudioGroup group, bool muted);
    static bool Muted(AudioGroup group);

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Starts the clip from its beginning (again, if it plays: the sound heard so far fades out
    // under the new start).
    void Play();
    // Fades the sound out; does nothing when it does not play.
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool Loop() const { return loop_; }
    // Takes effect at the end of the clip: looping then starts it again, not looping lets it end.
    void SetLoop(bool loop);
    // Seconds into the clip as it plays (at its pitch).
    float Time() const { return time_; }
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_.asset; }
    void SetClip(std::shared_ptr<const AudioClip> clip);

    // Moves the source on by dt seconds (Update does it with the frame's unscaled time).
    void Advance(float dt);

private:
    AssetRef<AudioClip> clip_;
    bool loop_ = false;
    bool playing_ = false;
    float time_ = 0;
    float playedPitch_ = 1;
    int voice_ = -1;
    bool waiting_ = false;  // asked to play, or playing, while its group was muted
};

}  // namespace platform
