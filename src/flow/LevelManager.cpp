/*
 * Turns a level number into a running level. The number is reduced to a place in the template list
 * and a lap, and the lap is capped at the last one the template's table changes. From lap 2 on a
 * changed copy of the authored tree is made and kept in a cache, which Validate and play both go
 * through. InitLevel fetches the template before it clears the world node, so a template refused
 * at that point leaves the old level standing. Failures that come of a lap are reported under the
 * lap table's field, the others under the template's.
 */
#include "flow/LevelManager.h"

#include <algorithm>
#include <stdexcept>

#include "flow/LevelNeeds.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/ContentError.h"
#include "platform/content/SceneBuilder.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"

namespace {
// Whether the expanded tree holds a component of one of the types, at any depth.
bool Holds(const nlohmann::json& node, std::initializer_list<const char*> types) {
    // A missing key, or one that is no array, counts as empty. A component without a type reads as
    // "" and so matches none of the names asked for.
    if (const auto it = node.find("components"); it != node.end() && it->is_array())
        for (const auto& component : *it)
            for (const char* type : types)
                if (component.value("type", "") == type) return true;
    if (const auto it = node.find("children"); it != node.end() && it->is_array())
        for (const auto& child : *it)
            if (Holds(child, types)) return true;
    return false;
}

// Why a template can be no level, or "" when it can be one.
std::string NotALevel(const platform::Prefab& level) {
    // The managers are looked for in the whole tree, the set-up on the root only. A template with
    // both faults is reported for its managers, as that test comes first.
    if (Holds(level.Tree(), {"LevelManager", "GameManager"}))
        return "holds the game's managers: a level would create itself again";
    // The manager plays the set-up on the root: a level without one has nothing to end it.
    if (!LevelNeeds::RootCarries(level, [](const platform::Component& c) {
            return dynamic_cast<const LevelSetup*>(&c) != nullptr;
        }))
        return "has no level set-up on its root: nothing could end it";
    return "";
}

std::string TemplateField(std::size_t index) {
    return "levelSetupTemplates[" + std::to_string(index) + "]";
}

std::string LapsField(std::size_t index) { return "laps[" + std::to_string(index) + "]"; }
}  // namespace

void LevelManager::Validate(const platform::ContentCheck& check) const {
    for (std::size_t i = 0; i < levelSetupTemplates.size(); ++i) {
        const auto& ref = levelSetupTemplates[i];
        // Templates that load later are passed over; GetLevelSetupTemplate puts them through the
        // same NotALevel test when their level is played.
        if (!ref.LoadedAtOnce()) continue;
        const std::string fault = NotALevel(*ref.Load());
        check.Require(fault.empty(), TemplateField(i), "template '" + ref.name + "' " + fault);
    }
    for (std::size_t t = 0; t < laps.size(); ++t) {
        const LapTable& table = laps[t];
        const std::string field = LapsField(t);
        table.Check(check, field);
        // LapsOf returns the first table with the name, so a repeated one gets another table's
        // address back. With tables for A, B and A, the third is refused as laps[2].
        check.Require(LapsOf(table.levelTemplate) == &table, field + ".template",
                      "'" + table.levelTemplate + "' has a lap table already");
        const auto ref = std::find_if(levelSetupTemplates.begin(), levelSetupTemplates.end(),
                                      [&](const auto& r) { return r.name == table.levelTemplate; });
        // The lines below dereference ref, so they count on Require not returning when the
        // template is not in the list.
        check.Require(ref != levelSetupTemplates.end(), field + ".template",
                      "'" + table.levelTemplate + "' is not in levelSetupTemplates");
        if (!ref->LoadedAtOnce()) continue;
        const auto index = static_cast<std::size_t>(ref - levelSetupTemplates.begin());
        // Each lap through the same checks as the authored template: a lap can make a value
        // its component refuses.
        for (int lap = 2; lap <= table.LastLap(); ++lap) {
            // Both kinds of exception are reduced to their text, so that the refusal names the lap
            // table's field and starts with the lap. The loop begins at 2 because lap 1 is the
            // authored template; a table whose LastLap is 1 makes no pass at all.
            std::string fault;
            try {
                platform::SceneBuilder::Validate(*ref->store, {&InLap(index, table, lap)->Tree()},
                                                 false);
            } catch (const std::invalid_argument& e) {
                fault = e.what();
            } catch (const platform::ContentError& e) {
                fault = e.what();
            }
            check.Require(fault.empty(), field, LapOf(lap, table) + fault);
        }
    }
}

// The result points into laps: it holds only while that vector is unchanged, and RefuseLap relies
// on it to get the table's index back.
const LapTable* LevelManager::LapsOf(const std::string& levelTemplate) const {
    for (const LapTable& table : laps)
        if (table.levelTemplate == levelTemplate) return &table;
    return nullptr;
}

std::shared_ptr<const platform::Prefab> LevelManager::InLap(std::size_t index,
                                                            const LapTable& table, int lap) const {
    // The key is the place in the list, not the name, so a template listed twice gets a copy for
    // each place. The table is not part of the key: callers must pass the one that belongs to the
    // template at index.
    const std::pair key{index, lap};
    if (auto it = lapTemplates_.find(key); it != lapTemplates_.end()) return it->second;
    const auto& ref = levelSetupTemplates[index];
    // Each lap is made from the authored tree and not from the lap before, so multipliers do not
    // pile up: lap 3 scales the authored value by its own factor alone. If Apply throws, nothing
    // is cached and the next call tries again.
    const std::shared_ptr<const platform::Prefab> authored = ref.Load();
    auto made = std::make_shared<const platform::Prefab>(*ref.store, authored->Name(),
                                                         table.Apply(authored->Tree(), lap));
    lapTemplates_[key] = made;
    return made;
}

std::string LevelManager::LapOf(int lap, const LapTable& table) {
    return "lap " + std::to_string(lap) + " of '" + table.levelTemplate + "': ";
}

void LevelManager::RefuseLap(int level, const std::string& why) const {
    // The level's template must have a lap table, since the pointer is used untested. Both callers
    // come here only for a played lap of 2 or more, which PlayedLap gives only when there is a
    // table.
    const auto& ref = levelSetupTemplates[TemplateIndex(level)];
    const LapTable* table = LapsOf(ref.name);
    throw platform::ContentError(
        ref.store->PathOf(ref.name, platform::Prefab::kFileExtension), Name(),
        "LevelManager." + LapsField(static_cast<std::size_t>(table - laps.data())),
        LapOf(PlayedLap(level), *table) + why);
}

std::size_t LevelManager::TemplateIndex(int level) const {
    // 64-bit: level - 1 must not overflow for the smallest level number.
    const long long n = static_cast<long long>(levelSetupTemplates.size());
    // The remainder of a negative number is negative or 0 in C++, hence the added n and the second
    // remainder. With 5 templates level 7 gives (1 + 5) % 5 = 1, and level 0 gives (-1 + 5) % 5 =
    // 4, the last template.
    return static_cast<std::size_t>(((static_cast<long long>(level) - 1) % n + n) % n);
}

std::shared_ptr<const platform::Prefab> LevelManager::GetLevelSetupTemplate(int level) const {
    if (levelSetupTemplates.empty()) return nullptr;
    const std::size_t index = TemplateIndex(level);
    const auto& ref = levelSetupTemplates[index];
    std::shared_ptr<const platform::Prefab> chosen = ref.Load();
    // The authored template is tested even when a later lap is to be played, and before that lap
    // is made.
    if (const std::string fault = NotALevel(*chosen); !fault.empty())
        throw platform::ContentError(ref.store->PathOf(ref.name, platform::Prefab::kFileExtension),
                                     Name(), "LevelManager." + TemplateField(index),
                                     "template '" + ref.name + "' " + fault);
    const int lap = PlayedLap(level);
    // Past this line LapsOf cannot return nullptr, because PlayedLap answers 1 for a template
    // without a table.
    if (lap < 2) return chosen;
    try {
        return InLap(index, *LapsOf(ref.name), lap);
    } catch (const std::invalid_argument& e) {
        RefuseLap(level, e.what());
    }
}

int LevelManager::Lap(int level) const {
    const long long n = static_cast<long long>(levelSetupTemplates.size());
    // The empty list is sorted out before the division by n. With 5 templates level 5 is still lap
    // 1, level 6 gives 5 / 5 + 1 = 2 and level 11 gives 3.
    if (n == 0 || level <= n) return 1;
    return static_cast<int>((static_cast<long long>(level) - 1) / n + 1);
}

int LevelManager::PlayedLap(int level) const {
    if (levelSetupTemplates.empty()) return 1;
    const LapTable* table = LapsOf(levelSetupTemplates[TemplateIndex(level)].name);
    // With a LastLap of 3, a level in lap 7 plays lap 3's values, which InLap then finds under one
    // key instead of making a copy for each further lap.
    return table ? std::min(Lap(level), table->LastLap()) : 1;
}

bool LevelManager::BeginsLap(int level) const {
    const long long n = static_cast<long long>(levelSetupTemplates.size());
    // With 5 templates this holds for levels 6 and 11 but not for level 1. With a single template
    // it holds for every level from 2 on.
    return n > 0 && level > n && (static_cast<long long>(level) - 1) % n == 0;
}

bool LevelManager::Harder(int lap) const {
    // One table reaching the lap is enough, whichever template it belongs to. If the longest table
    // has a LastLap of 3, laps 2 and 3 are harder and lap 4 is not.
    return lap >= 2 && std::any_of(laps.begin(), laps.end(),
                                   [lap](const LapTable& t) { return t.LastLap() >= lap; });
}

void LevelManager::InitLevel(int level) {
    std::shared_ptr<const platform::Prefab> chosen = GetLevelSetupTemplate(level);
    platform::World& world = GetWorld();
    platform::SceneObject* parent = worldspaceTransf.Get();
    if (parent) {
        // The children are walked from the last to the first, so the places still to be visited
        // stay right even if a child leaves the list on the way.
        platform::Transform& node = parent->GetTransform();
        // The old level goes inactive at once: none of its agents or routines may act in the
        // frame that replaces it (end the new level, hand it the aim).
        for (int i = node.ChildCount() - 1; i >= 0; --i) {
            platform::SceneObject& old = node.GetChild(i).Owner();
            old.SetActive(false);
            world.Destroy(old);
        }
    }
    // From here until the new instance is complete GetLevelSetup gives nullptr, also when making
    // it throws, so nobody is handed the set-up of the level just cleared.
    levelSetup = nullptr;
    if (!chosen) {
        platform::Log::Error("No level can be created for level " + std::to_string(level) +
                             ": the list of level templates is empty");
        return;
    }
    platform::SceneObject* instance = nullptr;
    try {
        instance = &chosen->Instantiate(world, parent);
    } catch (const platform::ContentError& e) {
        // A later lap's values go through the components' checks as the level is made.
        if (PlayedLap(level) < 2) throw;
        // RefuseLap does not return, so instance is set whenever the code below is reached. For an
        // authored lap the error goes on unchanged, as no lap table had a part in it.
        RefuseLap(level, e.what());
    }
    // Only the instance's root is asked, which is why NotALevel insists on a set-up there.
    levelSetup = instance->GetComponent<LevelSetup>();
    // The lap traced is the level's own, uncapped, so it can be higher than the one whose values
    // are played.
    platform::Trace::Emit("level",
                          {{"level", level}, {"lap", Lap(level)}, {"template", chosen->Name()}});
}

std::vector<std::string> LevelManager::TemplateNames() const {
    std::vector<std::string> names;
    for (const auto& t : levelSetupTemplates) names.push_back(t.name);
    return names;
}
