/*
 * Redraws the beam in each update: a ray from the beam's position decides the end point, the hit
 * effect's place and the texture scales. Awake gathers the line and the particle effects that the
 * updates work on. DisablePrepare ends the redrawing for good through UpdateSaver, while the
 * object lives on until its owner destroys it.
 */
#include "aiming/LaserBeam.h"

#include <cmath>

#include "platform/content/ContentCheck.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

using platform::Vec3;

namespace {
// The gun and its beam hit everything but layer 2.
constexpr int kBeamLayerMask = -5;

std::vector<LaserBeam::Effect> EffectsUnder(const platform::SceneObject& object) {
    std::vector<LaserBeam::Effect> out;
    for (auto* effect : object.GetComponentsInChildren<platform::ParticleSystem>(true))
        out.emplace_back(effect);
    return out;
}

// Touches only effects whose state differs from the wanted one, so Update can call this in each
// frame without restarting those already playing. References that no longer lead to an effect are
// skipped.
void SetPlaying(const std::vector<LaserBeam::Effect>& effects, bool playing) {
    for (const auto& e : effects)
        if (platform::ParticleSystem* effect = e.Get(); effect && effect->IsPlaying() != playing)
            playing ? effect->Play() : effect->Stop();
}
}  // namespace

void LaserBeam::Bind(platform::FieldBinder& b) {
    b.Field("HitEffect", HitEffect);
    b.Field("HitOffset", HitOffset);
    b.Field("MaxLength", MaxLength);
    b.Field("MainTextureLength", MainTextureLength);
    b.Field("NoiseTextureLength", NoiseTextureLength);
}

void LaserBeam::Validate(const platform::ContentCheck& check) const {
    check.Require(GetComponent<platform::LineRenderer>() != nullptr, "Laser",
                  "a beam needs a LineRenderer on its own object");
    check.NonNegative("MaxLength", MaxLength);
    check.NonNegative("MainTextureLength", MainTextureLength);
    check.NonNegative("NoiseTextureLength", NoiseTextureLength);
}

// In Awake rather than Start, so that a beam released in the frame it was made still has its
// line to switch off.
void LaserBeam::Awake() {
    Laser = GetComponent<platform::LineRenderer>();
    // Update writes points 0 and 1, so the line must have at least two.
    if (platform::LineRenderer* line = Laser.Get(); line && line->PositionCount() < 2)
        line->SetPositionCount(2);
    Effects = EffectsUnder(Owner());
    if (platform::SceneObject* effect = HitEffect.Get()) Hit = EffectsUnder(*effect);
}

void LaserBeam::Update() {
    platform::LineRenderer* line = Laser.Get();
    if (line)
        if (platform::Material* material = line->GetMaterial()) {
            // Runs before the early return below, so the last computed scales are still applied
            // after DisablePrepare.
            material->SetTextureScale("_MainTex", {Length.x, Length.y});
            material->SetTextureScale("_Noise", {Length.z, Length.w});
        }
    if (!line || UpdateSaver) return;

    const platform::Transform& t = GetTransform();
    const Vec3 p = t.Position();
    const Vec3 forward = t.Forward();
    line->SetPosition(0, p);
    float drawn = MaxLength;
    if (auto hitInfo = platform::Physics::Raycast(p, forward, MaxLength, kBeamLayerMask)) {
        line->SetPosition(1, hitInfo->point);
        if (platform::SceneObject* effect = HitEffect.Get())
            effect->GetTransform().SetPositionAndRotation(
                hitInfo->point + hitInfo->normal * HitOffset, platform::Quat::Identity());
        // A hit starts every effect of the beam, whereas a miss stops only those under the hit
        // effect: effects elsewhere on the beam, once started, go on when it swings off a surface.
        SetPlaying(Effects, true);
        drawn = Vec3::Distance(p, hitInfo->point);
    } else {
        const Vec3 end = p + forward * MaxLength;
        line->SetPosition(1, end);
        if (platform::SceneObject* effect = HitEffect.Get())
            effect->GetTransform().SetPosition(end);
        SetPlaying(Hit, false);
    }
    // Scaling by the drawn length keeps the texture's density constant: with MainTextureLength
    // 0.5, a hit 8 units away gives 4 repeats and one 2 units away gives 1.
    Length.x = MainTextureLength * drawn;
    Length.z = NoiseTextureLength * drawn;

    // The template may hold the line off so that nothing is drawn before the first end point.
    if (!line->Enabled() && !LaserSaver) {
        // Latched so that the line is switched on here at most once; a line disabled later is not
        // brought back by this step.
        LaserSaver = true;
        line->SetEnabled(true);
    }
}

void LaserBeam::DisablePrepare() {
    if (platform::LineRenderer* line = Laser.Get()) line->SetEnabled(false);
    // The glow on the agent goes with the line; only the sparks die away on their own.
    for (auto* glow : Owner().GetComponentsInChildren<platform::MeshRenderer>(true))
        glow->SetEnabled(false);
    // Without this the next Update could start the effects again on a hit, or switch on a line
    // that had not yet been shown.
    UpdateSaver = true;
    SetPlaying(Effects, false);
}
