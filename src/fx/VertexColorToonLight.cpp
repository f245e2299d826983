/*
 * Each update takes the vector from this object to the light, scales it and writes it to three
 * float properties of the material that OnEnable fetched from the renderer.
 */
#include "fx/VertexColorToonLight.h"

void VertexColorToonLight::Bind(platform::FieldBinder& b) {
    b.Field("lig", lig);
    b.Field("ren", ren);
    b.Field("distanceMultiplier", distanceMultiplier);
}

void VertexColorToonLight::OnEnable() {
    // The fetch is tried at the first enabling only, so a renderer unset at that moment leaves mat
    // null and Update returns early from then on.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (platform::MeshRenderer* r = ren.Get()) mat = r->GetMaterial();
}

void VertexColorToonLight::Update() {
    platform::SceneObject* light = lig.Get();
    // The material lives with its renderer: a destroyed renderer leaves nothing to feed.
    if (!light || !mat || !ren) return;
    // A light 2 units further along x gives x = 6 with the default multiplier of 3.
    platform::Vec3 offset =
        (light->GetTransform().Position() - GetTransform().Position()) * distanceMultiplier;
    mat->SetFloat("_LightTweakX", offset.x);
    mat->SetFloat("_LightTweakY", offset.y);
    mat->SetFloat("_LightTweakZ", offset.z);
}
