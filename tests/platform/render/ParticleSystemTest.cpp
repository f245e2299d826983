// Particle effects: a prewarmed looping effect starts as if it had played a cycle already.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
struct Warmth {
    const char* what;
    bool prewarm;
    bool loop;
    bool aged;  // particles of many ages right after Play
};

class ParticlePrewarm : public ::testing::TestWithParam<Warmth> {
protected:
    TestWorld w;
};
}  // namespace

TEST_P(ParticlePrewarm, OnlyALoopingEffectStartsWarm) {
    auto* ps = w.Create("Fire").AddComponent<ParticleSystem>();
    ps->prewarm = GetParam().prewarm;
    ps->loop = GetParam().loop;
    ps->duration = 5;
    ps->rateOverTime = 20;
    ps->startLifetime = 1;
    ps->Play();
    const auto& particles = ps->Particles();
    float oldest = 0;
    for (const auto& p : particles) oldest = std::max(oldest, p.age);
    if (GetParam().aged) {
        // About one lifetime's emission at 20 a second, all still alive.
        EXPECT_GT(particles.size(), 15u);
        EXPECT_GT(oldest, 0.7f);
        for (const auto& p : particles) EXPECT_LT(p.age, p.lifetime);
    } else {
        EXPECT_TRUE(particles.empty());
    }
    EXPECT_TRUE(ps->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Effects, ParticlePrewarm,
                         ::testing::Values(Warmth{"prewarmed loop", true, true, true},
                                           Warmth{"prewarm without loop", true, false, false},
                                           Warmth{"cold loop", false, true, false}),
                         CaseName());

TEST(ParticlePrewarmBound, AnEndlessCycleWarmsOnlyForTheParticlesLife) {
    TestWorld w;
    auto* ps = w.Create("Fire").AddComponent<ParticleSystem>();
    ps->prewarm = ps->loop = true;
    ps->duration = 1e30f;
    ps->startLifetime = 0.5f;
    ps->Play();  // returns: the warm-up is bounded by the life, not the cycle
    EXPECT_FALSE(ps->Particles().empty());
}
