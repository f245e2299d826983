// A speed agent that adds nothing: content puts it on an object to make it a target of the
// laser gun like any other speed agent.
#pragma once
#include "flow/SpeedAgent.h"

class SpeedAgentRagdoll : public SpeedAgent {};
