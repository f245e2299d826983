#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

Limiter::Limiter(float ceiling, std::size_t lookahead, float releaseSeconds, int rate)
    : ceiling_(ceiling),
      lookahead_(std::max<std::size_t>(lookahead, 1)),
      release_(float(1 - std::exp(-1.0 / (double(releaseSeconds) * rate)))),
      delayed_(2 * (lookahead_ + kSide), 0.0f),
      queueFrame_(lookahead_ + 1),
      queueGain_(lookahead_ + 1),
      releasedRing_(lookahead_, 1.0f),
      releasedSum_(double(lookahead_)) {
    // Windowed sinc through the frames kSide - 1 before and kSide after the point's left frame.
    for (std::size_t p = 0; p < interpolators_.size(); ++p) {
        const double t = double(p + 1) / 4;
        double sum = 0;
        for (int k = 1 - int(kSide); k <= int(kSide); ++k) {
            const double x = double(k) - t, pi = std::numbers::pi;
            const double window = 0.5 + 0.5 * std::cos(pi * x / (kSide + 0.5));
            const double h = std::sin(pi * x) / (pi * x) * window;
            interpolators_[p].push_back(h);
            sum += h;
        }
        for (double& h : interpolators_[p]) h /= sum;
    }
}

float Limiter::PeakAround() const {
    // history_ holds frames frame_ - kHistory + 1 .. frame_, oldest first; the point's left
    // frame is frame_ - kSide, at index kHistory - 1 - kSide.
    float peak = 0;
    for (int c = 0; c < 2; ++c) {
        const auto at = [&](std::size_t i) { return history_[2 * i + std::size_t(c)]; };
        const std::size_t left = kHistory - 1 - kSide;
        peak = std::max({peak, std::abs(at(left)), std::abs(at(left + 1))});
        for (const auto& h : interpolators_) {
            double v = 0;
            for (std::size_t k = 0; k < h.size(); ++k) v += h[k] * at(left + 1 - kSide + k);
            peak = std::max(peak, float(std::abs(v)));
        }
    }
    return peak;
}

void Limiter::Process(float* stereo, std::size_t frames) {
    const std::size_t capacity = queueFrame_.size(), delay = lookahead_ + kSide;
    for (std::size_t i = 0; i < frames; ++i, ++frame_) {
        float* out = stereo + 2 * i;
        std::copy(history_.begin() + 2, history_.end(), history_.begin());
        history_[2 * kHistory - 2] = out[0];
        history_[2 * kHistory - 1] = out[1];
        const float peak = PeakAround();
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // The queue: drop what is no lower than the new need from the back, and what has left
        // the window from the front.
        while (queueSize_ > 0 && queueGain_[(queueHead_ + queueSize_ - 1) % capacity] >= need)
            --queueSize_;
        queueFrame_[(queueHead_ + queueSize_) % capacity] = frame_;
        queueGain_[(queueHead_ + queueSize_) % capacity] = need;
        ++queueSize_;
        while (queueFrame_[queueHead_] + lookahead_ < frame_) {
            queueHead_ = (queueHead_ + 1) % capacity;
            --queueSize_;
        }
        released_ = std::min(queueGain_[queueHead_], released_ + (1 - released_) * release_);
        float& oldest = releasedRing_[frame_ % lookahead_];
        releasedSum_ += double(released_) - oldest;
        oldest = released_;
        const float gain = std::min(1.0f, float(releasedSum_ / double(lookahead_)));
        lowest_ = std::min(lowest_, gain);

        // The frame going out is the one whose need entered the queue `lookahead_` frames ago.
        float* slot = &delayed_[2 * (frame_ % delay)];
        for (int c = 0; c < 2; ++c) {
            const float in = out[c];
            // The clamp only catches rounding: the ramp is already below what the peak needs.
            out[c] = std::clamp(slot[c] * gain, -ceiling_, ceiling_);
            slot[c] = in;
        }
    }
}

float Limiter::TakeLowestGain() {
    const float lowest = lowest_;
    lowest_ = 1;
    return lowest;
}

}  // namespace platform
