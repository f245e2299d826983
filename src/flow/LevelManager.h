// Chooses the template of a level number (the list cycles), destroys what is under the world
// node and makes a fresh instance of that template there, as the level's lap plays it: each
// pass through the list is a lap, and a template's lap table makes it a little harder in each.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "flow/LapTable.h"
#include "flow/LevelSetup.h"
#include "platform/content/LazyAssetRef.h"
#include "platform/content/Prefab.h"
#include "platform/core/SingletonMono.h"

class LevelManager : public SingletonMono<LevelManager> {
public:
    void Bind(platform::FieldBinder& b) override {
        b.Field("worldspaceTransf", worldspaceTransf);
        b.Field("levelSetupTemplates", levelSetupTemplates);
        b.Field("laps", laps);
    }

    // A template that holds a level manager or a game manager would make itself again when its
    // managers wake: refused here when the templates are loaded with the content, else when
    // its level is first played.
    void Validate(const platform::ContentCheck& check) const override;

    void InitLevel(int level);
    // The current level's set-up; nullptr before the first level or when it has none.
    LevelSetup* GetLevelSetup() const { return levelSetup.Get(); }
    platform::SceneObject* WorldspaceTransf() const { return worldspaceTransf.Get(); }
    // The templates' names in level order ("levels/oldman"); level n plays the (n-1)th, cycling.
    std::vector<std::string> TemplateNames() const;
    // The lap of a level number: ceil(level / templates), 1 for every level up to the first
    // lap's end (those below 1 too).
    int Lap(int level) const;
    // The lap whose values the level plays: its lap, or its template's last lap if that is
    // sooner (from there on a template plays the same).
    int PlayedLap(int level) const;
    // Whether the level is the first of a lap after the first.
    bool BeginsLap(int level) const;
    // Whether a lap asks more than the one before it: some template changes in it.
    bool Harder(int lap) const;

private:
    // The template for a level number, loaded when first played; nullptr when the list is
    // empty. Any level number picks one, also those below 1 (a save file may hold any). Throws
    // ContentError for a template that cannot be used, among them one that holds a level
    // manager or a game manager: it would make itself again when its managers wake.
    std::shared_ptr<const platform::Prefab> GetLevelSetupTemplate(int level) const;
    // The place in levelSetupTemplates of a level's template; the list must not be empty.
    std::size_t TemplateIndex(int level) const;
    // The lap table of a template, or nullptr.
    const LapTable* LapsOf(const std::string& levelTemplate) const;
    // The template of levelSetupTemplates[index] as it plays in a lap of its table, made on
    // first use; throws std::invalid_argument when the table cannot apply. Its values are
    // checked when it is built, as any template's.
    std::shared_ptr<const platform::Prefab> InLap(std::size_t index, const LapTable& table,
                                                  int lap) const;
    // "lap 3 of 'levels/fire': ", the start of a refused lap's message.
    static std::string LapOf(int lap, const LapTable& table);
    // Throws ContentError naming the level's lap table, its lap and why it cannot be played.
    [[noreturn]] void RefuseLap(int level, const std::string& why) const;

    platform::Ref<platform::SceneObject> worldspaceTransf;
    std::vector<platform::LazyAssetRef<platform::Prefab>> levelSetupTemplates;
    std::vector<LapTable> laps;
    platform::Ref<LevelSetup> levelSetup;
    // Each template's laps once made: (template's place, lap).
    mutable std::map<std::pair<std::size_t, int>, std::shared_ptr<const platform::Prefab>>
        lapTemplates_;
};
