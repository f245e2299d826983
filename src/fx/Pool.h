// Hands out instances of templates whose root carries a pooled object of type T: a free
// (inactive) instance of the same template first, in creation order, else a new one at the
// top of the scene. A pool never destroys what it made; instances live and die with the scene
// objects they are placed under, and a destroyed one is forgotten.
#pragma once
#include <map>
#include <vector>

#include "fx/PoolObject.h"
#include "platform/content/Prefab.h"
#include "platform/io/Log.h"

class Pool {
  public:
    explicit Pool(platform::World& world) : world_(world) {}

    // nullptr without a template, or when the template's root has no T (logged).
    template <class T>
    T* GetObj(const platform::Prefab* templ) {
        if (!templ) return nullptr;
        std::vector<platform::Ref<PoolObject>>& list = poolDict[templ];
        std::erase_if(list, [](const platform::Ref<PoolObject>& o) { return !o; });
        for (const auto& ref : list) {
            PoolObject* o = ref.Get();
            if (o->Status() == PoolObjectStatus::Inactive) {
                o->Active();
                return static_cast<T*>(o);
            }
        }
        platform::SceneObject& instance = templ->Instantiate(world_);
        T* made = instance.GetComponent<T>();
        if (!made) {
            platform::Log::Error("Pool: template '" + templ->Name() +
                                 "' has no pooled object of the asked type");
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
    platform::World& world_;
};
