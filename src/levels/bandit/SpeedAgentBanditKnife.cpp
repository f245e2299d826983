/*
 * Turns the bullet's entry into the knife bandit's trigger into his death and the start of the
 * second stage. He does not end the level: he hands over to the set-up named in levelSetupBandit,
 * which Validate therefore requires.
 */
#include "levels/bandit/SpeedAgentBanditKnife.h"

#include <array>

#include "flow/LevelNeeds.h"
#include "fx/SoundManager.h"
#include "levels/bandit/LevelSetupBandit.h"
#include "levels/bandit/SpeedAgentBullet.h"
#include "platform/content/ContentCheck.h"
#include "platform/io/Trace.h"
#include "platform/physics/Collider.h"

namespace LevelSetupBandit {

void SpeedAgentBanditKnife::Bind(platform::FieldBinder& b) {
    SpeedAgent::Bind(b);
    b.Field("levelSetupBandit", levelSetupBandit);
    b.Field("faceAngryObj", faceAngryObj);
    b.Field("faceDeadObj", faceDeadObj);
}

void SpeedAgentBanditKnife::Validate(const platform::ContentCheck& check) const {
    check.Require(levelSetupBandit.Get() != nullptr, "levelSetupBandit",
                  "his death starts the second stage of this set-up");
    LevelNeeds::States(check, "anim", anim.Get(), std::array{kDie});
    // The bullet meets his trigger volume.
    LevelNeeds::OwnCollider(check, Owner(), true);
}

// Hiding the bullet ends its flight, so it cannot go on to hit anything else. If the tagged object
// lacks SpeedAgentBullet, the fault is logged and he still dies, so the level goes on. The 1 s
// passed to StartSimulation2 leaves his fall on view before the stage changes.
void SpeedAgentBanditKnife::OnTriggerEnter(platform::Collider& other) {
    if (!other.Owner().CompareTag(BulletTag)) return;
    SoundManager::PlayManDeadSound();
    SoundManager::PlayBulletHitSound();
    platform::Trace::Emit("act", {{"agent", Name()}, {"what", "hit"}});
    if (auto* bullet = other.Owner().GetComponent<SpeedAgentBullet>())
        bullet->Hide();
    else
        platform::LogContentFault(other, "tag", "a bullet's collider without SpeedAgentBullet");
    if (platform::Animator* a = anim.Get()) a->Play(kDie);
    if (platform::SceneObject* face = faceAngryObj.Get()) face->SetActive(false);
    if (platform::SceneObject* face = faceDeadObj.Get()) face->SetActive(true);
    if (LevelSetupBandit* level = levelSetupBandit.Get()) level->StartSimulation2(1);
}

}  // namespace LevelSetupBandit
