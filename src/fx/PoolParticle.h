// A pooled particle effect: Play shows it at a point and gives it back to its pool
// disappearTime scaled seconds later, whatever its particles still show.
#pragma once
#include <vector>

#include "fx/PoolObject.h"
#include "platform/content/FieldBinder.h"
#include "platform/render/ParticleSystem.h"

class PoolParticle : public PoolObject {
public:
    void Bind(platform::FieldBinder& b) override {
        b.Field("particleSystems", particleSystems);
        b.Field("disappearTime", disappearTime);
    }
    void Play(platform::Vec3 position);
    platform::Routine IDisappear(float delay);

private:
    std::vector<platform::Ref<platform::ParticleSystem>> particleSystems;
    float disappearTime = 0;
};
