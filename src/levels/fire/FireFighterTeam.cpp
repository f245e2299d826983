/*
 * Moves the team's node along a sine about the point where it stood when the run began, and keeps
 * the two run animations in step with the direction. The run is an endless routine, so both
 * endings stop it before they do anything else. Celebrate then glides the node back to the centre
 * and hides the mattress on arrival, while Mourn hides it at once and leaves the team where it is.
 */
#include "levels/fire/FireFighterTeam.h"

#include <cmath>

#include "flow/LevelNeeds.h"
#include "fx/Glide.h"
#include "levels/fire/Girl.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace LevelSetupFire {

void FireFighterTeam::Bind(platform::FieldBinder& b) {
    b.Field("radius", radius);
    b.Field("T", T);
    b.Field("matressObj", matressObj);
    b.Field("unit0", unit0);
    b.Field("unit1", unit1);
    b.Field("centerX", centerX);
}

void FireFighterTeam::Validate(const platform::ContentCheck& check) const {
    // The run's phase is its time over T: a period of zero or less has no phase.
    check.Positive("T", T);
    check.NonNegative("radius", radius);
    check.Finite("centerX", centerX);
    check.Require(unit0 && unit1, "unit0", "and unit1 must both be set: the team is two");
    check.Require(matressObj.Get() != nullptr, "matressObj", "the team holds the mattress");
    // The girl is saved on the mattress's collider.
    LevelNeeds::Collider(check, "matressObj", *matressObj, false, Girl::kMatressTag);
}

void FireFighterTeam::StartMovingAround() { StartRoutine(IMoveAround()); }

platform::Routine FireFighterTeam::IMoveAround() {
    float t = 0;
    platform::Transform& node = GetTransform();
    const platform::Vec3 start = node.Position();
    // From here on the place where the team stands replaces the bound centerX, and CentreOfTheRun
    // relies on it at the end.
    centerX = start.x;
    bool movingRight = true;
    // The loop changes animations only when the direction changes, so the first pair is started
    // here. One man runs forwards while the other runs backwards.
    if (FireFighter* u = unit0.Get()) u->PlayRunAnim(true);
    if (FireFighter* u = unit1.Get()) u->PlayRunAnim(false);
    for (;;) {
        const float a = t / T;
        // The sine rises in the first and last quarters of the period. With T 4 and radius 3 the
        // team is 3 to the right at t = 1, back at the centre at 2, and 3 to the left at 3, where
        // it turns right again.
        const bool right = a < 0.25f || a > 0.75f;
        if (right != movingRight) {
            movingRight = right;
            if (FireFighter* u = unit0.Get()) u->PlayRunAnim(movingRight);
            if (FireFighter* u = unit1.Get()) u->PlayRunAnim(!movingRight);
        }
        node.SetPosition(
            {centerX + std::sin(2 * platform::Mathf::PI * a) * radius, start.y, start.z});
        t += GetWorld().GetTime().deltaTime;
        // Taking T off, not resetting to zero, keeps the remainder: 4.02 becomes 0.02 and the
        // motion has no hitch.
        if (t > T) t -= T;
        co_await platform::NextFrame();
    }
}

void FireFighterTeam::Celebrate() {
    // A run still going would set the position every frame and fight the glide.
    StopAllRoutines();
    if (FireFighter* u = unit0.Get()) u->Celebrate();
    if (FireFighter* u = unit1.Get()) u->Celebrate();
    StartRoutine(IBackToTheCentre());
}

platform::Routine FireFighterTeam::IBackToTheCentre() {
    // Carried back with the girl on it, so that she comes down onto the mattress, not a gap.
    co_await StartRoutine(Glide(GetTransform(), CentreOfTheRun(), kGlideSpeed));
    if (platform::SceneObject* matress = matressObj.Get()) matress->SetActive(false);
}

platform::Vec3 FireFighterTeam::CentreOfTheRun() const {
    const platform::Vec3 p = GetTransform().Position();
    return {centerX, p.y, p.z};
}

void FireFighterTeam::Mourn() {
    StopAllRoutines();
    if (FireFighter* u = unit0.Get()) u->Mourn();
    if (FireFighter* u = unit1.Get()) u->Mourn();
    if (platform::SceneObject* matress = matressObj.Get()) matress->SetActive(false);
}

}  // namespace LevelSetupFire
