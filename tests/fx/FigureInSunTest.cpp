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
#include "platform/render/SunlitGround.h"

using namespace platform;

namespace {
class FigureInSun : public SunlitGround {
protected:
    AssetStore store{SPEEDGAME_CONTENT_DIR};
    SceneObject* figure = nullptr;

    // From the front and above, looking down at the figure's feet.
    FigureInSun() : SunlitGround({0, 4, -4}, 40, 15, 160) {
        RegisterComponentTypes();
        figure = &store.Get<Prefab>("characters/humanoid")->Instantiate(w.world);
        figure->AddComponent<BlobShadow>()->radius = 0.35f;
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
