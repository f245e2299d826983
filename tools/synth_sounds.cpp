// Makes every sound clip of the game from scratch (the music is a score the game plays itself),
// so that all the game's audio is our own. Each clip is 16-bit mono at a rate that keeps what a
// phone's speaker plays (most at 16 or 22 kHz: the page downloads them), brought to its loudness
// (K-weighted, gated) with its true peak under -1 dBTP, and ends in its own decay; a looping clip
// is periodic, so it has no seam. It prints each clip's measures.
//   synth_sounds OUTPUT_DIR
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

#include "SoundMeter.h"

namespace {
constexpr double kTau = 2 * std::numbers::pi;

using Signal = std::vector<double>;

// A fixed-seed generator: the files come out the same on every run.
struct Noise {
    std::uint32_t state = 12345;
    double operator()() {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
};

// A state-variable filter (the trapezoidal form): stable while its cutoff moves every sample.
struct Filter {
    double ic1 = 0, ic2 = 0;
    struct Out {
        double low, band, high;
    };
    Out operator()(double x, double hz, double q, int rate) {
        const double g = std::tan(std::numbers::pi * std::clamp(hz, 10.0, 0.45 * rate) / rate);
        const double k = 1 / q, a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return {v2, v1, x - k * v1 - v2};
    }
};

struct Clip {
    int rate;
    Signal s;
    Clip(int r, double seconds) : rate(r), s(std::size_t(seconds * r), 0.0) {}
    double T(std::size_t i) const { return double(i) / rate; }
    std::size_t Size() const { return s.size(); }
    // Adds f(t) from `at` seconds on, for `seconds`.
    void Add(double at, double seconds, const std::function<double(double t)>& f) {
        const auto first = std::size_t(at * rate);
        for (std::size_t i = 0; i < std::size_t(seconds * rate) && first + i < s.size(); ++i)
            s[first + i] += f(T(i));
    }
};

double Decay(double t, double attack, double decay) {
    return t < 0 ? 0 : std::min(1.0, t / attack) * std::exp(-t / decay);
}

// A band-limited sawtooth of phase `phase` with partials up to `limit` Hz at fundamental `hz`.
double Saw(double phase, double hz, double limit) {
    double v = 0;
    for (int k = 1; k * hz < limit; ++k) v += std::sin(k * phase) / k;
    return v;
}

// A burst of filtered noise: centre hz, q, envelope (attack, decay).
void NoiseBurst(Clip& c, double at, double seconds, double hz, double q, double attack,
                double decay, double gain, std::uint32_t seed, bool lowPass = false) {
    Noise n{seed};
    Filter f;
    c.Add(at, seconds, [&](double t) {
        auto o = f(n(), hz, q, c.rate);
        return gain * (lowPass ? o.low : o.band) * Decay(t, attack, decay);
    });
}

// A sine whose pitch falls from `from` to `to` Hz (exponentially, over `glide` s): a thump.
void Thump(Clip& c, double at, double seconds, double from, double to, double glide, double decay,
           double gain) {
    double phase = 0;
    c.Add(at, seconds, [&](double t) {
        phase += kTau * (to + (from - to) * std::exp(-t / glide)) / c.rate;
        return gain * std::sin(phase) * Decay(t, 0.001, decay);
    });
}

// A struck bell or chime: partials with their own decays (FM would alias at the top).
void Bell(Clip& c, double at, double seconds, double hz, double decay, double gain,
          const std::vector<std::pair<double, double>>& partials = {
              {1, 1}, {2.76, 0.4}, {5.4, 0.2}}) {
    c.Add(at, seconds, [&](double t) {
        double v = 0;
        for (auto [ratio, amp] : partials)
            if (hz * ratio < 0.45 * c.rate)
                v += amp * std::sin(kTau * hz * ratio * t) *
                     Decay(t, 0.002, decay / std::sqrt(ratio));
        return gain * v;
    });
}

// A voice: a sawtooth through three formant bands, its pitch from `pitch(t)`.
void Voice(Clip& c, double at, double seconds, const std::function<double(double)>& pitch,
           std::array<double, 3> formants, const std::function<double(double)>& level) {
    Filter f1, f2, f3;
    double phase = 0;
    c.Add(at, seconds, [&](double t) {
        const double hz = pitch(t);
        phase += kTau * hz / c.rate;
        const double saw = Saw(phase, hz, 0.45 * c.rate);
        const double v = f1(saw, formants[0], 6, c.rate).band +
                         0.7 * f2(saw, formants[1], 8, c.rate).band +
                         0.5 * f3(saw, formants[2], 10, c.rate).band;
        return v * level(t);
    });
}

// ---- the clips ----

Clip Tap() {
    Clip c(22050, 0.09);
    Bell(c, 0, 0.09, 1750, 0.018, 1, {{1, 1}, {2.1, 0.35}});
    NoiseBurst(c, 0, 0.01, 3500, 1.5, 0.0003, 0.002, 1.2, 7);
    return c;
}

// The tap that starts a level: a short rising call.
Clip Start() {
    Clip c(22050, 0.4);
    double phase = 0;
    c.Add(0, 0.4, [&](double t) {
        const double hz = 520 * std::pow(2.0, std::min(t / 0.12, 1.0) * 1.2);
        phase += kTau * hz / c.rate;
        return (std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase)) *
               Decay(t, 0.006, 0.09);
    });
    Bell(c, 0.1, 0.3, 2093, 0.06, 0.35);
    return c;
}

// A panel opening: a short swish that rises, then a soft pop.
Clip Panel() {
    Clip c(22050, 0.45);
    Noise n{21};
    Filter f;
    c.Add(0, 0.3, [&](double t) {
        const double hz = 700 * std::pow(4.0, t / 0.25);
        const double env = std::sin(std::numbers::pi * std::min(t / 0.25, 1.0));
        return f(n(), hz, 1.8, c.rate).band * env * env;
    });
    Bell(c, 0.22, 0.23, 1175, 0.035, 0.8, {{1, 1}, {2, 0.3}});
    return c;
}

// One coin counted.
Clip Coin() {
    Clip c(22050, 0.16);
    Bell(c, 0, 0.16, 1976, 0.03, 0.7, {{1, 1}, {2.01, 0.3}});
    Bell(c, 0.035, 0.125, 2637, 0.045, 1, {{1, 1}, {2.01, 0.3}});
    return c;
}

// A bright brass-like note: a sawtooth whose top opens with the attack.
void Brass(Clip& c, double at, double seconds, double hz, double hold, double gain) {
    Filter f;
    double phase = 0;
    c.Add(at, seconds, [&](double t) {
        phase +=
            kTau * hz * (1 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.2)) / c.rate;
        const double cutoff = 900 + 3600 * Decay(t, 0.02, 0.25);
        const double env = std::min(1.0, t / 0.012) * (t < hold ? 1 : std::exp(-(t - hold) / 0.12));
        return gain * f(Saw(phase, hz, 0.45 * c.rate), cutoff, 0.9, c.rate).low * env;
    });
}

Clip Victory() {
    Clip c(22050, 1.7);
    const double notes[] = {523.25, 659.26, 783.99};  // C5 E5 G5, then the chord with C6
    for (int i = 0; i < 3; ++i) Brass(c, i * 0.11, 0.5, notes[i], 0.08, 0.8);
    for (double hz : {523.25, 659.26, 783.99, 1046.5}) Brass(c, 0.33, 1.37, hz, 0.55, 0.5);
    for (int i = 0; i < 6; ++i)
        Bell(c, 0.35 + i * 0.07, 0.8, 2093 * std::pow(1.122, i % 3), 0.18, 0.16);
    return c;
}

// The loss: a slow fall of four muted notes, the last one wobbling away.
Clip Loss() {
    Clip c(22050, 1.8);
    const double notes[] = {392.0, 370.0, 349.2, 329.6};  // G4 F#4 F4 E4, one after the other
    for (int i = 0; i < 4; ++i) {
        const double at = i * 0.3, hold = i == 3 ? 0.75 : 0.24;
        Filter f;
        double phase = 0;
        c.Add(at, i == 3 ? 1.2 : 0.4, [&, i, hold](double t) {
            const double wobble =
                i == 3 ? 0.012 * std::sin(kTau * 6 * t) * std::min(1.0, t / 0.25) : 0;
            const double hz =
                notes[i] * (1 + wobble) * (i == 3 ? 1 - 0.03 * std::max(0.0, t - 0.5) : 1);
            phase += kTau * hz / c.rate;
            // A mute opening and closing: the "wah" of each note.
            const double cutoff = 600 + 1800 * std::sin(std::numbers::pi * std::min(t / hold, 1.0));
            const double env =
                std::min(1.0, t / 0.03) * (t < hold ? 1 : std::exp(-(t - hold) / 0.08));
            return f(Saw(phase, hz, 0.45 * c.rate), cutoff, 2.5, c.rate).low * env;
        });
    }
    return c;
}

// One second, looping: a buzzing beam whose every part repeats a whole number of times a second.
// SLOW and FAST play it lower and slower, higher and faster.
Clip Laser() {
    Clip c(16000, 1.0);
    c.Add(0, 1.0, [&](double t) {
        const double wobble = std::sin(kTau * 8 * t);
        const double phase = kTau * 330 * t + 0.9 * std::sin(kTau * 660 * t) + 0.6 * wobble;
        double v = 0;
        for (int k = 1; k <= 7; ++k) v += std::sin(k * phase) / (k * k * 0.6 + 0.4);
        const double shimmer = 0.25 * std::sin(kTau * 2640 * t + 2 * std::sin(kTau * 16 * t));
        return (v + shimmer) * (0.85 + 0.15 * wobble);
    });
    return c;
}

Clip Gunshot() {
    Clip c(22050, 0.75);
    NoiseBurst(c, 0, 0.02, 5000, 0.7, 0.0002, 0.003, 2.5, 3);     // the crack
    NoiseBurst(c, 0, 0.3, 900, 0.8, 0.001, 0.045, 1.6, 4, true);  // the blast
    Thump(c, 0, 0.3, 160, 55, 0.02, 0.07, 0.9);                   // the body
    NoiseBurst(c, 0.01, 0.7, 1800, 0.9, 0.01, 0.16, 0.55, 5);     // the echo off the street
    return c;
}

Clip Hit(double pitch, double smack, std::uint32_t seed) {
    Clip c(22050, 0.35);
    Thump(c, 0, 0.35, pitch * 2.5, pitch, 0.02, 0.08, 1.0);
    NoiseBurst(c, 0, 0.15, smack, 1.3, 0.0005, 0.025, 2.2, seed);  // the slap a phone plays
    NoiseBurst(c, 0.004, 0.08, smack * 2.2, 2, 0.0005, 0.012, 1.0, seed + 1);
    NoiseBurst(c, 0, 0.3, 400, 0.8, 0.001, 0.05, 0.8, seed + 2, true);
    return c;
}

// A cry: a voice falling from `from` to `to` Hz with a shake, its vowel opening then closing.
Clip Cry(double from, double to, double seconds, std::array<double, 3> vowel, int rate = 16000) {
    Clip c(rate, seconds + 0.1);
    Voice(
        c, 0, seconds + 0.1,
        [=](double t) {
            return (from + (to - from) * std::pow(std::min(t / seconds, 1.0), 0.7)) *
                   (1 + 0.025 * std::sin(kTau * 6.5 * t));
        },
        vowel, [=](double t) { return Decay(t, 0.03, seconds * 0.5) * (t < seconds ? 1 : 0.0); });
    return c;
}

// A car going past: its engine's firing note falls as it passes (Doppler), tyres and wind hiss,
// loudest as it passes and silent at both ends.
Clip Car(double engineHz, double seconds, double roughness, std::uint32_t seed) {
    Clip c(16000, seconds);
    Noise n{seed};
    Filter tyres, body;
    double phase = 0;
    c.Add(0, seconds, [&](double t) {
        const double x = (t / seconds - 0.5) * 2;  // -1 coming, +1 gone
        const double doppler = 1 + 0.1 * (-x / std::sqrt(x * x + 0.04));
        const double hz = engineHz * doppler;
        phase += kTau * hz / c.rate;
        double engine = 0;
        for (int k = 1; k * hz < 2500; ++k)
            engine += std::sin(k * phase + roughness * std::sin(0.5 * phase)) / std::pow(k, 0.9);
        const double near = 1 / (1 + 14 * x * x),
                     ends = std::pow(std::cos(x * std::numbers::pi / 2), 2);
        const double hiss = tyres(n(), 1400 + 900 * near, 0.7, c.rate).band;
        const double rumble = body(engine, 1800, 0.8, c.rate).low;
        return (0.55 * rumble + 0.9 * hiss) * near * ends;
    });
    return c;
}

// The girl caught on the mattress: a soft landing and the mattress's spring.
Clip Catch() {
    Clip c(22050, 0.65);
    NoiseBurst(c, 0, 0.2, 500, 0.7, 0.004, 0.04, 1.4, 31, true);
    Thump(c, 0, 0.25, 170, 90, 0.03, 0.07, 0.7);
    double phase = 0;
    c.Add(0.03, 0.6, [&](double t) {
        const double hz =
            320 * (1 + 0.6 * (1 - std::exp(-t / 0.12))) * (1 + 0.04 * std::sin(kTau * 18 * t));
        phase += kTau * hz / c.rate;
        return (std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase)) *
               Decay(t, 0.01, 0.16) * 0.55;
    });
    return c;
}

// A body landing on a hard floor.
Clip Landing() {
    Clip c(22050, 0.45);
    Thump(c, 0, 0.4, 120, 45, 0.03, 0.09, 0.6);
    NoiseBurst(c, 0, 0.2, 350, 0.8, 0.002, 0.06, 0.9, 41, true);
    NoiseBurst(c, 0, 0.12, 1300, 1.2, 0.0008, 0.025, 2.6, 42);  // the slap a phone plays
    NoiseBurst(c, 0.002, 0.1, 2400, 1.5, 0.0008, 0.015, 1.4, 44);
    NoiseBurst(c, 0.06, 0.2, 2600, 2, 0.002, 0.03, 0.5, 43);  // something rattles
    return c;
}

// The start of the race: a referee's whistle, its pea trilling.
Clip Whistle() {
    Clip c(22050, 0.7);
    Noise n{51};
    Filter breath;
    double phase = 0;
    c.Add(0, 0.7, [&](double t) {
        const double hz = 2750 * (1 + 0.035 * std::sin(kTau * 28 * t));
        phase += kTau * hz / c.rate;
        const double env = std::min(1.0, t / 0.02) * (t < 0.5 ? 1 : std::exp(-(t - 0.5) / 0.04));
        return (std::sin(phase) + 0.1 * std::sin(2 * phase) +
                0.5 * breath(n(), hz, 6, c.rate).band) *
               env;
    });
    return c;
}

// The first runner over the line: a bell struck twice.
Clip FinishBell() {
    Clip c(22050, 1.4);
    for (double at : {0.0, 0.22}) Bell(c, at, 1.4 - at, 1318.5, 0.45, 1);
    return c;
}

// The robot's head turning: a servo whining up through the turn, ending on a stop.
Clip RobotTurn() {
    Clip c(16000, 1.6);
    Filter f;
    double phase = 0;
    c.Add(0, 1.6, [&](double t) {
        const double hz = 170 + 70 * std::min(t / 0.3, 1.0) - 40 * std::max(0.0, t - 1.2) / 0.3;
        phase += kTau * hz / c.rate;
        const double gears = 0.6 + 0.4 * std::sin(kTau * 42 * t);
        const double env = std::min(1.0, t / 0.05) * (t < 1.4 ? 1 : std::exp(-(t - 1.4) / 0.03));
        return f(Saw(phase, hz, 6000), 1500, 1.6, c.rate).band * gears * env;
    });
    NoiseBurst(c, 1.42, 0.18, 700, 1, 0.001, 0.03, 1.5, 61, true);  // the head stops
    return c;
}

// Red light: the robot faces the field, two stern notes down.
Clip RobotLook() {
    Clip c(22050, 0.8);
    for (int i = 0; i < 2; ++i) {
        const double hz = i == 0 ? 880 : 659.26;
        c.Add(i * 0.22, 0.55, [hz](double t) {
            double v = 0;
            for (int k = 1; k <= 7; k += 2) v += std::sin(kTau * k * hz * t) / k;  // square-like
            return v * std::min(1.0, t / 0.006) * (t < 0.18 ? 1 : std::exp(-(t - 0.18) / 0.05)) *
                   0.8;
        });
    }
    return c;
}

// A quick whoosh: air through a band that sweeps up and back.
Clip Whoosh(double low, double high, double seconds, std::uint32_t seed) {
    Clip c(22050, seconds);
    Noise n{seed};
    Filter f;
    c.Add(0, seconds, [&](double t) {
        const double x = t / seconds, env = std::pow(std::sin(std::numbers::pi * x), 2);
        return f(n(), low + (high - low) * std::sin(std::numbers::pi * x), 2.5, c.rate).band * env;
    });
    return c;
}

// The chasers' catch: two grabs and the scuffle of clothes.
Clip Grab() {
    Clip c(22050, 0.55);
    Thump(c, 0, 0.25, 140, 70, 0.02, 0.05, 0.5);
    NoiseBurst(c, 0, 0.15, 1400, 1, 0.001, 0.03, 2.2, 71);
    Thump(c, 0.12, 0.25, 120, 60, 0.02, 0.06, 0.55);
    NoiseBurst(c, 0.12, 0.15, 1200, 1, 0.001, 0.035, 2.2, 72);
    NoiseBurst(c, 0.05, 0.5, 2400, 1.5, 0.04, 0.08, 1.0, 73);
    return c;
}

// ---- loops: made periodic, so that the end runs into the beginning ----

// Renders `make` over three periods of `seconds` and keeps the last one: whatever filters it
// runs have settled, and what it places near the end rings on into the beginning.
Clip Periodic(int rate, double seconds, const std::function<void(Clip&, double period)>& make) {
    Clip three(rate, 3 * seconds);
    make(three, seconds);
    Clip one(rate, seconds);
    for (std::size_t i = 0; i < one.Size(); ++i) one.s[i] = three.s[2 * one.Size() + i];
    return one;
}

// The bullet flying: a thin whistle over rushing air.
Clip BulletFlight() {
    return Periodic(16000, 0.5, [](Clip& c, double period) {
        Noise n{81};
        Filter f;
        c.Add(0, 3 * period, [&](double t) {
            const double air = f(n(), 3200, 5, c.rate).band;
            return air + 0.25 * std::sin(kTau * 2200 * t + 0.6 * std::sin(kTau * 12 * t));
        });
    });
}

// Spectators cheering: voices at random pitches and vowels, each swelling and falling, and claps.
Clip Cheering() {
    return Periodic(16000, 4.0, [](Clip& c, double period) {
        Noise pick{91};
        const std::array<std::array<double, 3>, 4> vowels{
            {{750, 1200, 2500}, {400, 2000, 2600}, {500, 900, 2400}, {650, 1700, 2500}}};
        for (int v = 0; v < 18; ++v) {
            const double hz = 180 + 180 * (pick() + 1), at = (pick() + 1) / 2 * period;
            const auto vowel = vowels[std::size_t((pick() + 1) * 1.99)];
            for (int lap = 0; lap < 3; ++lap)
                Voice(
                    c, at + lap * period, 1.4,
                    [hz](double t) { return hz * (1 + 0.15 * std::sin(kTau * 1.3 * t)); }, vowel,
                    [](double t) {
                        return std::pow(std::sin(std::numbers::pi * t / 1.4), 2) * 0.3;
                    });
        }
        for (int k = 0; k < 40; ++k) {
            const double at = (pick() + 1) / 2 * period;
            const auto seed = std::uint32_t(100 + k);
            for (int lap = 0; lap < 3; ++lap)
                NoiseBurst(c, at + lap * period, 0.05, 1600, 1.2, 0.0008, 0.008, 0.5, seed);
        }
    });
}

// Many runners on grass: soft footfalls and the breath of a crowd.
Clip Footfalls() {
    return Periodic(11025, 4.0, [](Clip& c, double period) {
        Noise pick{101}, air{102};
        Filter f;
        c.Add(0, 3 * period, [&](double t) {
            return f(air(), 600, 0.8, c.rate).band * (0.3 + 0.05 * std::sin(kTau * t / period));
        });
        for (int k = 0; k < 90; ++k) {
            const double at = (pick() + 1) / 2 * period;
            const double hz = 250 + 150 * (pick() + 1);
            const auto seed = std::uint32_t(200 + k);
            for (int lap = 0; lap < 3; ++lap)
                NoiseBurst(c, at + lap * period, 0.06, hz, 1, 0.003, 0.015, 0.6, seed, true);
        }
    });
}

// A building on fire: the roar of the flames and soft crackles.
Clip Fire() {
    return Periodic(11025, 4.0, [](Clip& c, double period) {
        Noise pick{111}, roar{112};
        Filter low, mid;
        c.Add(0, 3 * period, [&](double t) {
            const double breathe =
                0.75 + 0.25 * std::sin(kTau * 2 * t / period) * std::sin(kTau * 3 * t / period);
            const double r = roar();
            return (low(r, 250, 0.7, c.rate).low * 1.4 + 0.25 * mid(r, 1100, 1, c.rate).band) *
                   breathe;
        });
        for (int k = 0; k < 70; ++k) {
            const double at = (pick() + 1) / 2 * period;
            const double hz = 1800 + 1200 * (pick() + 1), gain = 0.3 + 0.3 * (pick() + 1);
            const auto seed = std::uint32_t(300 + k);
            for (int lap = 0; lap < 3; ++lap)
                NoiseBurst(c, at + lap * period, 0.03, hz, 2, 0.0015, 0.006, gain, seed);
        }
    });
}

// ---- finishing ----

struct Made {
    const char* name;  // a clip that loops is named ..._loop
    Clip clip;
    double lufs;  // the file's loudness
    // Soft saturation (tanh) of the peaks before the loudness is set: an impact then sounds
    // louder for its peak, and its saturation adds the upper partials a phone can play.
    double drive = 0;
};

// Brings the clip to its loudness with its true peak at -1 dBTP at most; a one-shot rises from
// nothing and ends on nothing.
sound_meter::Wav Finish(const Made& m) {
    const bool loop = std::string(m.name).ends_with("_loop");
    sound_meter::Wav wav{m.clip.rate, 1, {}};
    double mean = 0, peak = 1e-9;
    for (double v : m.clip.s) {
        mean += v;
        peak = std::max(peak, std::abs(v));
    }
    mean /= double(m.clip.Size());
    for (double v : m.clip.s) {
        if (m.drive > 0) v = std::tanh(m.drive * v / peak) / std::tanh(m.drive);
        // A loop off the floor: it carries no step of DC into the mix when it stops.
        wav.samples.push_back(float(v - (loop ? mean : 0)));
    }
    if (!loop) {
        const auto in = std::size_t(0.0005 * wav.rate), out = std::size_t(0.01 * wav.rate);
        for (std::size_t i = 0; i < std::min(in, wav.samples.size()); ++i)
            wav.samples[i] *= float(i) / float(in);
        for (std::size_t i = 0; i < std::min(out, wav.samples.size()); ++i)
            wav.samples[wav.samples.size() - 1 - i] *= float(i) / float(out);
    }
    const auto gain = [&](double db) {
        for (float& v : wav.samples) v *= float(std::pow(10.0, db / 20));
    };
    gain(m.lufs - sound_meter::IntegratedLoudness(wav));
    if (const double tp = sound_meter::TruePeak(wav); tp > -1.0) gain(-1.0 - tp - 0.01);
    return wav;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: synth_sounds OUTPUT_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    const Made clips[] = {
        {"tap", Tap(), -20},
        {"start", Start(), -19},
        {"panel", Panel(), -22},
        {"coin", Coin(), -22},
        {"victory", Victory(), -15},
        {"loss", Loss(), -15},
        {"laser_loop", Laser(), -18},
        {"gunshot", Gunshot(), -13, 6},
        {"female_dead", Cry(950, 520, 0.9, {850, 1250, 2900}), -16},
        {"male_dead_0", Cry(420, 190, 0.8, {700, 1100, 2500}), -16},
        {"male_dead_1", Cry(330, 130, 1.0, {550, 900, 2450}), -16},
        {"hit_0", Hit(60, 1500, 1), -14, 3},
        {"hit_1", Hit(75, 1900, 11), -14, 3},
        {"hit_2", Hit(50, 1250, 21), -14, 3},
        {"car_0", Car(85, 2.6, 0.2, 1), -18},
        {"car_1", Car(115, 2.2, 0.5, 2), -18},
        {"car_2", Car(70, 2.8, 0.9, 3), -18},
        {"catch", Catch(), -15, 2},
        {"landing", Landing(), -15, 3},
        {"whistle", Whistle(), -17},
        {"finish_bell", FinishBell(), -17},
        {"robot_turn", RobotTurn(), -20},
        {"robot_look", RobotLook(), -17},
        {"dodge", Whoosh(600, 2600, 0.45, 5), -18},
        {"bullet_loop", BulletFlight(), -20},
        {"grab", Grab(), -16, 2.5},
        {"cheering_loop", Cheering(), -24},
        {"footfalls_loop", Footfalls(), -26},
        {"fire_loop", Fire(), -24},
    };
    std::printf("%-14s %6s %6s %7s %7s %6s\n", "clip", "rate", "s", "LUFS", "phone", "dBTP");
    for (const Made& m : clips) {
        const sound_meter::Wav wav = Finish(m);
        const std::string path = dir + "/" + m.name + ".wav";
        if (!sound_meter::WriteWav(path, wav)) {
            std::cerr << "synth_sounds: cannot write " << path << "\n";
            return 1;
        }
        std::printf("%-14s %6d %6.2f %7.1f %7.1f %6.1f\n", m.name, wav.rate, wav.Seconds(),
                    sound_meter::IntegratedLoudness(wav), sound_meter::PhoneLoudness(wav),
                    sound_meter::TruePeak(wav));
    }
    return 0;
}
