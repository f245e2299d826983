// The phases of a level.
#pragma once
#include <cstdint>

enum class GamePhase : std::int32_t {
    TapToStart = 0,
    Simulation = 1,
    SpeedManipulation = 2,
    EndGame = 3
};

const char* GamePhaseName(GamePhase phase);
