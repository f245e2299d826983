/*
 * Maps each phase to the fixed text GameManager writes into the trace; values outside the enum
 * give "Unknown".
 */
#include "flow/GamePhase.h"

const char* GamePhaseName(GamePhase phase) {
    switch (phase) {
        case GamePhase::TapToStart:
            return "TapToStart";
        case GamePhase::Simulation:
            return "Simulation";
        case GamePhase::SpeedManipulation:
            return "SpeedManipulation";
        case GamePhase::EndGame:
            return "EndGame";
    }
    return "Unknown";
}
