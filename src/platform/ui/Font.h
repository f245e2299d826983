// A TrueType font baked once into an alpha atlas (printable ASCII) with stb_truetype, and the
// layout of a line of text in font units scaled to any size.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/render/Texture.h"

namespace platform {

class Font {
public:
    struct Glyph {
        Vec2 min, max;      // quad corners, y up, relative to the pen on the baseline
        Vec2 uvMin, uvMax;  // in the atlas
    };

    // nullptr (and a log line) when the file cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::string& path);
    // The first of these that exists: each content directory's fonts/DejaVuSans-Bold.ttf, the
    // copy next to the program, Debian's fonts-dejavu-core.
    static std::string Find(const std::vector<std::string>& contentDirs);

    // Sizes are for a font size of 1: multiply by the wanted size.
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }  // negative, below the baseline
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    float Advance(const std::string& line) const;
    // The glyphs of a line starting at the pen position 0; characters outside printable ASCII
    // are drawn as '?'.
    std::vector<Glyph> Layout(const std::string& line) const;
    const std::shared_ptr<const Texture>& Atlas() const { return atlas_; }

private:
    struct Packed {
        float x0, y0, x1, y1;  // atlas pixels
        float xoff, yoff, xoff2, yoff2, advance;
    };
    // Printable ASCII: the browser version's font holds only these (web/Page.cmake).
    static constexpr int kFirst = 32, kCount = 95;
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakeSize = 56;
    int Index(char c) const;

    std::vector<Packed> glyphs_;
    std::shared_ptr<const Texture> atlas_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace platform
