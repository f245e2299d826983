// A weak handle to an object of the world: it reads as none once its target is destroyed.
#pragma once
#include <cstdint>
#include <type_traits>

#include "platform/core/HandleTable.h"
#include "platform/core/Object.h"

namespace platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    // The target, or nullptr when there is none or it was destroyed.
    T* Get() const {
        if (!target_) return nullptr;
        return HandleTable::Lookup(slot_, generation_) ? target_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset(T* target = nullptr) {
        target_ = target;
        if (target) {
            slot_ = target->HandleSlot();
            generation_ = target->HandleGeneration();
        }
    }

    // Two handles are equal when they reach the same live object, or both reach none.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace platform
