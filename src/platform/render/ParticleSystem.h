// A CPU particle effect: emits at a rate and in bursts from the object's position into a cone
// around its forward axis; each particle lives a while, flies at its speed under gravity, and
// blends its size and colour from start to end over its life. Particles live in world space,
// so a moving emitter leaves a trail. Play starts emitting afresh; Stop ends emission and lets
// live particles fade; IsPlaying is true from Play until emission has ended (duration passed,
// unless looping, or Stop) and, after a natural end, the last particle has died. A prewarmed
// looping effect starts as if it had already played one cycle (a fire already burning).
#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

namespace platform {

class ParticleSystem : public Behaviour {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
    };

    bool playOnAwake = false;
    bool loop = false;
    bool prewarm = false;  // looping effects only
    float duration = 1;
    float rateOverTime = 10;  // particles a second while emitting
    int burstCount = 0;       // particles emitted at once when playing starts
    float startLifetime = 1;
    float startSpeed = 3;
    float startSize = 0.2f;
    float endSize = 0.05f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    float coneAngle = 25;       // degrees around the forward axis; 180 emits all round
    int maxParticles = 300;
    bool additive = true;  // blending of the default look; a material overrides it

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Also fine after Stop: the particles still alive.
    const std::vector<Particle>& Particles() const { return particles_; }
    // Steps the effect by dt seconds (Update does it with the frame's scaled time).
    void Simulate(float dt);

    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;
    const Material* GetMaterialForDrawing() const { return material_.asset.get(); }

private:
    void Emit(int count);

    AssetRef<Material> material_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    // Its own generator: visual effects must not change the game's seeded random draws.
    std::minstd_rand random_;
};

}  // namespace platform
