// The interface drawn offscreen over a cleared frame: shapes at their anchored place in their
// colour, group opacity, labels that put ink inside their rectangle, inactive elements unseen.
#include <gtest/gtest.h>

#include "platform/render/GL.h"
#include "platform/render/OffscreenGL.h"
#include "platform/ui/Font.h"
#include "platform/ui/UIRenderer.h"
#include "support/ContentFixture.h"

using namespace platform;

namespace {
// A 1080x1920 reference canvas on a 108x192 screen: one pixel is ten canvas units.
const char* kCanvas = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Panel", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
     "anchoredPosition": [100, 100], "sizeDelta": [300, 300]},
    {"type": "Image", "color": [1, 0, 0, 1]}]},
  {"name": "Faded", "components": [
    {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
     "anchoredPosition": [-100, 100], "sizeDelta": [300, 300]},
    {"type": "CanvasGroup", "alpha": 0.5},
    {"type": "Image", "color": [0, 0, 1, 1]}]},
  {"name": "Disc", "components": [
    {"type": "RectTransform", "sizeDelta": [400, 400]},
    {"type": "Image", "color": [0, 1, 0, 1], "shape": "circle"}]},
  {"name": "Hidden", "active": false, "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
     "sizeDelta": [300, 300]},
    {"type": "Image", "color": [1, 1, 0, 1]}]},
  {"name": "Label", "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
     "sizeDelta": [0, 300]},
    {"type": "Text", "text": "HELLO", "fontSize": 200, "shadow": false}]}]})";

class UIRendererTest : public OffscreenGL {
protected:
    ContentFixture content;
    void Draw() {
        // Begin sets the screen's size before the canvas is built and drawn, so the layout is for
        // 108x192. The interface draws over whatever is in the frame, hence the clear to black,
        // which the opacity check counts on.
        Begin(108, 192);
        content.Build(kCanvas);
        UIRenderer ui(Font::Find({}));
        ASSERT_TRUE(ui.Valid());
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
        ui.Draw(content.w.world, 108, 192);
        End();
    }
};
}  // namespace

TEST_F(UIRendererTest, ElementsAreDrawnWhereTheirAnchorsPutThemWithTheirGroupsOpacity) {
    Draw();
    // The panel spans 100 to 400 units from the lower left corner, which is pixels 10 to 40, with
    // 25 in its middle. The faded one mirrors it from the right: 68 to 98, with 83 in its middle.
    EXPECT_TRUE(At(25, 25).Near({1, 0, 0, 1})) << At(25, 25);
    EXPECT_TRUE(At(83, 25).Near({0, 0, 0.5f, 1})) << "half opacity over black: " << At(83, 25);
    EXPECT_TRUE(At(54, 96).Near({0, 1, 0, 1})) << At(54, 96);
    // The disc's radius is 20 pixels. A point 19 across and 19 up is still in the square but 26.9
    // from the centre, so a shape drawn as a plain rectangle would fail here.
    EXPECT_TRUE(At(54 + 19, 96 + 19).Near({0, 0, 0, 1})) << "outside the disc, inside its square";
    EXPECT_TRUE(At(5, 187).Near({0, 0, 0, 1})) << "inactive: not drawn";
    // Between the panels' top at row 40 and the disc's bottom at row 76.
    EXPECT_TRUE(At(54, 55).Near({0, 0, 0, 1})) << "nothing there";
}

TEST_F(UIRendererTest, ALabelPutsInkInsideItsRectangleOnly) {
    Draw();
    int inkInside = 0, inkOutside = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 108; ++x) {
            Pixel p = At(x, y);
            // All three channels must be bright, which rules out the red, green and blue shapes
            // and leaves only the label's text. Its rectangle is the top 300 units, 30 pixels, so
            // it starts at row 192 - 30 = 162.
            bool white = p.r > 128 && p.g > 128 && p.b > 128;
            if (!white) continue;
            (y >= 162 ? inkInside : inkOutside)++;
        }
    EXPECT_GT(inkInside, 40);
    EXPECT_EQ(inkOutside, 0);
}
