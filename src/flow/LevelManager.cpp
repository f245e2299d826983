#include "flow/LevelManager.h"

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"

namespace {
// Whether the expanded tree holds a component of one of the types, at any depth.
bool Holds(const nlohmann::json& node, std::initializer_list<const char*> types) {
    if (const auto it = node.find("components"); it != node.end() && it->is_array())
        for (const auto& component : *it)
            for (const char* type : types)
                if (component.value("type", "") == type) return true;
    if (const auto it = node.find("children"); it != node.end() && it->is_array())
        for (const auto& child : *it)
            if (Holds(child, types)) return true;
    return false;
}

const char* const kHoldsManagers = "holds the game's managers: a level would create itself again";

bool HoldsManagers(const platform::Prefab& level) {
    return Holds(level.Tree(), {"LevelManager", "GameManager"});
}

std::string TemplateField(std::size_t index) {
    return "levelSetupTemplates[" + std::to_string(index) + "]";
}
}  // namespace

void LevelManager::Validate(const platform::ContentCheck& check) const {
    for (std::size_t i = 0; i < levelSetupTemplates.size(); ++i) {
        const auto& ref = levelSetupTemplates[i];
        if (ref.LoadedAtOnce())
            check.Require(!HoldsManagers(*ref.Load()), TemplateField(i),
                          "template '" + ref.name + "' " + kHoldsManagers);
    }
}

std::shared_ptr<const platform::Prefab> LevelManager::GetLevelSetupTemplate(int level) const {
    if (levelSetupTemplates.empty()) return nullptr;
    // 64-bit: level - 1 must not overflow for the smallest level number.
    long long n = static_cast<long long>(levelSetupTemplates.size());
    long long index = ((static_cast<long long>(level) - 1) % n + n) % n;
    const auto& ref = levelSetupTemplates[static_cast<std::size_t>(index)];
    std::shared_ptr<const platform::Prefab> chosen = ref.Load();
    if (HoldsManagers(*chosen))
        throw platform::ContentError(
            ref.store->PathOf(ref.name, platform::Prefab::kFileExtension), Name(),
            "LevelManager." + TemplateField(static_cast<std::size_t>(index)),
            "template '" + ref.name + "' " + kHoldsManagers);
    return chosen;
}

void LevelManager::InitLevel(int level) {
    std::shared_ptr<const platform::Prefab> chosen = GetLevelSetupTemplate(level);
    platform::World& world = GetWorld();
    platform::SceneObject* parent = worldspaceTransf.Get();
    if (parent) {
        platform::Transform& node = parent->GetTransform();
        // The old level goes inactive at once: none of its agents or routines may act in the
        // frame that replaces it (end the new level, hand it the aim).
        for (int i = node.ChildCount() - 1; i >= 0; --i) {
            platform::SceneObject& old = node.GetChild(i).Owner();
            old.SetActive(false);
            world.Destroy(old);
        }
    }
    levelSetup = nullptr;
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

std::vector<std::string> LevelManager::TemplateNames() const {
    std::vector<std::string> names;
    for (const auto& t : levelSetupTemplates) names.push_back(t.name);
    return names;
}
