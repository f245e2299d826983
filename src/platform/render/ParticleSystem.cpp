/*
 * Steps particles on the CPU: Update hands the frame's delta to Simulate, which ages and moves the
 * live particles, drops the expired and then has Emit add new ones. Play resets the emission clock
 * and the debt but leaves live particles flying. Awake seeds the generator before it may call
 * Play, because Emit draws from it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"

namespace platform {

void ParticleSystem::Bind(FieldBinder& b) {
    b.Field("playOnAwake", playOnAwake);
    b.Field("loop", loop);
    b.Field("prewarm", prewarm);
    b.Field("duration", duration);
    b.Field("rateOverTime", rateOverTime);
    b.Field("burstCount", burstCount);
    b.Field("startLifetime", startLifetime);
    b.Field("startSpeed", startSpeed);
    b.Field("startSize", startSize);
    b.Field("endSize", endSize);
    b.Field("startColor", startColor);
    b.Field("endColor", endColor);
    b.Field("gravityModifier", gravityModifier);
    b.Field("coneAngle", coneAngle);
    b.Field("maxParticles", maxParticles);
    b.Field("additive", additive);
    b.Field("material", material_);
}

void ParticleSystem::Validate(const ContentCheck& check) const {
    check.Positive("duration", duration);
    check.InRange("rateOverTime", rateOverTime, 0, 100000);
    check.InRange("burstCount", burstCount, 0, 100000);
    check.Positive("startLifetime", startLifetime);
    check.NonNegative("startSize", startSize);
    check.NonNegative("endSize", endSize);
    check.InRange("coneAngle", coneAngle, 0, 180);
    check.InRange("maxParticles", maxParticles, 0, 100000);
}

void ParticleSystem::Awake() {
    random_.seed(static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u + 1u);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    // The burst comes before the prewarm steps, so it ages along with them.
    Emit(burstCount);
    if (!prewarm || !loop) return;
    // One cycle in steps of a typical frame, so the effect looks as it does later on. Nothing
    // emitted longer ago than the longest life is still alive, so that much is enough.
    constexpr float kStep = 1.0f / 30;
    // Emit gives a life of at most 1.2 times startLifetime. Duration 5 and startLifetime 1 give
    // 1.2 seconds, about 36 steps; the cap of 60 seconds bounds the loop below.
    const float span = std::min(duration, startLifetime * 1.2f);
    for (int i = 0; i < static_cast<int>(std::min(span, 60.0f) / kStep); ++i) Simulate(kStep);
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::OnDisable() {
    Stop();
    particles_.clear();
}

void ParticleSystem::Update() { Simulate(GetWorld().GetTime().deltaTime); }

void ParticleSystem::Simulate(float dt) {
    // A paused game passes 0: nothing moves and nothing is emitted.
    if (dt <= 0) return;
    const Vec3 gravity{0, -9.81f * gravityModifier, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removal before emission makes room under maxParticles and leaves age below lifetime for the
    // blends.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) {
        float window = dt;
        // A one-shot effect emits only for the part of the step inside duration: with duration 1,
        // elapsed_ 0.95 and dt 0.1 the window is 0.05.
        if (!loop && elapsed_ + dt > duration) window = std::max(0.0f, duration - elapsed_);
        elapsed_ += dt;
        emitDebt_ += rateOverTime * window;
        int count = static_cast<int>(emitDebt_);
        // The fraction is carried over: rate 10 at 60 frames a second adds about 0.17 a frame, a
        // particle every sixth frame or so. Particles refused by the cap are dropped, not owed.
        emitDebt_ -= static_cast<float>(count);
        Emit(count);
        if (!loop && elapsed_ >= duration) emitting_ = false;
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Transform& t = GetTransform();
    const Quat rotation = t.Rotation();
    // Equal heights on a sphere have equal areas, so an even z between this and 1 is enough. Angle
    // 0 gives 1, straight ahead; 180 gives -1, the whole sphere.
    const float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        // Uniform over the spherical cap around forward.
        float z = 1 - unit(random_) * (1 - cosMax);
        float ring = std::sqrt(std::max(0.0f, 1 - z * z));
        float phi = unit(random_) * 2 * Mathf::PI;
        Vec3 local{ring * std::cos(phi), ring * std::sin(phi), z};
        Particle p;
        p.position = t.Position();
        p.velocity = rotation * local * (startSpeed * (0.75f + 0.5f * unit(random_)));
        // The floor keeps the division in SizeAt and ColorAt away from zero.
        p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * unit(random_)));
        particles_.push_back(p);
    }
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return Mathf::Lerp(startSize, endSize, p.age / p.lifetime);
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    return Color::Lerp(startColor, endColor, p.age / p.lifetime);
}

}  // namespace platform
