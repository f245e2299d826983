#include "flow/LevelManager.h"

#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"

const platform::Prefab* LevelManager::GetLevelSetupTemplate(int level) const {
    if (levelSetupTemplates.empty()) return nullptr;
    // 64-bit: level - 1 must not overflow for the smallest level number.
    long long n = static_cast<long long>(levelSetupTemplates.size());
    long long index = ((static_cast<long long>(level) - 1) % n + n) % n;
    return levelSetupTemplates[static_cast<std::size_t>(index)].Get();
}

void LevelManager::InitLevel(int level) {
    platform::World& world = GetWorld();
    platform::SceneObject* parent = worldspaceTransf.Get();
    if (parent) {
        platform::Transform& node = parent->GetTransform();
        for (int i = node.ChildCount() - 1; i >= 0; --i) world.Destroy(node.GetChild(i).Owner());
    }
    levelSetup = nullptr;
    const platform::Prefab* chosen = GetLevelSetupTemplate(level);
    if (!chosen) {
        platform::Log::Error("No level can be created for level " + std::to_string(level) +
                             ": the list of level templates is empty");
        return;
    }
    platform::SceneObject& instance = chosen->Instantiate(world, parent);
    levelSetup = instance.GetComponent<LevelSetup>();
    if (!levelSetup)
        platform::Log::Error("Level template '" + chosen->Name() +
                             "' has no LevelSetup on its root");
    platform::Trace::Emit("level", {{"level", level}, {"template", chosen->Name()}});
}
