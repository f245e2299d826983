/*
 * Gives a race result its text; a value outside the three named ones falls through to "Unknown".
 */
#include "levels/running/Result.h"

namespace LevelSetupRunning {

const char* ResultName(Result result) {
    switch (result) {
        case Result::Undecided:
            return "Undecided";
        case Result::Won:
            return "Won";
        case Result::Lost:
            return "Lost";
    }
    return "Unknown";
}

}  // namespace LevelSetupRunning
