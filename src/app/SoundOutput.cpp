/*
 * Puts a software mixer in the audio backend slot and moves its output to a sound device, a
 * recording, or both. With a device open, its callback queues played samples in heard_ under a
 * mutex, and Hear drains them into the file. Without one, Hear pulls samples from the mixer
 * itself, up to the game time it is given.
 */
#include "app/SoundOutput.h"

#include <cmath>

#include "platform/audio/Audio.h"

SoundOutput::SoundOutput(bool headless, platform::WavWriter* record) : record_(record) {
    if (headless && !record_) return;
    auto mixer = std::make_unique<platform::Mixer>();
    // The raw pointer is taken before the move, because the backend slot then owns the mixer.
    mixer_ = mixer.get();
    platform::Audio::SetBackend(std::move(mixer));
    if (!headless) {
        platform::SoundDevice::Heard heard;
        if (record_)
            heard = [this](const std::int16_t* samples, std::size_t frames) {
                std::lock_guard lock(heardMutex_);
                heard_.insert(heard_.end(), samples, samples + frames * platform::Mixer::kChannels);
            };
        device_ = platform::SoundDevice::Open(*mixer_, std::move(heard));
    }
    if (!device_ && !record_) {
        // No device and nothing to record: nothing would ever render the voices.
        platform::Audio::SetBackend(nullptr);
        mixer_ = nullptr;
    }
}

SoundOutput::~SoundOutput() {
    // The device goes first: it was opened on the mixer that clearing the backend gives up.
    device_.reset();
    if (mixer_) platform::Audio::SetBackend(nullptr);
}

void SoundOutput::SetPaused(bool paused) {
    platform::Audio::Backend().SetPaused(paused);
    if (device_) device_->SetPaused(paused);
}

void SoundOutput::Hear(double unscaledSeconds) {
    if (!record_) return;
    if (device_) {
        std::lock_guard lock(heardMutex_);
        record_->Write(heard_.data(), heard_.size() / platform::Mixer::kChannels);
        heard_.clear();
        return;
    }
    // The limiter's delay is rendered ahead and its first frames left out, so the file's time is
    // the game's.
    const auto latency = std::int64_t(mixer_->Latency());
    const std::int64_t due = std::llround(unscaledSeconds * platform::Mixer::kRate) + latency;
    if (due <= rendered_) return;
    block_.resize(std::size_t(due - rendered_) * platform::Mixer::kChannels);
    mixer_->Render(block_.data(), std::size_t(due - rendered_));
    // With a latency of 100 frames and game time at frame 800, the first call renders 900, skips
    // 100 and writes 800. Later calls skip nothing.
    const std::int64_t skip = std::max<std::int64_t>(0, latency - rendered_);
    rendered_ = due;
    if (skip < std::int64_t(block_.size() / platform::Mixer::kChannels))
        record_->Write(block_.data() + skip * platform::Mixer::kChannels,
                       block_.size() / platform::Mixer::kChannels - std::size_t(skip));
}
