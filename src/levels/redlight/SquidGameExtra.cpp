#include "levels/redlight/SquidGameExtra.h"

#include "flow/LevelNeeds.h"
#include "levels/redlight/Bullet.h"
#include "levels/redlight/LevelSetupSquidGame.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"

namespace LevelSetupSquidGame {
namespace {
const char* Word(bool b) { return b ? "True" : "False"; }
}  // namespace

void SquidGameExtra::Bind(platform::FieldBinder& b) {
    b.Field("playerIndex", playerIndex);
    b.Field("runningSpeed", runningSpeed);
    b.Field("transf", transf);
    b.Field("gunAimTransf", gunAimTransf);
    b.Field("anim", anim);
    b.Field("markObj", markObj);
    b.Field("runAimName", runAimName);
    b.Field("fallAnimName", fallAnimName);
}

void SquidGameExtra::Validate(const platform::ContentCheck& check) const {
    check.Require(playerIndex >= 0, "playerIndex", "must be the extra's place in the extras");
    check.InRange("runningSpeed", runningSpeed, 0.f, 10.f);
    // A state the animator does not have would leave him standing as he runs or falls.
    for (auto [field, state] :
         {std::pair{"runAimName", &runAimName}, {"fallAnimName", &fallAnimName}})
        check.Require(!anim || anim->HasState(*state), field, "names no state of the animator");
    // His bullet meets his trigger volume, which may wait for his mark to be enabled.
    LevelNeeds::OwnCollider(check, Owner(), true, "", true);
}

void SquidGameExtra::StartRunning() { StartRoutine(IRun()); }

// Position is rebuilt from the starting x and y and a running z, so anything else that moves the
// object locally is overwritten on the next frame. At runningSpeed 2 and a frame of 0.02 s, z
// grows by 0.04. The loop has no end of its own; Die ends it.
platform::Routine SquidGameExtra::IRun() {
    if (platform::Animator* a = anim.Get()) a->Play(runAimName);
    if (!transf) co_return;
    platform::Transform& t = transf->GetTransform();
    const platform::Vec3 kept = t.LocalPosition();
    float z = kept.z;
    for (;;) {
        z += runningSpeed * GetWorld().GetTime().deltaTime;
        t.SetLocalPosition({kept.x, kept.y, z});
        co_await platform::NextFrame();
        // The object may have gone during the wait, and t refers to its transform, so this test
        // must come before t is used again.
        if (!transf) co_return;
    }
}

void SquidGameExtra::GetMarked() {
    marked = true;
    if (platform::SceneObject* mark = markObj.Get()) mark->SetActive(true);
    // Only a marked extra has a bullet coming: the crowd's template may keep the triggers off
    // until then, so that hundreds of runners cost the physics nothing.
    if (auto* trigger = GetComponent<platform::Collider>()) trigger->SetEnabled(true);
}

void SquidGameExtra::Die() {
    if (platform::SceneObject* mark = markObj.Get()) mark->SetActive(false);
    dead = true;
    // Ends IRun, so that the body does not slide on while the fall plays.
    StopAllRoutines();
    if (LevelSetupSquidGame* level = LevelSetupSquidGame::Current(); level && transf)
        level->GenerateBloodParticle(transf->GetTransform().Position());
    if (platform::Animator* a = anim.Get()) a->Play(fallAnimName);
}

void SquidGameExtra::OnTriggerEnter(platform::Collider& other) {
    // The name "Extra" marks the one extra a designer watches in the log.
    const bool watched = Owner().Name() == "Extra";
    if (watched) platform::Log::Info(std::string(Word(dead)) + ", " + other.Owner().Tag());
    if (dead || !other.Owner().CompareTag(Bullet::kTag)) return;
    auto* bullet = other.Owner().GetComponent<Bullet>();
    if (!bullet) return;
    if (watched)
        platform::Log::Info(std::to_string(bullet->PlayerIndex()) + " - " +
                            std::to_string(playerIndex) + " - " +
                            Word(bullet->PlayerIndex() == playerIndex));
    if (bullet->PlayerIndex() != playerIndex) return;
    Die();
    bullet->Inactive();
}

}  // namespace LevelSetupSquidGame
