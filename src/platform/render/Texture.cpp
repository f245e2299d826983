/*
 * Builds RGBA8 images, either by running a small formula over the pixels or by decoding a PNG.
 * LoadAsset looks at the start of the name: a generated one goes through Generate to Make, which
 * sizes the buffer and calls a pixel function for x and y, while another name is resolved by the
 * asset store, checked for size and then decoded. Both ways give rows bottom to top and four bytes
 * a pixel. The shapes of the hand are signed distances, negative inside, turned into coverage and
 * ink.
 */
#include "platform/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/math/Mathf.h"

namespace platform {
namespace {
constexpr const char* kGenerated = "generated/";

// Calls `pixel` once for each position, row 0 first and at the bottom of the picture, with a
// pointer to that pixel's four bytes. The buffer starts zeroed, so a byte left unwritten stays 0.
std::shared_ptr<Texture> Make(int w, int h, bool repeat,
                              const std::function<void(int, int, std::uint8_t*)>& pixel) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->repeat = repeat;
    t->pixels.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixel(x, y, &t->pixels[(std::size_t(y) * w + x) * 4]);
    return t;
}

std::uint8_t Byte(float v) {
    // Clamping first keeps the cast in range, and the added half rounds to nearest: 0.5 gives
    // 127.5 + 0.5 = 128, and 1 gives 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

// Value noise on a lattice that wraps at `period`, so the texture tiles without seams.
float LatticeValue(int x, int y, int period) {
    // The double remainder brings negative coordinates into range too: with period 8, -1 becomes 7
    // and 8 becomes 0. Unsigned arithmetic lets the products wrap without undefined behaviour.
    unsigned h = unsigned((x % period + period) % period) * 374761393u +
                 unsigned((y % period + period) % period) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float Noise(float x, float y, int period) {
    // Floor, not a plain cast, so that -0.5 falls in cell -1 with a fraction of 0.5.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // Its slope is 0 at both ends, so neighbouring cells join without a crease.
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    float a = LatticeValue(ix, iy, period), b = LatticeValue(ix + 1, iy, period);
    float c = LatticeValue(ix, iy + 1, period), d = LatticeValue(ix + 1, iy + 1, period);
    float sx = smooth(fx), sy = smooth(fy);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Distances in pixels to a capsule round the segment a-b and to a rounded rectangle.
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // The nearest point of the segment, as a fraction from a to b. The two ends must differ, since
    // this divides by the squared length.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}
float RoundedRect(float x, float y, float cx, float cy, float hx, float hy, float r) {
    // hx and hy are half sizes that include the rounding. At the palm's centre qx is -54 + 28 =
    // -26 and qy is -50 + 28 = -22, so the result is -22 - 28 = -50, the way to the nearest side.
    const float qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

// A cartoon hand pressing with its index finger, the fingertip at (0.39, 0.97) of the picture:
// white, outlined, the curled fingers and the thumb drawn apart, a blue cuff, and a soft shadow
// below right.
void HandPixel(int ix, int iy, std::uint8_t* p) {
    constexpr int kParts = 6;
    // Returns the distance to the union of the parts, and leaves the single distances in `parts`
    // for the seams drawn later.
    auto shape = [](float x, float y, float parts[kParts]) {
        parts[0] = RoundedRect(x, y, 126, 108, 54, 50, 28);  // the palm
        parts[1] = Capsule(x, y, 100, 150, 100, 229, 20);    // the index finger
        parts[2] = Capsule(x, y, 84, 108, 56, 146, 17);      // the thumb
        parts[3] = Capsule(x, y, 136, 150, 144, 152, 18);    // the curled fingers' knuckles
        parts[4] = Capsule(x, y, 166, 146, 172, 144, 17);
        parts[5] = Capsule(x, y, 190, 136, 194, 133, 14);
        float d = parts[0];
        for (int i = 1; i < kParts; ++i) d = std::min(d, parts[i]);
        return d;
    };
    const float x = float(ix) + 0.5f, y = float(iy) + 0.5f;
    constexpr float kOutline = 6;
    float parts[kParts], shadowParts[kParts];
    const float cuff = RoundedRect(x, y, 126, 46, 52, 20, 9);
    const float d = std::min(shape(x, y, parts), cuff);
    // Sampling 7 to the left and 7 up moves the shape right and down, as y grows upwards here.
    const float shadow =
        std::min(shape(x - 7, y + 7, shadowParts), RoundedRect(x - 7, y + 7, 126, 46, 52, 20, 9));
    // Coverage falls from 1 to 0 over one pixel centred on the edge, which smooths it.
    const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
    // The outline round the whole, and the edges the thumb, the knuckles and the cuff keep
    // inside it.
    float ink = std::clamp(d + kOutline + 0.5f, 0.0f, 1.0f);
    // Joined into one distance, so lines follow the fingers' common outline and not their
    // overlaps.
    const float knuckles = std::min({parts[3], parts[4], parts[5]});
    float seam = std::min(std::abs(cuff), std::abs(parts[2]));
    // Where the curled fingers meet the palm.
    if (parts[0] < 0) seam = std::min(seam, std::abs(knuckles));
    // Inner lines start only where the outer outline ends. They are full ink up to 2 pixels from a
    // seam and gone at 3.
    if (d < -kOutline) ink = std::max(ink, std::clamp(3.0f - seam, 0.0f, 1.0f));
    // The exact comparison holds because std::min hands back one of its arguments unchanged.
    const bool isCuff = cuff < 0 && d == cuff;
    const float fill[3] = {isCuff ? 0.28f : 1.0f, isCuff ? 0.5f : 1.0f, isCuff ? 0.95f : 1.0f};
    // The shadow lies under the hand at 0.3 opacity, so it adds only where the hand leaves the
    // pixel uncovered: half covered in full shadow gives 0.5 + 0.3 * 0.5 = 0.65.
    const float alpha = inside + std::clamp(0.5f - shadow, 0.0f, 1.0f) * 0.3f * (1 - inside);
    for (int c = 0; c < 3; ++c) {
        const float colour = fill[c] * (1 - ink) + 0.15f * ink;
        // The shadow is black and adds no colour. Dividing by alpha gives straight, not
        // premultiplied, colour, and the test avoids 0 / 0 outside both.
        p[c] = Byte(alpha > 0 ? colour * inside / alpha : 0);
    }
    p[3] = Byte(alpha);
}
}  // namespace

std::shared_ptr<Texture> Texture::Generate(const std::string& kind) {
    if (kind == "white")
        return Make(1, 1, true, [](int, int, std::uint8_t* p) { std::fill(p, p + 4, 255); });
    if (kind == "noise")
        return Make(128, 128, true, [](int x, int y, std::uint8_t* p) {
            // The periods match the picture's width in cells, 128 / 16 = 8 and 128 / 8 = 16, and
            // must change with it or seams appear. The weights add up to 1.
            float n = 0.6f * Noise(x / 16.0f, y / 16.0f, 8) + 0.4f * Noise(x / 8.0f, y / 8.0f, 16);
            p[0] = p[1] = p[2] = Byte(n);
            p[3] = 255;
        });
    if (kind == "beam")
        return Make(64, 32, true, [](int x, int y, std::uint8_t* p) {
            float across = 1 - std::abs((y + 0.5f) / 16.0f - 1);
            // Two whole waves over the 64 columns, between 0.5 and 1, so the pulse repeats without
            // a jump.
            float pulse = 0.75f + 0.25f * std::cos(x / 64.0f * 2 * Mathf::PI * 2);
            float core = std::pow(across, 3.0f);
            p[0] = p[1] = p[2] = Byte(0.55f + 0.45f * core);
            p[3] = Byte(across * pulse);
        });
    if (kind == "dot")
        return Make(32, 32, false, [](int x, int y, std::uint8_t* p) {
            float dx = (x + 0.5f) / 16 - 1, dy = (y + 0.5f) / 16 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            p[0] = p[1] = p[2] = 255;
            // Negative beyond the inscribed circle, where Byte clamps it to 0.
            p[3] = Byte(1 - r * r);
        });
    if (kind == "hand") return Make(256, 256, false, HandPixel);
    if (kind == "gradient")
        return Make(4, 64, false, [](int, int y, std::uint8_t* p) {
            p[0] = p[1] = p[2] = 255;
            p[3] = Byte(1 - y / 63.0f);
        });
    return nullptr;
}

const std::shared_ptr<const Texture>& Texture::White() {
    // Built on the first call and shared by later ones; the reference stays valid until the
    // program's statics are destroyed.
    static const std::shared_ptr<const Texture> white = Generate("white");
    return white;
}

std::shared_ptr<const Texture> Texture::LoadAsset(AssetStore& store, const std::string& name) {
    if (name.rfind(kGenerated, 0) == 0) {
        if (auto t = Generate(name.substr(std::string(kGenerated).size()))) return t;
        throw ContentError(name, "", "", "unknown generated texture");
    }
    std::string path = store.PathOf(name, ".png");
    AssetStore::CheckMediaFile(path);
    int w = 0, h = 0, channels = 0;
    // Reads only the header. If even that fails, the load below fails as well and reports the
    // reason.
    if (stbi_info(path.c_str(), &w, &h, &channels) && (w > kMaxSide || h > kMaxSide))
        throw ContentError(path, "", "",
                           "is " + std::to_string(w) + " x " + std::to_string(h) +
                               " pixels, more than the " + std::to_string(kMaxSide) +
                               " a side an image may have");
    // A setting of the library, not of one call: it stays on for later loads.
    stbi_set_flip_vertically_on_load(1);  // GL's rows run bottom to top
    // The 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    std::uint8_t* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
        throw ContentError(path, "", "",
                           std::string("cannot read the image: ") + stbi_failure_reason());
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    // Copied, because the decoder's buffer has to go back through its own free function. `repeat`
    // keeps its default, so loaded images tile.
    t->pixels.assign(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    return t;
}

}  // namespace platform
