// A lit ground seen from the front and above, the sun from the left and above so that shadows
// fall to the right (+X), drawn into the offscreen picture: the sun-shadow tests stand what casts
// on it and measure the ground round it.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenGL.h"
#include "platform/render/Renderer.h"
#include "support/TestWorld.h"

class SunlitGround : public OffscreenGL {
protected:
    // The sun's height above the horizon, degrees.
    static constexpr float kSunElevation = 50;

    TestWorld w;
    platform::Renderer renderer;
    platform::Camera* camera = nullptr;
    // Toon light with no fog, so that the ground's brightness is the light's alone.
    std::shared_ptr<platform::Material> toon = std::make_shared<platform::Material>();

    // The eye at eyeAt looks down by eyePitch degrees; the sun's shadows reach shadowDistance.
    SunlitGround(platform::Vec3 eyeAt, float eyePitch, float shadowDistance, int size)
        : size_(size) {
        platform::SceneObject& eye = w.Create("Eye");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition(eyeAt);
        eye.GetTransform().SetEulerAngles({eyePitch, 0, 0});
        camera = eye.AddComponent<platform::Camera>();
        platform::SceneObject& sun = w.Create("Sun");
        sun.GetTransform().SetEulerAngles({kSunElevation, 90, 0});
        sun.AddComponent<platform::Light>()->shadowDistance = shadowDistance;
        toon->shader = "toon";
        toon->SetFloat("_FogDensity", 0);
        Solid("Ground", "box", {0, -0.05f, 0}, {10, 0.1f, 10}, {0.55f, 0.78f, 0.45f, 1});
    }

    platform::SceneObject& Solid(const std::string& name, const char* shape, platform::Vec3 at,
                                 platform::Vec3 size, platform::Color color) {
        platform::SceneObject& o = w.Create(name);
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale(size);
        auto* filter = o.AddComponent<platform::MeshFilter>();
        filter->primitive = shape;
        filter->color = color;
        o.AddComponent<platform::MeshRenderer>()->SetSharedMaterial(toon);
        return o;
    }

    // The ground's brightness (the sum of its channels) where a world point on it is drawn.
    int GroundAt(platform::Vec3 world) const {
        platform::Vec3 s = camera->WorldToScreenPoint(world);
        Pixel p = At(int(s.x), int(s.y));
        return p.r + p.g + p.b;
    }

    void Draw(bool shadows) {
        renderer.SetShadows(shadows);
        Begin(size_, size_);
        renderer.Draw(w.world, size_, size_);
        End();
    }

private:
    int size_;
};
