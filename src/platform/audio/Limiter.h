// Keeps the mix under a ceiling without clipping and without clicks: it sees each sample a few
// milliseconds before it lets it out, so its gain is already down when a peak arrives (no
// overshoot, no sudden step), and comes back up slowly afterwards. Peaks are looked for between
// the samples too (four points to a sample), so the ceiling holds for the true peak a converter
// would make of the samples, not only for the samples themselves.
#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace platform {

class Limiter {
public:
    // ceiling: the highest peak let out; lookahead: frames the gain has to come down.
    Limiter(float ceiling, std::size_t lookahead, float releaseSeconds, int rate);

    // In place, interleaved stereo; the output is the input of `Latency()` frames earlier.
    void Process(float* stereo, std::size_t frames);
    std::size_t Latency() const { return lookahead_ + kSide; }
    // The lowest gain applied since the last call (1 when the limiter did nothing).
    float TakeLowestGain();

private:
    // The interpolator reaches this many frames either side of the point it estimates.
    static constexpr std::size_t kSide = 4;
    static constexpr std::size_t kHistory = 2 * kSide;
    // The highest absolute value of frame `frame - kSide` and the stretch after it, from the
    // history of the last kHistory frames.
    float PeakAround() const;

    float ceiling_;
    std::size_t lookahead_;
    float release_;          // the share of the way back to full gain taken each frame
    std::size_t frame_ = 0;  // frames seen
    std::array<std::vector<double>, 3> interpolators_;  // at a quarter, a half, three quarters
    std::array<float, 2 * kHistory> history_{};
    // Frames on their way out: kSide for the peak estimate, then `lookahead_` for the gain.
    std::vector<float> delayed_;
    // The gain each frame needs, as a queue of rising values whose front is the least of the
    // last `lookahead_ + 1` frames: (frame, gain), a ring of that many entries.
    std::vector<std::size_t> queueFrame_;
    std::vector<float> queueGain_;
    std::size_t queueHead_ = 0, queueSize_ = 0;
    // That least gain, let back up slowly, for the last `lookahead_` frames; their mean is the
    // gain applied, a ramp that is all the way down when the peak goes out.
    float released_ = 1;
    std::vector<float> releasedRing_;
    double releasedSum_;
    float lowest_ = 1;
};

}  // namespace platform
