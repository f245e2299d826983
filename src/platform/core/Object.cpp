#include "platform/core/Object.h"

#include <vector>

namespace platform {
namespace {
struct Slot {
    Object* object = nullptr;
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
int nextInstanceId = 1;
}  // namespace

Object::Object() : instanceId_(nextInstanceId++) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
}

Object::~Object() { MarkDestroyed(); }

void Object::MarkDestroyed() {
    if (!alive_) return;
    alive_ = false;
    auto& slot = Slots()[slot_];
    slot.object = nullptr;
    ++slot.generation;
    FreeSlots().push_back(slot_);
}

Object* HandleTable::Lookup(std::uint32_t slot, std::uint32_t generation) {
    const auto& slots = Slots();
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace platform
