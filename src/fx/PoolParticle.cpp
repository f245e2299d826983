/*
 * Play places the effect, starts its systems and then a routine that waits and calls Inactive,
 * which frees the instance for reuse.
 */
#include "fx/PoolParticle.h"

void PoolParticle::Play(platform::Vec3 position) {
    GetTransform().SetPosition(position);
    for (const auto& ref : particleSystems)
        if (platform::ParticleSystem* effect = ref.Get()) effect->Play();
    StartRoutine(IDisappear(disappearTime));
}

platform::Routine PoolParticle::IDisappear(float delay) {
    co_await platform::WaitSeconds(delay);
    Inactive();
}
