// A small scene with the managers, the speed buttons, the joystick and a level with the player
// figure and two agents on the aim layer, stepped by hand with scripted pointer input handed to
// the interface first, as the game does, and with physics in fixed steps.
#pragma once
#include <functional>
#include <optional>
#include <stdexcept>

#include "aiming/Joystick.h"
#include "aiming/Player.h"
#include "aiming/SpeedMaster.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/RunSettings.h"
#include "platform/input/Input.h"
#include "platform/io/DataDir.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UIEvents.h"
#include "progress/PlayerDataManager.h"
#include "support/ContentFixture.h"

class AimingFixture : public ContentFixture {
public:
    explicit AimingFixture(bool recording = false)
        : store_(std::string(SPEEDGAME_TEST_DIR) + "/fixtures/aiming:" + SPEEDGAME_CONTENT_DIR) {
        platform::RunSettings::Current().recording = recording;
        w.loop.fixedStep.push_back([this](float dt) { physics_.Step(dt); });
        platform::DataDir::Set(dir.File("data"));
        roots = platform::SceneBuilder::LoadScene(w.world, store_, "scene");
    }
    // One frame; `input` runs after last frame's input edges are cleared.
    void Frame(const std::function<void()>& input = nullptr) {
        platform::Input::BeginFrame();
        if (input) input();
        ui.Process();
        w.Step();
    }
    // The screen centre of a shown interface element.
    platform::Vec2 Centre(const std::string& element) {
        std::optional<platform::Vec2> at = ui.ElementCentre(element);
        if (!at) throw std::runtime_error("no shown element " + element);
        return *at;
    }
    platform::SceneObject& Find(const std::string& path) {
        for (auto* root : roots)
            if (path.rfind(root->Name() + "/", 0) == 0)
                return root->GetTransform().Find(path.substr(root->Name().size() + 1))->Owner();
        throw std::runtime_error("no object " + path);
    }
    // Where the player figure holds the gun.
    static constexpr const char* kHand =
        "World/Level/Player/Hips/Spine/Chest/UpperArmR/LowerArmR/HandR";

    GameManager& Game() { return *GameManager::Instance(); }
    SpeedMaster& Master() { return *SpeedMaster::Instance(); }
    Player& ThePlayer() { return *Player::Instance(); }
    SpeedAgent& Agent(int i) {
        return *LevelManager::Instance()
                    ->GetLevelSetup()
                    ->SpeedAgents()[static_cast<std::size_t>(i)]
                    .Get();
    }

    std::vector<platform::SceneObject*> roots;
    platform::UIEvents ui{w.world};

private:
    platform::PhysicsWorld physics_{w.world};
    platform::AssetStore store_;
};
