// Where the player's own hand and the gun in it lie on the screen: the rectangle their meshes
// cover through the player's camera, the beam the gun fires left out (it reaches out to what it
// hits and hides nothing).
#pragma once
#include <optional>

#include "aiming/LaserBeam.h"
#include "aiming/Player.h"
#include "aiming/ScreenBounds.h"

inline constexpr const char* kHeldHand = "Hips/Spine/Chest/UpperArmR/LowerArmR/HandR";

inline std::optional<platform::ScreenRect> HeldHandOnScreen(const Player& player) {
    const platform::Transform* hand = player.GetTransform().Find(kHeldHand);
    if (!hand || !player.Cam()) return std::nullopt;
    std::optional<platform::ScreenRect> rect;
    auto add = [&](const platform::Transform& part) {
        if (auto r = ScreenBounds::OfFigure(*player.Cam(), part.Owner()))
            rect = rect ? ScreenBounds::Union(*rect, *r) : *r;
    };
    for (int i = 0; i < hand->ChildCount(); ++i) {
        const platform::Transform& part = hand->GetChild(i);
        if (!part.Owner().GetComponent<LaserGun>()) {
            add(part);
            continue;
        }
        for (int j = 0; j < part.ChildCount(); ++j)
            if (!part.GetChild(j).Owner().GetComponent<LaserBeam>()) add(part.GetChild(j));
    }
    return rect;
}
