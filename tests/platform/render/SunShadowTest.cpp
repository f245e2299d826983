// The sun's shadow map on a small fixed scene: a post standing on a lit ground, the light from
// the side and above. With shadows on, the ground beyond the post from the light darkens to the
// darkest band of the toon light, measured against the lit ground beside it; on the light's
// side, and with shadows off, it stays lit. Blob shadows show with shadows off only.
#include <gtest/gtest.h>

#include "platform/render/BlobShadow.h"
#include "platform/render/SunlitGround.h"

using namespace platform;

namespace {
class SunShadow : public SunlitGround {
protected:
    // Looking down at the ground from the front and above.
    SunShadow() : SunlitGround({0, 6, -6}, 45, 20, 128) {
        SceneObject& post = Solid("Post", "box", {0, 1, 0}, {0.5f, 2, 0.5f}, {0.9f, 0.4f, 0.3f, 1});
        post.AddComponent<BlobShadow>()->radius = 0.6f;
    }
};

TEST_F(SunShadow, TheGroundAwayFromTheLightDarkensByTheShadowedBand) {
    Draw(true);
    // Beyond the post from the light, 1.2 m out; as far on the light's side; 3 m beyond it.
    const int shadowed = GroundAt({1.2f, 0, 0}), lightSide = GroundAt({-1.2f, 0, 0}),
              open = GroundAt({3, 0, 0});
    const double darkening = 1 - double(shadowed) / double(open);
    RecordProperty("darkening", std::to_string(darkening));
    std::cout << "ground in the post's shadow: " << shadowed << " against " << open
              << " in the open (" << int(darkening * 100 + 0.5) << " % darker)\n";
    EXPECT_GT(darkening, 0.2) << "the shadow is plain to see";
    EXPECT_LT(darkening, 0.6) << "and still shows the ground's colour";
    EXPECT_NEAR(lightSide, open, 12) << "the light's side is lit";
    // Off, the same ground is lit and the blob is the only shadow, right under the post.
    Draw(false);
    EXPECT_NEAR(GroundAt({1.2f, 0, 0}), open, 12);
    EXPECT_LT(GroundAt({0.3f, 0, -0.3f}), open - 12) << "the blob under the post";
}

TEST_F(SunShadow, WithShadowsOnNoBlobIsDrawn) {
    Draw(true);
    const int nearLightSide = GroundAt({-0.45f, 0, -0.45f}), open = GroundAt({3, 0, 0});
    EXPECT_NEAR(nearLightSide, open, 12) << "the blob's place on the light's side is lit";
}

TEST_F(SunShadow, AnObjectOutOfViewStillCastsIntoIt) {
    // A tall wall behind the camera, to the left of the light: its shadow reaches the ground in
    // view.
    Draw(true);
    const int before = GroundAt({-2, 0, -3});
    Solid("Wall", "box", {-6, 4, -3}, {0.5f, 8, 14}, Color::White());
    Draw(true);
    EXPECT_LT(GroundAt({-2, 0, -3}), before - 40) << "in the wall's shadow";
}
}  // namespace
