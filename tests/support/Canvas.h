// An object of the game's interface by its path below the canvas ("CashCounter/Amount").
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"

inline platform::SceneObject& CanvasObject(Game& game, const std::string& path) {
    auto* found = game.GetWorld().Roots().front()->GetTransform().Find("Canvas/" + path);
    EXPECT_NE(found, nullptr) << path;
    return found->Owner();
}
