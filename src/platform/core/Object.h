// Base of everything the world owns (scene objects and components): a unique instance id and a
// slot in the handle table (HandleTable), so that Ref<T> can tell a destroyed object from a live
// one.
#pragma once
#include <cstdint>

namespace platform {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique among all objects created in this run.
    int GetInstanceID() const { return instanceId_; }
    // False once the object was destroyed, even while its memory waits for the end of the frame.
    bool IsAlive() const { return alive_; }

    std::uint32_t HandleSlot() const { return slot_; }
    std::uint32_t HandleGeneration() const { return generation_; }

protected:
    Object();
    virtual ~Object();
    // Invalidates every handle to this object. Called by the world when it destroys it.
    void MarkDestroyed();
    friend class World;

private:
    int instanceId_;
    std::uint32_t slot_;
    std::uint32_t generation_;
    bool alive_ = true;
    bool dying_ = false;  // its destruction hooks are running
};

}  // namespace platform
