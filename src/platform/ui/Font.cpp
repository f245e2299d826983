/*
 * Finds a TrueType file, bakes its glyphs into one alpha atlas and lays out lines of text from the
 * result. Load keeps glyph boxes and advances in pixels at the bake size; Advance and Layout
 * divide by that size, so both step the pen alike.
 */
#include "platform/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/io/Log.h"

namespace platform {

std::string Font::Find(const std::vector<std::string>& contentDirs) {
    const std::string file = "DejaVuSans-Bold.ttf";
    std::vector<std::string> candidates;
    for (const auto& dir : contentDirs) candidates.push_back(dir + "/fonts/" + file);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) candidates.push_back((exe.parent_path() / "fonts" / file).string());
    candidates.push_back("/usr/share/fonts/truetype/dejavu/" + file);
    for (const auto& c : candidates)
        if (std::filesystem::exists(c, ec)) return c;
    // With no candidate present the last path is returned anyway, so that Load fails on it and
    // logs a name.
    return candidates.back();
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    stbtt_fontinfo info;
    // An empty file is ruled out first, since the offset lookup reads the data's opening bytes.
    if (data.empty() ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Error("Cannot read the font " + path + ": text is not drawn");
        return nullptr;
    }
    std::vector<unsigned char> alpha(std::size_t(kAtlasSize) * kAtlasSize);
    std::vector<stbtt_packedchar> packed(kCount);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows, which the copy below relies on; the 2 pixels of padding
    // keep neighbouring glyphs from bleeding in when filtered.
    stbtt_PackBegin(&pack, alpha.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr);
    // Oversampling enlarges the boxes in the atlas only; offsets and advances stay in pixels at
    // the bake size.
    stbtt_PackSetOversampling(&pack, 2, 2);
    int ok = stbtt_PackFontRange(&pack, data.data(), 0, kBakeSize, kFirst, kCount, packed.data());
    stbtt_PackEnd(&pack);
    if (!ok) {
        Log::Error("Cannot bake the font " + path + ": text is not drawn");
        return nullptr;
    }
    auto font = std::unique_ptr<Font>(new Font);
    float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent_ = ascent * scale / kBakeSize;
    font->descent_ = descent * scale / kBakeSize;
    font->lineGap_ = gap * scale / kBakeSize;
    for (const auto& p : packed)
        font->glyphs_.push_back({float(p.x0), float(p.y0), float(p.x1), float(p.y1), p.xoff, p.yoff,
                                 p.xoff2, p.yoff2, p.xadvance});
    // White with the coverage as alpha; rows flipped so that v runs up like GL's.
    auto atlas = std::make_shared<Texture>();
    atlas->width = atlas->height = kAtlasSize;
    atlas->repeat = false;
    atlas->pixels.resize(alpha.size() * 4);
    for (int y = 0; y < kAtlasSize; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            // Row 0 of the bake, its top, lands in row 1023, the last.
            std::size_t dst = (std::size_t(kAtlasSize - 1 - y) * kAtlasSize + x) * 4;
            atlas->pixels[dst] = atlas->pixels[dst + 1] = atlas->pixels[dst + 2] = 255;
            atlas->pixels[dst + 3] = alpha[std::size_t(y) * kAtlasSize + x];
        }
    font->atlas_ = std::move(atlas);
    return font;
}

// The result is always within the baked range: 'A' gives 65 - 32 = 33, and each byte of a
// multi-byte UTF-8 character becomes its own '?', index 31.
int Font::Index(char c) const {
    int i = static_cast<unsigned char>(c) - kFirst;
    return i >= 0 && i < kCount ? i : '?' - kFirst;
}

float Font::Advance(const std::string& line) const {
    float x = 0;
    for (char c : line) x += glyphs_[std::size_t(Index(c))].advance / kBakeSize;
    return x;
}

// The v coordinates follow the flip made in Load: a box ending at y1 = 256 gets uvMin.y = 1 - 256
// / 1024 = 0.75.
std::vector<Font::Glyph> Font::Layout(const std::string& line) const {
    std::vector<Glyph> out;
    float pen = 0;
    const float atlas = kAtlasSize;
    for (char c : line) {
        const Packed& p = glyphs_[std::size_t(Index(c))];
        // A glyph with an empty box adds no quad but still moves the pen.
        if (p.x1 > p.x0) {
            // stb's y runs down from the baseline; ours runs up.
            out.push_back({{pen + p.xoff / kBakeSize, -p.yoff2 / kBakeSize},
                           {pen + p.xoff2 / kBakeSize, -p.yoff / kBakeSize},
                           {p.x0 / atlas, 1 - p.y1 / atlas},
                           {p.x1 / atlas, 1 - p.y0 / atlas}});
        }
        pen += p.advance / kBakeSize;
    }
    return out;
}

}  // namespace platform
