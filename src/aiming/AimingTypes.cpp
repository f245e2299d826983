/*
 * Ties the aiming component classes to the text names under which a registry knows them, in one
 * call that keeps no state of its own.
 */
#include "aiming/AimingTypes.h"

#include "aiming/AimCue.h"
#include "aiming/FollowCamera.h"
#include "aiming/HeldInView.h"
#include "aiming/IntroHint.h"
#include "aiming/Joystick.h"
#include "aiming/LaserBeam.h"
#include "aiming/LaserGun.h"
#include "aiming/OutcomeCamera.h"
#include "aiming/OwnMarker.h"
#include "aiming/Player.h"
#include "aiming/SpeedButton.h"
#include "aiming/SpeedMaster.h"
#include "platform/content/ComponentRegistry.h"

// Class and name are separate arguments: a class can be renamed freely while its string stays, but
// changing a string breaks content that uses it.
void RegisterAimingTypes(platform::ComponentRegistry& registry) {
    registry.Add<Joystick>("Joystick");
    registry.Add<Player>("Player");
    registry.Add<SpeedMaster>("SpeedMaster");
    registry.Add<SpeedButton>("SpeedButton");
    registry.Add<IntroHint>("IntroHint");
    registry.Add<AimCue>("AimCue");
    registry.Add<LaserGun>("LaserGun");
    registry.Add<HeldInView>("HeldInView");
    registry.Add<LaserBeam>("LaserBeam");
    registry.Add<OutcomeCamera>("OutcomeCamera");
    registry.Add<FollowCamera>("FollowCamera");
    registry.Add<OwnMarker>("OwnMarker");
}
