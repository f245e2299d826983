/*
 * Ties the girl's fall and the team's run into one level. StartSimulation sets both going in the
 * same call, so their timing relative to each other is the same on every attempt until the player
 * acts. EndLevel turns the player and hands the result on to the team and, on a victory, to the
 * girl. Validate works out beforehand that there is ground to end the fall and how long the fall
 * takes.
 */
#include "levels/fire/LevelSetupFire.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flow/LevelNeeds.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/physics/Collider.h"

namespace LevelSetupFire {

void LevelSetupFire::Bind(platform::FieldBinder& b) {
    LevelSetup::Bind(b);
    b.Field("fireFighterTeam", fireFighterTeam);
    b.Field("girl", girl);
    b.Field("rotX", rotX);
}

void LevelSetupFire::Validate(const platform::ContentCheck& check) const {
    LevelSetup::Validate(check);
    check.InRange("rotX", rotX, -90, 90);
    // The fall decides the level; the team moves what saves her.
    check.Require(girl && fireFighterTeam, "girl",
                  "and fireFighterTeam must both be set: her fall decides the level");
    RequireListed(check, "girl", girl.Get());
    // Her fall ends on the ground at the latest.
    const platform::SceneObject& level = Owner();
    LevelNeeds::Collider(check, "girl", level, false, Girl::kGroundTag);
    // Looks for the highest ground at or below her, by the height of the colliders' objects, not
    // of their surfaces. With her at 12 and grounds at 0, 1 and 15 it picks 1, a fall of 11. Minus
    // infinity stays if none qualifies, which the finite test then reports.
    float ground = -std::numeric_limits<float>::infinity();
    for (const platform::Collider* c : level.GetComponentsInChildren<platform::Collider>(true))
        if (c->Owner().CompareTag(Girl::kGroundTag) &&
            c->Owner().GetTransform().Position().y <= girl->GetTransform().Position().y)
            ground = std::max(ground, c->Owner().GetTransform().Position().y);
    check.Require(std::isfinite(ground), "girl", "no ground lies below the girl to end her fall");
    LevelNeeds::Within(check, "girl", girl->FallSecondsTo(ground), DecisionBound(),
                       "the girl's fall to the ground");
}

void LevelSetupFire::StartSimulation() {
    LevelSetup::StartSimulation();
    if (FireFighterTeam* team = fireFighterTeam.Get()) team->StartMovingAround();
    if (Girl* g = girl.Get()) g->StartFalling();
    BeginAiming();
}

void LevelSetupFire::EndLevel(bool victory) {
    // The turn is only started, not waited for: the celebration or mourning and Finish follow in
    // the same call.
    StartRoutine(IDirectPlayer(rotX, 0));
    FireFighterTeam* team = fireFighterTeam.Get();
    if (victory) {
        if (team) team->Celebrate();
        if (Girl* g = girl.Get()) g->Celebrate();
    } else if (team) {
        team->Mourn();
    }
    Finish(1);
}

}  // namespace LevelSetupFire
