// A particle effect that can be played, stopped and asked whether it plays.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/core/World.h"

namespace platform {

class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = false;
    bool loop = false;
    float duration = 1;

    void Bind(FieldBinder& b) override {
        b.Field("playOnAwake", playOnAwake);
        b.Field("loop", loop);
        b.Field("duration", duration);
    }
    void Awake() override {
        if (playOnAwake) Play();
    }
    void Update() override {
        if (!playing_ || loop) return;
        elapsed_ += GetWorld().GetTime().deltaTime;
        if (elapsed_ >= duration) playing_ = false;
    }
    void Play() {
        playing_ = true;
        elapsed_ = 0;
    }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }

private:
    bool playing_ = false;
    float elapsed_ = 0;
};

}  // namespace platform
