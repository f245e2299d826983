// One shared instance of a behaviour class: the stored one while it lives, else the first active
// object of the class in the world (possibly none). Never creates one.
#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/RunContext.h"
#include "platform/core/World.h"

template <class T>
class SingletonMono : public platform::Behaviour {
public:
    static T* Instance() {
        platform::Ref<T>& stored = platform::RunContext::Get<Stored>().instance;
        if (T* live = stored.Get()) return live;
        platform::World* world = platform::World::Active();
        stored = world ? world->FindObjectOfType<T>() : nullptr;
        return stored.Get();
    }

private:
    struct Stored {
        platform::Ref<T> instance;
    };
};
