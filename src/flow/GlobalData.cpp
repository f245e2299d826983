#include "flow/GlobalData.h"

#include "platform/core/RunContext.h"
#include "platform/core/World.h"

namespace {
struct Seen {
    std::map<std::string, platform::Ref<platform::SceneObject>> names;
};
}  // namespace

std::map<std::string, platform::Ref<platform::SceneObject>>& GlobalData::Cache() {
    return platform::RunContext::Get<Seen>().names;
}

void GlobalData::Awake() {
    auto& cache = Cache();
    platform::SceneObject& object = Owner();
    if (!GetTransform().Parent()) GetWorld().DontDestroyOnLoad(object);
    // The name counts as taken even when its first object is gone.
    if (cache.count(object.Name())) {
        GetWorld().DestroyImmediate(object);
        return;
    }
    cache[object.Name()] = &object;
}
