// Chooses the template of a level number (the list cycles), destroys what is under the world
// node and makes a fresh instance of that template there.
#pragma once
#include <string>
#include <vector>

#include "flow/LevelSetup.h"
#include "platform/content/LazyAssetRef.h"
#include "platform/content/Prefab.h"
#include "platform/core/SingletonMono.h"

class LevelManager : public SingletonMono<LevelManager> {
public:
    void Bind(platform::FieldBinder& b) override {
        b.Field("worldspaceTransf", worldspaceTransf);
        b.Field("levelSetupTemplates", levelSetupTemplates);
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

private:
    // The template for a level number, loaded when first played; nullptr when the list is
    // empty. Any level number picks one, also those below 1 (a save file may hold any). Throws
    // ContentError for a template that cannot be used, among them one that holds a level
    // manager or a game manager: it would make itself again when its managers wake.
    std::shared_ptr<const platform::Prefab> GetLevelSetupTemplate(int level) const;

    platform::Ref<platform::SceneObject> worldspaceTransf;
    std::vector<platform::LazyAssetRef<platform::Prefab>> levelSetupTemplates;
    platform::Ref<LevelSetup> levelSetup;
};
