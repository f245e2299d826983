/*
 * Gives each object an instance id and a handle slot, and frees the slot once, in MarkDestroyed or
 * at the latest on destruction.
 */
#include "platform/core/Object.h"

#include "platform/core/HandleTable.h"

namespace platform {
namespace {
int nextInstanceId = 1;
}  // namespace

Object::Object() : instanceId_(nextInstanceId++) {
    HandleTable::Handle handle = HandleTable::Acquire(this);
    slot_ = handle.slot;
    generation_ = handle.generation;
}

Object::~Object() { MarkDestroyed(); }

void Object::MarkDestroyed() {
    if (!alive_) return;
    alive_ = false;
    HandleTable::Release(slot_);
}

}  // namespace platform
