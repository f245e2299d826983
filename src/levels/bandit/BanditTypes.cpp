/*
 * Adds nine component types to the registry, each under a string equal to its class name, so that
 * a name in content can be matched to a class.
 */
#include "levels/bandit/BanditTypes.h"

#include "levels/bandit/FaceChangeScript.h"
#include "levels/bandit/GirlAnimScript.h"
#include "levels/bandit/LevelSetupBandit.h"
#include "levels/bandit/SpeedAgentBanditChaser.h"
#include "levels/bandit/SpeedAgentBanditGun.h"
#include "levels/bandit/SpeedAgentBanditKnife.h"
#include "levels/bandit/SpeedAgentBullet.h"
#include "levels/bandit/SpeedAgentGirl.h"
#include "levels/bandit/SpeedAgentVehicle.h"
#include "platform/content/ComponentRegistry.h"

namespace LevelSetupBandit {

void RegisterTypes(platform::ComponentRegistry& registry) {
    // Inside this namespace the plain name means the class, because lookup finds it before the
    // enclosing namespace of the same name. The string is independent of the class: renaming one
    // without the other compiles, but content keeps asking for the registered string.
    registry.Add<LevelSetupBandit>("LevelSetupBandit");
    registry.Add<SpeedAgentGirl>("SpeedAgentGirl");
    registry.Add<SpeedAgentVehicle>("SpeedAgentVehicle");
    registry.Add<GirlAnimScript>("GirlAnimScript");
    registry.Add<SpeedAgentBanditGun>("SpeedAgentBanditGun");
    registry.Add<SpeedAgentBullet>("SpeedAgentBullet");
    registry.Add<SpeedAgentBanditKnife>("SpeedAgentBanditKnife");
    registry.Add<SpeedAgentBanditChaser>("SpeedAgentBanditChaser");
    registry.Add<FaceChangeScript>("FaceChangeScript");
}

}  // namespace LevelSetupBandit
