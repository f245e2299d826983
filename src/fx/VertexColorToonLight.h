// Feeds a light object's offset from this object into the toon material of a renderer every
// frame, so the shader shades the object as if lit from that point.
#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshRenderer.h"

class VertexColorToonLight : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    // Takes the renderer's own material instance, once, so that objects sharing it stay as they
    // are.
    void OnEnable() override;
    void Update() override;

    platform::Material* Mat() const { return mat; }

private:
    platform::Ref<platform::SceneObject> lig;
    platform::Ref<platform::MeshRenderer> ren;
    float distanceMultiplier = 3;
    platform::Material* mat = nullptr;
    bool enabledOnce_ = false;
};
