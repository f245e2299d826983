// One shared instance of a behaviour class: the stored one while it lives, else the first active
// object of the class in the world (possibly none). Never creates one.
#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

template <class T>
class SingletonMono : public platform::Behaviour {
public:
    static T* Instance() {
        if (T* stored = instance_.Get()) return stored;
        platform::World* world = platform::World::Active();
        instance_ = world ? world->FindObjectOfType<T>() : nullptr;
        return instance_.Get();
    }

private:
    static inline platform::Ref<T> instance_;
};
