// A benchmark's game on one level of the shipped main scene, with its data in the program's
// scratch directory, and the tap that starts a level.
#pragma once
#include <string>

#include "../tests/support/LevelList.h"
#include "BenchScratch.h"
#include "app/Game.h"
#include "platform/input/Input.h"

// The level of template "levels/<name>"; `program` names the scratch directory.
inline Game::Config BenchLevel(const std::string& name, const std::string& program) {
    Game::Config config;
    config.contentDir = SPEEDGAME_CONTENT_DIR;
    config.dataDir = BenchScratch(program).string();
    config.level = LevelNumberOf(name);
    return config;
}

// The pointer pressed at a point for a frame, then released for a frame.
inline void BenchTap(Game& game, float dt, platform::Vec2 at = {360, 640}) {
    game.SetInputFeed([at] { platform::Input::PressPointer(at); });
    game.RunFrame(dt);
    game.SetInputFeed([] { platform::Input::ReleasePointer(); });
    game.RunFrame(dt);
    game.SetInputFeed(nullptr);
}
