// Hands out instances of templates whose root carries a pooled object of type T: a free
// (inactive) instance of the same template first, in creation order, else a new one at the
// top of the scene. A pool never destroys what it made; instances live and die with the scene
// objects they are placed under, and a destroyed one is forgotten.
#pragma once
#include <map>
#include <type_traits>
#include <vector>

#include "fx/PoolObject.h"
#include "platform/content/Prefab.h"
#include "platform/io/Log.h"

class Pool {
public:
    explicit Pool(platform::World& world) : world_(world) {}

    // nullptr without a template, or when the template's pooled object is not a T (logged; a
    // free instance then stays free).
    template <class T>
    T* GetObj(const platform::Prefab* templ) {
        static_assert(std::is_base_of_v<PoolObject, T>);
        if (!templ) return nullptr;
        std::vector<platform::Ref<PoolObject>>& list = poolDict[templ];
        std::erase_if(list, [](const platform::Ref<PoolObject>& o) { return !o; });
        for (const auto& ref : list) {
            PoolObject* o = ref.Get();
            if (o->Status() == PoolObjectStatus::Inactive) {
                T* reused = AsAsked<T>(o, *templ);
                if (reused) reused->Active();
                return reused;
            }
        }
        platform::SceneObject& instance = templ->Instantiate(world_);
        T* made = AsAsked<T>(instance.GetComponent<PoolObject>(), *templ);
        if (!made) {
            world_.DestroyImmediate(instance);
            return nullptr;
        }
        made->Setup();
        made->Active();
        list.emplace_back(made);
        return made;
    }
    // The same, placed under parent keeping its world pose.
    template <class T>
    T* GetObj(const platform::Prefab* templ, platform::Transform& parent) {
        T* made = GetObj<T>(templ);
        if (made) made->Transf()->SetParent(&parent, true);
        return made;
    }

    // For each template, every live instance made from it, in creation order.
    std::map<const platform::Prefab*, std::vector<platform::Ref<PoolObject>>> poolDict;

private:
    // One template asked for with two types would otherwise hand out the wrong type.
    template <class T>
    static T* AsAsked(PoolObject* object, const platform::Prefab& templ) {
        T* typed = dynamic_cast<T*>(object);
        if (!typed)
            platform::Log::Error("Pool: template '" + templ.Name() +
                                 "' has no pooled object of the asked type");
        return typed;
    }

    platform::World& world_;
};
