// Makes every sound of the game from scratch: short synthesised clips written as 16-bit mono
// WAV files at 44.1 kHz, so that all the game's audio is our own.
//   synth_sounds OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {
constexpr int kRate = 44100;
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

Signal Render(double seconds, const std::function<double(double t)>& f) {
    Signal s(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(double(i) / kRate);
    return s;
}

double Envelope(double t, double attack, double decay) {
    return std::min(1.0, t / attack) * std::exp(-t / decay);
}

// A tone with a few harmonics, soft like a toy instrument.
double Tone(double phase) {
    return std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
}

double Note(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

void Normalize(Signal& s, double peak) {
    double m = 1e-9;
    for (double v : s) m = std::max(m, std::abs(v));
    for (double& v : s) v *= peak / m;
}

bool Write(const std::string& path, Signal s, double peak = 0.8) {
    Normalize(s, peak);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = std::uint32_t(s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : s)
        u16(std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    return bool(out);
}

Signal Tap() {
    Noise n;
    return Render(0.09, [&](double t) {
        return std::sin(kTau * 1400 * t) * Envelope(t, 0.001, 0.018) +
               0.3 * n() * Envelope(t, 0.0005, 0.004);
    });
}

Signal Victory() {
    const double notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    return Render(1.4, [&](double t) {
        double v = 0;
        for (int i = 0; i < 4; ++i) {
            double start = i * 0.13, local = t - start;
            if (local < 0) continue;
            double hold = i == 3 ? 0.5 : 0.16;
            v += Tone(kTau * Note(notes[i]) * local) * Envelope(local, 0.005, hold);
        }
        return v;
    });
}

// A whole number of cycles of every part, so that the clip loops without a click.
Signal LaserLoop() {
    return Render(1.0, [](double t) {
        double wobble = std::sin(kTau * 6 * t);
        double phase = kTau * 220 * t + 1.5 * std::sin(kTau * 440 * t) + 0.8 * wobble;
        return 0.6 * std::sin(phase) + 0.25 * std::sin(kTau * 110 * t) * (0.7 + 0.3 * wobble);
    });
}

Signal Gunshot() {
    Noise n;
    double low = 0;
    return Render(0.6, [&](double t) {
        low += (n() - low) * 0.08;  // a low-passed noise body under the crack
        return n() * Envelope(t, 0.0005, 0.03) + 1.5 * low * Envelope(t, 0.002, 0.15) +
               0.6 * std::sin(kTau * 70 * t) * Envelope(t, 0.002, 0.08);
    });
}

// A falling cry with vibrato: from..to Hz over the clip.
Signal Cry(double from, double to, double seconds, double brightness) {
    double phase = 0;
    return Render(seconds, [=](double t) mutable {
        double f = from + (to - from) * (t / seconds) + 12 * std::sin(kTau * 7 * t);
        phase += kTau * f / kRate;
        double v = std::sin(phase) + brightness * std::sin(2 * phase) +
                   brightness * 0.5 * std::sin(3 * phase);
        return v * Envelope(t, 0.03, seconds * 0.45);
    });
}

Signal Hit(double pitch, std::uint32_t seed) {
    Noise n{seed};
    double low = 0;
    return Render(0.3, [&, pitch](double t) {
        low += (n() - low) * 0.2;
        double f = pitch * (1 + 2 * std::exp(-t / 0.02));  // the pitch drops like a thump
        return std::sin(kTau * f * t) * Envelope(t, 0.001, 0.07) +
               0.8 * low * Envelope(t, 0.001, 0.03);
    });
}

// An engine going past: pitch falls as it passes (Doppler), loudest at the middle.
Signal CarPass(double engineHz, double seconds) {
    double phase = 0;
    Noise n;
    return Render(seconds, [=](double t) mutable {
        double x = (t / seconds - 0.5) * 2;  // -1 approaching, +1 leaving
        double doppler = 1 + 0.12 * (-x / std::sqrt(x * x + 0.05));
        phase += kTau * engineHz * doppler / kRate;
        double engine = 0;
        for (int h = 1; h <= 6; ++h) engine += std::sin(h * phase) / h;
        double loud = 1 / (1 + 12 * x * x);
        return (engine + 0.15 * n()) * loud;
    });
}

// Eight bars at 120 beats a minute: a bass line under a simple melody; loops seamlessly.
Signal BackgroundTune() {
    const int melody[] = {3, 7, 10, 7, 5, 8, 12, 8, 3, 7, 10, 15, 14, 10, 7, 5};
    const int bass[] = {-21, -21, -16, -16, -18, -18, -14, -14};
    const double beat = 0.5;
    return Render(8.0, [&](double t) {
        int step = int(t / beat) % 16;
        double local = std::fmod(t, beat);
        double lead = Tone(kTau * Note(melody[step]) * local) * Envelope(local, 0.01, 0.18);
        int bar = int(t / 1.0) % 8;
        double bl = std::fmod(t, 1.0);
        double low = std::sin(kTau * Note(bass[bar]) * bl) * Envelope(bl, 0.01, 0.5);
        double tick = (step % 2 == 0)
                          ? 0.15 * std::sin(kTau * 3000 * local) * Envelope(local, 0.0005, 0.01)
                          : 0;
        return 0.5 * lead + 0.6 * low + tick;
    });
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: synth_sounds OUTPUT_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    struct Clip {
        const char* name;
        Signal signal;
        double peak;
    };
    const Clip clips[] = {
        {"tap", Tap(), 0.7},
        {"victory", Victory(), 0.8},
        {"laser_loop", LaserLoop(), 0.5},
        {"gunshot", Gunshot(), 0.9},
        {"female_dead", Cry(950, 520, 0.9, 0.4), 0.7},
        {"male_dead_0", Cry(420, 190, 0.8, 0.6), 0.7},
        {"male_dead_1", Cry(330, 130, 1.0, 0.7), 0.7},
        {"hit_0", Hit(90, 1), 0.9},
        {"hit_1", Hit(120, 2), 0.9},
        {"hit_2", Hit(70, 3), 0.9},
        {"car_0", CarPass(85, 2.6), 0.6},
        {"car_1", CarPass(110, 2.2), 0.6},
        {"bg_music", BackgroundTune(), 0.45},
    };
    for (const Clip& c : clips) {
        std::string path = dir + "/" + c.name + ".wav";
        if (!Write(path, c.signal, c.peak)) {
            std::cerr << "synth_sounds: cannot write " << path << "\n";
            return 1;
        }
    }
    std::cout << "synth_sounds: " << std::size(clips) << " clips in " << dir << "\n";
    return 0;
}
