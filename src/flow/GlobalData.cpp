#include "flow/GlobalData.h"

#include "platform/core/World.h"

void GlobalData::Awake() {
    platform::SceneObject& object = Owner();
    if (!GetTransform().Parent()) GetWorld().DontDestroyOnLoad(object);
    // The name counts as taken even when its first object is gone.
    if (cache.count(object.Name())) {
        GetWorld().DestroyImmediate(object);
        return;
    }
    cache[object.Name()] = &object;
}
