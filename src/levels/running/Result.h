// Who arrived first in the race.
#pragma once
#include <cstdint>

namespace LevelSetupRunning {

enum class Result : std::int32_t {
    Undecided = 0,  // no runner has arrived yet
    Won = 1,        // the main runner arrived first
    Lost = 2        // another runner arrived first
};

const char* ResultName(Result result);

}  // namespace LevelSetupRunning
