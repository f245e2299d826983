// The beam of the laser gun: a textured line from its own position along its forward axis to the
// first surface (or its maximum length), a hit effect at the end, and textures stretched with
// the line's length so that they do not smear.
#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vec4.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"

class LaserBeam : public platform::Behaviour {
public:
    using Effect = platform::Ref<platform::ParticleSystem>;

    platform::Ref<platform::SceneObject> HitEffect;  // may be none
    float HitOffset = 0;                             // from the surface, along its normal
    float MaxLength = 0;
    platform::Ref<platform::LineRenderer> Laser;  // the line renderer on the beam's object
    float MainTextureLength = 1;                  // repeats of "_MainTex" per unit of length
    float NoiseTextureLength = 1;                 // repeats of "_Noise" per unit of length
    // Texture scales, applied in the frame after they are computed: (x, y) of "_MainTex",
    // (z, w) of "_Noise"; only x and z change.
    platform::Vec4 Length{1, 1, 1, 1};
    bool LaserSaver = false;      // the line has been switched on once
    bool UpdateSaver = false;     // set by DisablePrepare: no more updates
    std::vector<Effect> Effects;  // every particle effect of the beam
    std::vector<Effect> Hit;      // every particle effect of the hit effect

    void Bind(platform::FieldBinder& b) override;
    // A beam template needs its line renderer on the beam's own object.
    void Validate(const platform::ContentCheck& check) const override;
    void Awake() override;
    void Update() override;

    // Line and hit glow off, effects stopping; the per-frame update stops (the texture scales
    // go on).
    void DisablePrepare();
};
