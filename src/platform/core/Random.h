// Every random draw of the game, from one seeded generator so that a seed replays a run.
// The engine's output is specified bit for bit; the standard distributions are not (libc++
// and libstdc++ map it to other integers), so the mapping to ranges is our own and a seeded
// run draws the same values on every platform.
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>

#include "platform/core/RunContext.h"

namespace platform {

class Random {
public:
    static void Seed(std::uint64_t seed) { Engine().seed(seed); }
    // A float in [min, max], both ends included.
    static float Range(float min, float max) {
        if (max <= min) return min;
        return static_cast<float>(
            std::min(double(min) + (double(max) - min) * Unit(), double(max)));
    }
    // An integer in [min, max): max excluded; min when the range is empty.
    static int Range(int min, int max) {
        if (max <= min) return min;
        return static_cast<int>(std::int64_t(min) +
                                std::int64_t(Below(std::uint64_t(max) - std::uint64_t(min))));
    }

private:
    // An integer in [0, n), n > 0, uniform: draws that fall in the incomplete last block of n
    // values are drawn again (fewer than one in 2^32 for the game's small ranges).
    static std::uint64_t Below(std::uint64_t n) {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        for (;;)
            if (std::uint64_t x = Engine()(); x < limit) return x % n;
    }
    // A double in [0, 1], both ends included, from the engine's top 53 bits.
    static double Unit() {
        constexpr double kLargest = double((std::uint64_t(1) << 53) - 1);
        return double(Engine()() >> 11) / kLargest;
    }
    struct Engine64 {
        std::mt19937_64 engine{0};
    };
    static std::mt19937_64& Engine() { return RunContext::Get<Engine64>().engine; }
};

}  // namespace platform
