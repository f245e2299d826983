// A tilted flat box against a flat sky, drawn with each kind of edges: smooth edges blend the
// box's colour into the sky's at its silhouette; plain ones leave each pixel one or the other.
#include <gtest/gtest.h>

#include <iostream>

#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenGL.h"
#include "platform/render/Renderer.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

using namespace platform;
using Edges = RenderTarget::Edges;

namespace {
const Color kSky{0.5f, 0.5f, 0.5f, 1}, kBox{1, 0.2f, 0.1f, 1};
constexpr int kSize = 96;

struct EdgeCase {
    std::string what;
    Edges edges;
    bool blended;
};

class SmoothEdges : public OffscreenGL, public ::testing::WithParamInterface<EdgeCase> {
protected:
    TestWorld w;
    Renderer renderer;

    SmoothEdges() {
        SceneObject& eye = w.Create("Eye");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0, 0, -5});
        auto* camera = eye.AddComponent<Camera>();
        camera->backgroundColor = camera->skyColor = kSky;
        SceneObject& box = w.Create("Box");
        box.GetTransform().SetRotation(Quat::Euler(20, 35, 25));
        box.GetTransform().SetLocalScale({2, 2, 2});
        box.AddComponent<MeshFilter>()->primitive = "box";
        auto flat = std::make_shared<Material>();
        flat->shader = "unlit";
        flat->color = kBox;
        box.AddComponent<MeshRenderer>()->SetSharedMaterial(flat);
    }

    // Pixels neither the box's colour nor the sky's.
    int Blended(const std::vector<std::uint8_t>& pixels) const {
        int blended = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            Pixel p{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
            blended += !p.Near(kSky, 3) && !p.Near(kBox, 3);
        }
        return blended;
    }
};

TEST_P(SmoothEdges, BlendOnlyWhenSmooth) {
    Screen::SetSize(kSize, kSize);
    RenderTarget target;
    ASSERT_TRUE(target.Bind(kSize, kSize, GetParam().edges));
    // This machine's renderer multisamples: nothing asked for falls back. Smooth edges are one
    // of the two (the filter in a software renderer).
    if (GetParam().edges == Edges::Smooth)
        EXPECT_TRUE(target.Applied() == Edges::Multisampled || target.Applied() == Edges::Filtered);
    else
        EXPECT_EQ(target.Applied(), GetParam().edges);
    renderer.Draw(w.world, kSize, kSize);
    target.Resolve();
    const std::vector<std::uint8_t> pixels = target.ReadPixels();
    const int blended = Blended(pixels);
    std::cout << GetParam().what << " edges: " << blended << " blended pixels\n";
    // The silhouette runs about 150 pixels; a smooth edge blends most of them.
    if (GetParam().blended)
        EXPECT_GT(blended, 60) << "blended pixels at the box's edge";
    else
        EXPECT_EQ(blended, 0) << "every pixel is the box's or the sky's";
    // Inside and outside stay as they were.
    auto at = [&](int x, int y) {
        std::size_t i = (std::size_t(y) * kSize + std::size_t(x)) * 4;
        return Pixel{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    EXPECT_TRUE(at(kSize / 2, kSize / 2).Near(kBox, 3)) << at(kSize / 2, kSize / 2);
    EXPECT_TRUE(at(2, 2).Near(kSky, 3)) << at(2, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmoothEdges,
                         ::testing::Values(EdgeCase{"plain", Edges::Plain, false},
                                           EdgeCase{"multisampled", Edges::Multisampled, true},
                                           EdgeCase{"filtered", Edges::Filtered, true},
                                           EdgeCase{"smooth", Edges::Smooth, true}),
                         CaseName());
}  // namespace
