/*
 * Mixes the playing voices into 16-bit stereo blocks. Start, Stop, SetLoop and SetPaused only
 * change voices and ramps under the mutex; Render, under the same mutex, reads each voice at its
 * own pace, applies volume, fade and pause gain, sums the results and sends the sum through the
 * limiter. A stopped voice stays in the list until its fade is over, and Render is what removes
 * it.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
// -1.5 dB true peak (the limiter looks between the samples too): under -1 dBTP with room for
// a converter's own reading of the peaks.
constexpr float kCeiling = 0.8413951f;
constexpr float kReleaseSeconds = 0.15f;

// Catmull-Rom: through the two middle points, smooth across them.
float Cubic(float a, float b, float c, float d, float t) {
    // At t = 0 this gives b and at t = 1 it gives c. Between them it can pass the samples: 0, 1,
    // 1, 0 at t = 0.5 gives 1.125.
    return b + 0.5f * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
}
}  // namespace

void Mixer::Ramp::To(float to, float seconds) {
    target = to;
    // The ramp starts from the present value, so turning it round midway makes no jump. It lasts
    // at least one frame, which also rules out a division by zero.
    step = (target - value) / std::max(1.0f, seconds * kRate);
}

float Mixer::Ramp::Next() {
    if (step != 0) {
        value += step;
        if ((step > 0 && value >= target) || (step < 0 && value <= target)) {
            // Lands exactly on the target despite rounding; Render compares the pause gain with 0
            // and relies on this.
            value = target;
            step = 0;
        }
    }
    return value;
}

Mixer::Mixer() : limiter_(kCeiling, kLookahead, kReleaseSeconds, kRate) {}

int Mixer::Start(const Voice& voice) {
    // Written as a negation so that a NaN pitch is refused too.
    if (!voice.clip || voice.clip->Frames() == 0 || !(voice.pitch > 0)) return -1;
    // Decoded or synthesised here, on the game's thread, never on the device's.
    const std::vector<float>& samples = voice.clip->Samples();
    std::lock_guard lock(mutex_);
    const auto live = [](const Playing& p) { return !p.stopping; };
    // Voices already fading out do not count, so the list can hold more than kVoices for a short
    // while.
    if (std::size_t(std::count_if(voices_.begin(), voices_.end(), live)) >= kVoices) {
        // New voices go to the back and erasing keeps the order, so the first match is the oldest.
        // A looping voice gives way only when all the live ones loop.
        auto oldest = std::find_if(voices_.begin(), voices_.end(),
                                   [&](const Playing& p) { return live(p) && !p.loop; });
        if (oldest == voices_.end()) oldest = std::find_if(voices_.begin(), voices_.end(), live);
        oldest->stopping = true;
        oldest->fade.To(0, kStopSeconds);
    }
    Playing p;
    p.id = nextId_++;
    p.clip = voice.clip;
    // Points into the clip's own buffer, which the shared pointer in p.clip keeps alive.
    p.samples = &samples;
    // Clip frames per output frame: a clip at half the output rate moves by 0.5 at pitch 1 and by
    // 1 at pitch 2.
    p.increment = double(voice.clip->Rate()) / kRate * double(voice.pitch);
    p.loop = voice.loop;
    p.volume = voice.volume;
    voices_.push_back(std::move(p));
    return voices_.back().id;
}

// The caller must hold the mutex, and the pointer is good only until voices_ changes.
Mixer::Playing* Mixer::Find(int id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Playing& p) { return p.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

void Mixer::Stop(int voice) {
    std::lock_guard lock(mutex_);
    // A second stop is ignored, as it would start a new full-length ramp from the present level
    // and draw out the fade.
    if (Playing* p = Find(voice); p && !p->stopping) {
        p->stopping = true;
        p->fade.To(0, kStopSeconds);
    }
}

void Mixer::SetLoop(int voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Playing* p = Find(voice)) p->loop = loop;
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    pause_.To(paused ? 0.0f : 1.0f, kStopSeconds);
}

void Mixer::SetWatch(Watch watch) {
    std::lock_guard lock(mutex_);
    watch_ = std::move(watch);
}

bool Mixer::Next(Playing& voice, float& left, float& right) {
    const std::vector<float>& s = *voice.samples;
    const auto frames = std::ptrdiff_t(voice.clip->Frames());
    const std::ptrdiff_t channels = voice.clip->Channels();
    if (!voice.loop && voice.position >= double(frames)) return false;
    // A looping voice wraps at both ends, so with 100 frames, frame -1 reads frame 99 and the
    // curve runs smoothly over the seam. Otherwise frames outside the clip read as silence.
    const auto at = [&](std::ptrdiff_t frame, std::ptrdiff_t channel) {
        if (voice.loop)
            frame = (frame % frames + frames) % frames;
        else if (frame < 0 || frame >= frames)
            return 0.0f;
        return s[std::size_t(frame * channels + channel)];
    };
    const auto i = std::ptrdiff_t(std::floor(voice.position));
    const auto t = float(voice.position - double(i));
    const std::ptrdiff_t second = channels > 1 ? 1 : 0;
    // On a whole frame the sample is taken as it is, so a clip at the output's rate and pitch 1
    // passes through unchanged.
    if (t == 0) {
        left = at(i, 0);
        right = at(i, second);
    } else {
        left = Cubic(at(i - 1, 0), at(i, 0), at(i + 1, 0), at(i + 2, 0), t);
        right = second ? Cubic(at(i - 1, 1), at(i, 1), at(i + 1, 1), at(i + 2, 1), t) : left;
    }
    voice.position += voice.increment;
    if (voice.loop && voice.position >= double(frames))
        voice.position = std::fmod(voice.position, double(frames));
    return true;
}

// Reports the level of the last frame and the largest step among the latest kStepWindow frames. A
// stopped voice is measured by its gain steps alone, one that ran out by the steps of its output.
// Runs while Render holds the mutex.
void Mixer::Ended(const Playing& voice, bool stopped) {
    if (!watch_.voiceEnded) return;
    VoiceEnd end{voice.clip->name, stopped,
                 std::max(std::abs(voice.last[0]), std::abs(voice.last[1]))};
    // Slots not yet written are left out when the voice was shorter than the window.
    const std::size_t valid = std::min(voice.rendered, kStepWindow), which = stopped ? 1 : 0;
    for (std::size_t k = 0; k < valid; ++k)
        end.largestStep = std::max(
            end.largestStep, voice.steps[2 * ((voice.rendered - 1 - k) % kStepWindow) + which]);
    watch_.voiceEnded(end);
}

void Mixer::Render(std::int16_t* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    mix_.assign(frames * kChannels, 0.0f);
    // Paused and faded out: the voices hold where they are.
    const bool pausing = pause_.target == 0;
    pauseGains_.resize(frames);
    // Worked out once for the block, so that every voice gets the same pause ramp.
    for (float& gain : pauseGains_) gain = pause_.Next();

    for (std::size_t v = 0; v < voices_.size();) {
        Playing& voice = voices_[v];
        if (watch_.voiceEnded && voice.steps.empty()) voice.steps.assign(2 * kStepWindow, 0.0f);
        bool ended = false, stopped = false;
        for (std::size_t f = 0; f < frames; ++f) {
            // Leaves before Next and the fade move on, so position and fade resume from here.
            if (pausing && pauseGains_[f] == 0) break;
            float left = 0, right = 0;
            if (!Next(voice, left, right)) {
                ended = true;
                break;
            }
            const float gain = voice.volume * voice.fade.Next() * pauseGains_[f];
            const float raw = std::max(std::abs(left), std::abs(right));
            left *= gain;
            right *= gain;
            mix_[2 * f] += left;
            mix_[2 * f + 1] += right;
            if (!voice.steps.empty()) {
                float* at = &voice.steps[2 * (voice.rendered % kStepWindow)];
                at[0] = std::max(std::abs(left - voice.last[0]), std::abs(right - voice.last[1]));
                // The gain change scaled by the unscaled sample: the part of the jump that the
                // fade causes, not the sound itself. A negative lastGain means there is no earlier
                // gain to compare with.
                at[1] = voice.lastGain < 0 ? 0 : std::abs(gain - voice.lastGain) * raw;
                voice.last[0] = left;
                voice.last[1] = right;
                voice.lastGain = gain;
                ++voice.rendered;
            }
            if (voice.stopping && voice.fade.value <= 0) {
                ended = stopped = true;
                break;
            }
        }
        if (!ended) {
            ++v;
            continue;
        }
        Ended(voice, stopped);
        // The next voice moves into slot v, so v is not advanced. Ended has to come first, as it
        // reads the voice.
        voices_.erase(voices_.begin() + std::ptrdiff_t(v));
    }

    // Runs even when no voice plays, so the frames the limiter still holds back come out.
    limiter_.Process(mix_.data(), frames);
    // Full scale maps to 32767 either way; the ceiling of 0.8413951 comes out as 27570.
    for (std::size_t i = 0; i < mix_.size(); ++i)
        out[i] = std::int16_t(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767));
    if (watch_.limited) watch_.limited(limiter_.TakeLowestGain());
}

}  // namespace platform
