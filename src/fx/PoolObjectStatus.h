// Whether a pooled object is in use or free for reuse.
#pragma once
#include <cstdint>

enum class PoolObjectStatus : std::int32_t {
    Active = 0,    // in use; its scene object is active
    Inactive = 1,  // free for reuse; its scene object is inactive
};
