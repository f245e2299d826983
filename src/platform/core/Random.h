// Every random draw of the game, from one seeded generator so that a seed replays a run.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    static void Seed(std::uint64_t seed) { Engine().seed(seed); }
    // A float in [min, max], both ends included.
    static float Range(float min, float max) {
        if (max <= min) return min;
        std::uniform_real_distribution<double> d(min, std::nextafter(double(max), double(max) + 1));
        return static_cast<float>(std::min(d(Engine()), double(max)));
    }
    // An integer in [min, max): max excluded; min when the range is empty.
    static int Range(int min, int max) {
        if (max <= min) return min;
        std::uniform_int_distribution<int> d(min, max - 1);
        return d(Engine());
    }

private:
    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine{0};
        return engine;
    }
};

}  // namespace platform
