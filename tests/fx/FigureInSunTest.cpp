// A figure of the game standing on lit ground, the sun from the left and above: with the sun's
// shadows its body darkens the ground to its right, measured against the open ground beyond;
// with them off that ground stays lit and the blob under its feet is the only shadow.
#include <gtest/gtest.h>

#include <cmath>

#include "app/ComponentTypes.h"
#include "platform/content/AssetStore.h"
#include "platform/content/Prefab.h"
#include "platform/math/Mathf.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenGL.h"
#include "platform/render/Renderer.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
constexpr int kSize = 160;
// The sun's height above the horizon, degrees.
constexpr float kSunElevation = 50;

class FigureInSun : public OffscreenGL {
protected:
    TestWorld w;
    AssetStore store{SPEEDGAME_CONTENT_DIR};
    Renderer renderer;
    Camera* camera = nullptr;
    SceneObject* figure = nullptr;

    FigureInSun() {
        RegisterComponentTypes();
        SceneObject& eye = w.Create("Eye");
        eye.SetTag("MainCamera");
        // From the front and above, looking down at the figure's feet.
        eye.GetTransform().SetPosition({0, 4, -4});
        eye.GetTransform().SetEulerAngles({40, 0, 0});
        camera = eye.AddComponent<Camera>();
        SceneObject& sun = w.Create("Sun");
        sun.GetTransform().SetEulerAngles({kSunElevation, 90, 0});
        sun.AddComponent<Light>()->shadowDistance = 15;
        SceneObject& ground = w.Create("Ground");
        ground.GetTransform().SetPosition({0, -0.05f, 0});
        ground.GetTransform().SetLocalScale({10, 0.1f, 10});
        auto* filter = ground.AddComponent<MeshFilter>();
        filter->primitive = "box";
        filter->color = {0.55f, 0.78f, 0.45f, 1};
        auto toon = std::make_shared<Material>();
        toon->shader = "toon";
        toon->SetFloat("_FogDensity", 0);
        ground.AddComponent<MeshRenderer>()->SetSharedMaterial(toon);
        figure = &store.Get<Prefab>("characters/humanoid")->Instantiate(w.world);
        figure->AddComponent<BlobShadow>()->radius = 0.35f;
    }

    // The ground's brightness (the sum of its channels) where a world point on it is drawn.
    int GroundAt(Vec3 world) const {
        Vec3 s = camera->WorldToScreenPoint(world);
        Pixel p = At(int(s.x), int(s.y));
        return p.r + p.g + p.b;
    }

    void Draw(bool shadows) {
        renderer.SetShadows(shadows);
        Begin(kSize, kSize);
        renderer.Draw(w.world, kSize, kSize);
        End();
    }
};

TEST_F(FigureInSun, ItsBodyDarkensTheGroundOnTheSideAwayFromTheSun) {
    // Where the chest's shadow falls: as far to the right of the figure as its chest is high
    // over the tangent of the sun's height.
    const float chest = figure->GetTransform().Find("Hips/Spine/Chest")->Position().y;
    const float reach = chest / std::tan(kSunElevation * Mathf::Deg2Rad);
    const Vec3 shade{reach, 0, 0}, sunSide{-reach, 0, 0}, open{reach + 2, 0, 0};
    Draw(true);
    const int shadowed = GroundAt(shade), lit = GroundAt(open);
    const double darkening = 1 - double(shadowed) / double(lit);
    RecordProperty("darkening", std::to_string(darkening));
    std::cout << "ground in the figure's shadow " << reach << " m away: " << shadowed << " against "
              << lit << " in the open (" << int(darkening * 100 + 0.5) << " % darker)\n";
    EXPECT_GT(darkening, 0.2) << "the figure's shadow is plain to see";
    EXPECT_LT(darkening, 0.6) << "and still shows the ground's colour";
    EXPECT_NEAR(GroundAt(sunSide), lit, 12) << "the sun's side is lit";
    Draw(false);
    EXPECT_NEAR(GroundAt(shade), lit, 12) << "no sun's shadow without the shadow map";
    EXPECT_LT(GroundAt({0.2f, 0, -0.2f}), lit - 12) << "the blob under the feet";
}
}  // namespace
