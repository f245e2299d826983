/*
 * Keeps targets in numbered slots that are reused last freed first; a handle finds its target only
 * while its generation equals the slot's.
 */
#include "platform/core/HandleTable.h"

#include <vector>

namespace platform {
namespace {
struct Slot {
    void* target = nullptr;
    // Starts at 1 so that a default handle {0, 0} does not match slot 0 when it is first filled.
    std::uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}
std::vector<std::uint32_t>& FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
}  // namespace

HandleTable::Handle HandleTable::Acquire(void* target) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot].target = target;
    return {slot, slots[slot].generation};
}

void HandleTable::Release(std::uint32_t slot) {
    Slot& s = Slots()[slot];
    s.target = nullptr;
    // A handle {5, 1} stops matching here: slot 5 moves to generation 2, which the next Acquire
    // hands out.
    ++s.generation;
    FreeSlots().push_back(slot);
}

void* HandleTable::Lookup(std::uint32_t slot, std::uint32_t generation) {
    const auto& slots = Slots();
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.target : nullptr;
}

}  // namespace platform
