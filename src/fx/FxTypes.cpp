/*
 * Ties each effect component class to the string by which content asks for it, with one Add call
 * per class on the registry passed in. The strings are a contract with content: a class can be
 * renamed freely in C++, but changing its string breaks content that uses the old one.
 */
#include "fx/FxTypes.h"

#include "fx/Controller.h"
#include "fx/FigureColors.h"
#include "fx/PoolObject.h"
#include "fx/PoolParticle.h"
#include "fx/RagdollHumanoid.h"
#include "fx/SoundManager.h"
#include "fx/SpeedAgentRagdoll.h"
#include "fx/TrajectoryTrail.h"
#include "fx/VertexColorToonLight.h"
#include "platform/content/ComponentRegistry.h"

void RegisterFxTypes(platform::ComponentRegistry& registry) {
    registry.Add<SoundManager>("SoundManager");
    registry.Add<FigureColors>("FigureColors");
    registry.Add<PoolObject>("PoolObject");
    registry.Add<PoolParticle>("PoolParticle");
    registry.Add<RagdollHumanoid>("RagdollHumanoid");
    registry.Add<SpeedAgentRagdoll>("SpeedAgentRagdoll");
    registry.Add<TrajectoryTrail>("TrajectoryTrail");
    registry.Add<VertexColorToonLight>("VertexColorToonLight");
    registry.Add<Controller>("Controller");
}
