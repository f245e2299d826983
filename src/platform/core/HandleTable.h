// The table behind the handles to objects (Ref) and to routines (RoutineHandle): slot ->
// (target, generation). A freed slot gets a new generation before it is reused, so stale handles
// never see the next occupant. One table serves every world, so that a handle can be asked
// whether its target still lives without knowing where it lived.
#pragma once
#include <cstdint>

namespace platform {

class HandleTable {
public:
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;  // never 0 for a slot in use
    };

    static Handle Acquire(void* target);
    // Every handle to the slot reads as none from now on.
    static void Release(std::uint32_t slot);
    // The target, or nullptr when the slot was released since the handle was made.
    static void* Lookup(std::uint32_t slot, std::uint32_t generation);
};

}  // namespace platform
