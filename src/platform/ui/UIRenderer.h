// Draws every active canvas over the frame, lowest sorting order first and each in hierarchy
// order: images as antialiased shapes and text labels from one font atlas, with the opacity of
// their groups. One pass of batched quads in screen pixels. Needs a current GL context.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/GpuTextures.h"
#include "platform/render/ShaderProgram.h"
#include "platform/ui/Font.h"

namespace platform {

class Image;
class Text;
class RectTransform;

class UIRenderer {
public:
    // fontPath: a TrueType file; without a readable one, labels are not drawn (and a log line
    // says so).
    explicit UIRenderer(const std::string& fontPath);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    bool Valid() const { return program_.Valid(); }
    void Draw(World& world, int width, int height);
    int LastDrawCalls() const { return drawCalls_; }

private:
    void AddImage(const RectTransform& rect, const Image& image, float alpha);
    void AddText(const RectTransform& rect, const Text& text, float alpha);
    void AddQuad(const Mat4& toScreen, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Color& c,
                 int mode, float pxPerUnit, float radius, float ring);
    void Flush();

    ShaderProgram program_;
    std::unique_ptr<Font> font_;
    GpuTextures textures_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    std::vector<float> vertices_;
    std::shared_ptr<const Texture> boundImage_;
    int drawCalls_ = 0;
};

}  // namespace platform
