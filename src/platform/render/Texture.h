// An RGBA8 image in memory: read from a PNG file of the content, or generated at load so the
// game needs no image it cannot make. The renderer uploads it on first use.
//   "textures/name"     content/textures/name.png
//   "generated/white"   a plain white pixel
//   "generated/noise"   tiling value noise, grey
//   "generated/beam"    bright core across v, fading to the edges (laser beams)
//   "generated/dot"     a soft round dot (particles)
//   "generated/gradient" white at the bottom fading to transparent at the top
//   "generated/hand"    a cartoon hand pressing with its index finger (the tutorial hand)
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AssetStore;

class Texture {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows bottom to top, 4 bytes a pixel
    bool repeat = true;                // wrap (tiling) rather than clamp at the edges

    // Throws ContentError when the file is missing or not an image, or the name is unknown, and
    // for an image more than kMaxSide wide or high, before its pixels are decoded: a small
    // compressed file can claim a vast picture.
    static constexpr int kMaxSide = 4096;
    static std::shared_ptr<const Texture> LoadAsset(AssetStore& store, const std::string& name);
    // nullptr for an unknown generator name.
    static std::shared_ptr<Texture> Generate(const std::string& kind);
    static const std::shared_ptr<const Texture>& White();
};

}  // namespace platform
