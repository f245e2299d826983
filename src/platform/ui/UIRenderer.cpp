/*
 * Draws every canvas of a world as one growing list of triangles. Draw walks the elements from
 * back to front, AddImage and AddText turn each into quads, AddQuad appends their vertices, and
 * Flush sends the list to GL. Each vertex carries its own mode, so shapes, glyphs and pictures
 * share one program, and a batch ends early only when an image needs another texture.
 * Construction, drawing and destruction all need the GL context current.
 */
#include "platform/ui/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/render/GL.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {
// AddQuad's push order, the attribute offsets in the constructor and this count must agree: 2 + 2
// + 4 + 4 + 4 floats.
constexpr int kFloats = 16;  // position 2, uv 2, colour 4, rect 4, shape 4

// The fragment shader repeats these values as bare numbers, so both change together. kPlain
// matches no branch there and keeps the vertex colour as it is.
enum Mode {
    kPlain = 0,
    kRounded = 1,
    kCircle = 2,
    kRing = 3,
    kGlyph = 4,
    kTextured = 5,
    kTriangle = 6
};

// Positions arrive in pixels from the bottom left: on a screen 720 wide, x = 360 becomes 0 and x =
// 720 becomes 1 in clip space.
const char* kVertex = R"(
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
in vec4 a_rect;
in vec4 a_shape;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_rect;
out vec4 v_shape;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_rect = a_rect;
    v_shape = a_shape;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances in pixels from the element's centre, so edges stay smooth at any
// size; glyphs take their coverage from the font atlas.
const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_rect;
in vec4 v_shape;
uniform sampler2D u_font;
uniform sampler2D u_image;
out vec4 fragColor;
float roundedBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// Apex at the top of the box, base along its bottom.
float triangle(vec2 p, vec2 b) {
    vec2 q = vec2(b.x, 2.0 * b.y);
    p = vec2(abs(p.x), b.y - p.y);
    vec2 e = p - q * clamp(dot(p, q) / dot(q, q), 0.0, 1.0);
    vec2 f = p - q * vec2(clamp(p.x / q.x, 0.0, 1.0), 1.0);
    vec2 d = min(vec2(dot(e, e), -(p.x * q.y - p.y * q.x)), vec2(dot(f, f), -(p.y - q.y)));
    return -sqrt(d.x) * sign(d.y);
}
void main() {
    int mode = int(v_shape.x + 0.5);
    vec4 c = v_color;
    vec2 p = v_rect.xy;
    vec2 halfSize = v_rect.zw;
    if (mode == 4) {
        c.a *= texture(u_font, v_uv).a;
    } else if (mode == 5) {
        c *= texture(u_image, v_uv);
    } else if (mode == 1) {
        float d = roundedBox(p, halfSize, min(v_shape.y, min(halfSize.x, halfSize.y)));
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else if (mode == 6) {
        c.a *= clamp(0.5 - triangle(p, halfSize), 0.0, 1.0);
    } else if (mode == 2 || mode == 3) {
        float d = length(p) - min(halfSize.x, halfSize.y);
        if (mode == 3) d = abs(d + v_shape.z * 0.5) - v_shape.z * 0.5;
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = c;
}
)";

// One group is enough to look up, since its effective alpha already includes the groups above it.
float GroupAlpha(const SceneObject& o) {
    auto* group = o.GetComponentInParent<CanvasGroup>();
    return group ? group->EffectiveAlpha() : 1.0f;
}

// A trailing newline adds no line: "a\n" gives one, "a\n\nb" three with a blank between, and empty
// text none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

UIRenderer::UIRenderer(const std::string& fontPath)
    : program_("ui", kVertex, kFragment), font_(Font::Load(fontPath)) {
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr int stride = kFloats * sizeof(float);
    // Offsets are counted in floats and turned into bytes here. The vertex array records the
    // buffer bound at this moment, so vbo_ has to be bound first.
    auto attribute = [](unsigned slot, int size, int offset) {
        gl::EnableVertexAttribArray(slot);
        gl::VertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<const void*>(std::size_t(offset) * sizeof(float)));
    };
    attribute(kPosition, 2, 0);
    attribute(kUv, 2, 2);
    attribute(kColor, 4, 4);
    attribute(kNormal, 4, 8);  // a_rect
    attribute(kShape, 4, 12);  // a_shape
    gl::BindVertexArray(0);
}

UIRenderer::~UIRenderer() {
    gl::DeleteBuffers(1, &vbo_);
    gl::DeleteVertexArrays(1, &vao_);
}

void UIRenderer::Draw(World& world, int width, int height) {
    drawCalls_ = 0;
    textures_.Sweep();
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    // Canvases of equal order keep the order they were found in. UIEvents::HitTest sorts the same
    // way, so the element drawn on top is also the one that gets the pointer.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    gl::Viewport(0, 0, width, height);
    // Painting order alone decides what covers what. AddQuad's triangles run clockwise, which GL's
    // default winding would treat as back faces, so culling is off too.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage never drops: half-opaque over opaque
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    program_.Set("u_screen", Vec2{float(width), float(height)});
    program_.Set("u_font", 0);
    program_.Set("u_image", 1);
    // The font atlas stays on unit 0 for the whole pass and images use unit 1, so text between
    // images costs no flush.
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, textures_.Get(font_ ? font_->Atlas() : nullptr));
    // Forgetting last frame's image makes the first textured one bind again, whatever unit 1 holds
    // by now.
    boundImage_ = nullptr;
    vertices_.clear();
    for (Canvas* canvas : canvases)
        for (RectTransform* rect : canvas->Owner().GetComponentsInChildren<RectTransform>()) {
            const SceneObject& o = rect->Owner();
            float alpha = GroupAlpha(o);
            if (alpha <= 0) continue;
            // Image before text, so a label on the same object lies over its background.
            if (auto* image = o.GetComponent<Image>(); image && image->Enabled())
                AddImage(*rect, *image, alpha);
            if (auto* text = o.GetComponent<Text>(); text && text->Enabled() && font_)
                AddText(*rect, *text, alpha);
        }
    Flush();
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

void UIRenderer::AddQuad(const Mat4& toScreen, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax,
                         const Color& c, int mode, float pxPerUnit, float radius, float ring) {
    // Corners are in the element's own units, but the shader measures edges in pixels: a 100 x 40
    // quad at 0.5 pixels per unit has a half size of 25 x 10. The local position ignores rotation,
    // so a turned shape keeps its form.
    Vec2 centre = (min + max) * 0.5f;
    Vec2 half = (max - min) * 0.5f * pxPerUnit;
    const Vec2 corners[4] = {min, {min.x, max.y}, max, {max.x, min.y}};
    const Vec2 uvs[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        Vec3 p = toScreen.MultiplyPoint3x4({corners[i].x, corners[i].y, 0});
        Vec2 local = (corners[i] - centre) * pxPerUnit;
        vertices_.insert(vertices_.end(),
                         {p.x, p.y, uvs[i].x, uvs[i].y, c.r, c.g, c.b, c.a, local.x, local.y,
                          half.x, half.y, float(mode), radius * pxPerUnit, ring * pxPerUnit, 0});
    }
}

void UIRenderer::AddImage(const RectTransform& rect, const Image& image, float alpha) {
    Mat4 toScreen = rect.GetTransform().LocalToWorld();
    // Taken along the x axis only, so radii and edges assume an element scaled alike on both axes.
    float pxPerUnit = toScreen.MultiplyVector({1, 0, 0}).Length();
    Vec2 size = rect.Size();
    // The pivot is the local origin: a width of 200 with pivot 0.5 runs from -100 to 100.
    Vec2 min{-rect.pivot.x * size.x, -rect.pivot.y * size.y};
    Vec2 max = min + size;
    // Quads already collected must be drawn with the old texture before it is replaced. Untextured
    // images in between leave the binding alone, so the same picture used again continues the
    // batch.
    if (image.texture && image.texture.asset != boundImage_) {
        Flush();
        boundImage_ = image.texture.asset;
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, textures_.Get(boundImage_));
        gl::ActiveTexture(GL_TEXTURE0);
    }
    // A texture overrides the shape.
    int mode = image.texture                           ? kTextured
               : image.shape == Image::Shape::Rounded  ? kRounded
               : image.shape == Image::Shape::Circle   ? kCircle
               : image.shape == Image::Shape::Ring     ? kRing
               : image.shape == Image::Shape::Triangle ? kTriangle
                                                       : kPlain;
    if (image.shadow && mode != kTextured) {
        // Offset down and a little wider, faint: a soft lift without a blur pass.
        Vec2 drop{0, -10};
        Color shade{0, 0, 0, 0.28f * alpha * image.color.a};
        // For a 200 x 100 image starting at 0, 0 the shadow spans -4, -14 to 204, 90. It is added
        // first to lie underneath, and a plain rectangle gets slightly rounded corners.
        AddQuad(toScreen, min + drop - Vec2{4, 4}, max + drop + Vec2{4, 0}, {}, {}, shade,
                mode == kPlain ? kRounded : mode, pxPerUnit,
                mode == kPlain ? 4 : image.cornerRadius + 4, image.ringWidth);
    }
    Color c = image.color;
    c.a *= alpha;
    AddQuad(toScreen, min, max, {0, 0}, {1, 1}, c, mode, pxPerUnit, image.cornerRadius,
            image.ringWidth);
}

void UIRenderer::AddText(const RectTransform& rect, const Text& text, float alpha) {
    Mat4 toScreen = rect.GetTransform().LocalToWorld();
    Vec2 size = rect.Size();
    Vec2 min{-rect.pivot.x * size.x, -rect.pivot.y * size.y};
    std::vector<std::string> lines = Lines(text.text);
    const float s = text.fontSize;
    const float lineHeight = font_->LineHeight() * s;
    // The block of lines centred vertically on the rectangle, each line on its own baseline.
    float blockTop = min.y + size.y / 2 + lineHeight * float(lines.size()) / 2;
    // Half of the line gap, since descent is negative: with ascent 0.9, descent -0.2 and gap 0.1
    // the line height is 1.2 and pad is 0.05 times the font size.
    float pad = (font_->LineHeight() - font_->Ascent() + font_->Descent()) * s / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float baseline = blockTop - pad - font_->Ascent() * s - lineHeight * float(i);
        float width = font_->Advance(lines[i]) * s;
        // Nothing wraps or clips: a centred line wider than the rectangle sticks out equally on
        // both sides.
        float x = text.alignment == Text::Alignment::Left    ? min.x
                  : text.alignment == Text::Alignment::Right ? min.x + size.x - width
                                                             : min.x + (size.x - width) / 2;
        // Pass 0 is the shadow and pass 1 the text, a whole line at a time, so no letter's shadow
        // falls on its neighbour. At size 48 the shadow sits 1.92 right and 2.88 down.
        for (int pass = text.shadow ? 0 : 1; pass < 2; ++pass) {
            Vec2 offset = pass == 0 ? Vec2{s * 0.04f, -s * 0.06f} : Vec2{};
            Color c = pass == 0 ? Color{0, 0, 0, 0.45f * text.color.a} : text.color;
            c.a *= alpha;
            for (const Font::Glyph& g : font_->Layout(lines[i]))
                AddQuad(toScreen, Vec2{x, baseline} + g.min * s + offset,
                        Vec2{x, baseline} + g.max * s + offset, g.uvMin, g.uvMax, c, kGlyph, 1, 0,
                        0);
        }
    }
}

// Draws with whatever textures are bound now, so callers flush before changing them. An empty list
// returns early and does not count as a draw call.
void UIRenderer::Flush() {
    if (vertices_.empty()) return;
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, long(vertices_.size() * sizeof(float)), vertices_.data(),
                   GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<int>(vertices_.size() / kFloats));
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace platform
