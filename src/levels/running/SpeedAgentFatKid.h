// A boy by the track whom the gun can aim at: a change of his speed only changes how fast his
// animation plays.
#pragma once
#include "flow/SpeedAgent.h"

namespace LevelSetupRunning {

class SpeedAgentFatKid : public SpeedAgent {};

}  // namespace LevelSetupRunning
