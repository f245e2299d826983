/*
 * Measures a sound's loudness, its peak between samples, its largest jump and the share of its
 * energy in a band. Loudness runs K-weighting over each channel, keeps running power sums, cuts
 * them into overlapping blocks and turns mean power into decibels; the integrated figure then
 * gates those blocks. The filtering functions share one path that works on a copy, so the caller's
 * sound is untouched. Silence comes back as kSilence, or as 0 for shares and steps.
 */
#include "SoundMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound_meter {
namespace {
// Coefficients are already divided by a0, and the defaults pass the input through. The x and y
// fields hold the last two inputs and outputs, so samples must arrive in order and a new signal
// needs a fresh copy.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting at any rate: a high shelf of +4 dB above about 1.7 kHz, then
// a high-pass at 38 Hz (the standard's filters, derived for the rate from their analog form).
std::vector<Biquad> KWeighting(double rate) {
    Biquad shelf;
    {
        const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
        // The tangent prewarps the corner so it lands on f0 after the bilinear transform. The
        // shelf's gain is 1 at DC and vh, about 1.585, at half the rate.
        const double k = std::tan(std::numbers::pi * f0 / rate);
        const double vh = std::pow(10.0, gain / 20), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2 * (k * k - 1) / a0;
        shelf.a2 = (1 - k / q + k * k) / a0;
    }
    Biquad highPass;
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / rate);
        const double a0 = 1 + k / q + k * k;
        // Not divided by a0, so the passband gain is a0, about 1.005 at 48 kHz.
        highPass.b0 = 1;
        highPass.b1 = -2;
        highPass.b2 = 1;
        highPass.a1 = 2 * (k * k - 1) / a0;
        highPass.a2 = (1 - k / q + k * k) / a0;
    }
    return {shelf, highPass};
}

// Butterworth, second order (the cookbook's forms with Q = 1/sqrt 2).
Biquad Butterworth(double rate, double hz, bool high) {
    // hz must lie below half the rate. The gain at hz is 3 dB down.
    const double w = 2 * std::numbers::pi * hz / rate, alpha = std::sin(w) / std::sqrt(2.0);
    const double c = std::cos(w), a0 = 1 + alpha;
    Biquad f;
    f.b0 = (high ? (1 + c) : (1 - c)) / 2 / a0;
    f.b1 = (high ? -(1 + c) : (1 - c)) / a0;
    f.b2 = f.b0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

Wav Filtered(const Wav& wav, const std::vector<Biquad>& chain) {
    Wav out = wav;
    for (int c = 0; c < wav.channels; ++c) {
        // Each channel starts from a fresh copy of the chain; shared filters would carry one
        // channel's history into the next.
        std::vector<Biquad> filters = chain;
        for (std::size_t i = std::size_t(c); i < out.samples.size();
             i += std::size_t(wav.channels)) {
            double v = out.samples[i];
            for (Biquad& f : filters) v = f(v);
            out.samples[i] = float(v);
        }
    }
    return out;
}

// Prefix sums of the K-weighted power summed over the channels: block power in O(1).
std::vector<double> WeightedPowerSums(const Wav& wav) {
    const Wav weighted = Filtered(wav, KWeighting(wav.rate));
    std::vector<double> sums(wav.Frames() + 1, 0);
    for (std::size_t f = 0; f < wav.Frames(); ++f) {
        double power = 0;
        for (int c = 0; c < wav.channels; ++c)
            power += double(weighted.At(f, c)) * weighted.At(f, c);
        // sums[f] covers the frames before f, so a block's power is sums[end] - sums[begin].
        sums[f + 1] = sums[f] + power;
    }
    return sums;
}

double LoudnessOfPower(double meanPower) {
    return meanPower > 0 ? -0.691 + 10 * std::log10(meanPower) : kSilence;
}

// Mean power of each block of `blockSeconds` every `step` seconds that fits in the sound.
std::vector<double> BlockPowers(const Wav& wav, double blockSeconds, double step) {
    const std::vector<double> sums = WeightedPowerSums(wav);
    // A sound shorter than a block is one block of its own length.
    const auto block = std::min(std::size_t(std::llround(blockSeconds * wav.rate)), wav.Frames());
    std::vector<double> powers;
    // An empty sound has no blocks; going on would divide 0 by 0.
    if (block == 0) return powers;
    for (std::size_t i = 0;; ++i) {
        // Computed from i rather than accumulated, so rounding cannot drift: 0.01 s at 22050 Hz
        // starts blocks at 0, 221 and 441. The step must be positive, or the loop never ends.
        const auto begin = std::size_t(std::llround(double(i) * step * wav.rate));
        if (begin + block > wav.Frames()) break;
        powers.push_back((sums[begin + block] - sums[begin]) / double(block));
    }
    return powers;
}

std::vector<double> Loudnesses(const std::vector<double>& powers) {
    std::vector<double> out;
    for (double p : powers) out.push_back(LoudnessOfPower(p));
    return out;
}

double Energy(const Wav& wav) {
    double e = 0;
    for (float v : wav.samples) e += double(v) * v;
    return e;
}
}  // namespace

double ToDb(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : kSilence; }

double IntegratedLoudness(const Wav& wav) {
    const std::vector<double> powers = BlockPowers(wav, 0.4, 0.1);
    // Averages powers, not decibels, and returns 0 when no block is louder than the gate.
    const auto meanAbove = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double p : powers)
            if (LoudnessOfPower(p) > gate) {
                sum += p;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    const double ungated = meanAbove(-70);
    if (ungated <= 0) return kSilence;
    // With equal numbers of blocks at -20 and -40, the first mean is about -23, the gate -33, and
    // the result -20.
    return LoudnessOfPower(meanAbove(LoudnessOfPower(ungated) - 10));
}

std::vector<double> MomentaryLoudness(const Wav& wav, double step) {
    return Loudnesses(BlockPowers(wav, 0.4, step));
}

std::vector<double> ShortTermLoudness(const Wav& wav, double step) {
    return Loudnesses(BlockPowers(wav, 3.0, step));
}

// Steps of 10 ms keep the loudest window from falling between coarse block starts.
double MaxMomentary(const Wav& wav) {
    const std::vector<double> m = MomentaryLoudness(wav, 0.01);
    return m.empty() ? kSilence : *std::max_element(m.begin(), m.end());
}

double TruePeak(const Wav& wav) {
    // A windowed-sinc interpolator, 16 taps a phase.
    constexpr int kFactor = 4, kTaps = 16 * kFactor;
    static const std::vector<std::vector<double>> phases = [] {
        std::vector<std::vector<double>> p(kFactor);
        for (int n = 0; n < kTaps; ++n) {
            // With 64 taps the centre falls between taps 31 and 32, so x runs from -7.875 to 7.875
            // and no phase merely copies a sample.
            const double x = (n - (kTaps - 1) / 2.0) / kFactor;
            const double sinc =
                x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double a = 2 * std::numbers::pi * n / (kTaps - 1);
            const double blackman = 0.42 - 0.5 * std::cos(a) + 0.08 * std::cos(2 * a);
            p[std::size_t(n % kFactor)].push_back(sinc * blackman);
        }
        // Scaling each phase to sum to 1 keeps a constant signal at its own level.
        for (auto& phase : p) {
            double sum = 0;
            for (double h : phase) sum += h;
            for (double& h : phase) h /= sum;
        }
        return p;
    }();
    // Starts from the sample peak, so interpolation can only raise the result.
    double peak = 0;
    for (float v : wav.samples) peak = std::max(peak, double(std::abs(v)));
    // Between samples a band-limited sound rises at most a few dB over its neighbours: only the
    // stretches around samples within 6 dB of the sample peak can hold the true peak.
    const double near = peak / 2;
    const std::size_t frames = wav.Frames(), taps = phases[0].size();
    for (int c = 0; c < wav.channels; ++c) {
        std::size_t next = 0;  // the first output group not yet evaluated
        for (std::size_t m = 0; m < frames; ++m) {
            if (std::abs(wav.At(m, c)) < near) continue;
            // Output group f interpolates around frame f - taps / 2.
            for (std::size_t f = std::max(next, m + taps / 2 - 4); f < m + taps / 2 + 4; ++f) {
                // A loud sample at m = 100 covers groups 104 to 111, around frames 96 to 103; if
                // 101 is loud too, next leaves only group 112 to do.
                for (const auto& phase : phases) {
                    double y = 0;
                    // Taps reaching before the start or past the end count as zero; k <= f also
                    // stops the unsigned f - k from wrapping.
                    for (std::size_t k = 0; k < taps && k <= f; ++k)
                        if (f - k < frames) y += wav.At(f - k, c) * phase[k];
                    peak = std::max(peak, std::abs(y));
                }
                next = f + 1;
            }
        }
    }
    return ToDb(peak);
}

double LargestStep(const Wav& wav, std::size_t begin, std::size_t end) {
    double step = 0;
    end = std::min(end, wav.Frames());
    // Starts at 1 at the earliest because each frame is compared with the one before; the step
    // into begin therefore counts.
    for (std::size_t f = std::max<std::size_t>(begin, 1); f < end; ++f)
        for (int c = 0; c < wav.channels; ++c)
            step = std::max(step, double(std::abs(wav.At(f, c) - wav.At(f - 1, c))));
    return step;
}

Wav HighPass(const Wav& wav, double hz) { return Filtered(wav, {Butterworth(wav.rate, hz, true)}); }
Wav LowPass(const Wav& wav, double hz) { return Filtered(wav, {Butterworth(wav.rate, hz, false)}); }

double PhoneLoudness(const Wav& wav) { return IntegratedLoudness(HighPass(wav, 500)); }

double ShareBelow(const Wav& wav, double hz) {
    const double total = Energy(wav);
    const Biquad low = Butterworth(wav.rate, hz, false);
    // Two passes steepen the slope and leave a tone at hz with half its amplitude, so a quarter of
    // its energy counts.
    return total > 0 ? Energy(Filtered(wav, {low, low})) / total : 0;
}

double ShareBetween(const Wav& wav, double lo, double hi) {
    const double total = Energy(wav);
    const Biquad high = Butterworth(wav.rate, lo, true), low = Butterworth(wav.rate, hi, false);
    // Both edges are soft, so tones just outside the band still add a little.
    return total > 0 ? Energy(Filtered(wav, {high, high, low, low})) / total : 0;
}

}  // namespace sound_meter
