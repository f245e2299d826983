// A level without a script: the tap hands control to the user at once. Used to try the aiming
// and the beams on any set of agents (and by the whole-run tests).
#pragma once
#include "flow/LevelSetup.h"

namespace AimingRange {

class AimingRange : public LevelSetup {
public:
    void StartSimulation() override;
};

}  // namespace AimingRange
