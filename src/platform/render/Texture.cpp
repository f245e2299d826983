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
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

// Value noise on a lattice that wraps at `period`, so the texture tiles without seams.
float LatticeValue(int x, int y, int period) {
    unsigned h = unsigned((x % period + period) % period) * 374761393u +
                 unsigned((y % period + period) % period) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float Noise(float x, float y, int period) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    float a = LatticeValue(ix, iy, period), b = LatticeValue(ix + 1, iy, period);
    float c = LatticeValue(ix, iy + 1, period), d = LatticeValue(ix + 1, iy + 1, period);
    float sx = smooth(fx), sy = smooth(fy);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
}  // namespace

std::shared_ptr<Texture> Texture::Generate(const std::string& kind) {
    if (kind == "white")
        return Make(1, 1, true, [](int, int, std::uint8_t* p) { std::fill(p, p + 4, 255); });
    if (kind == "noise")
        return Make(128, 128, true, [](int x, int y, std::uint8_t* p) {
            float n = 0.6f * Noise(x / 16.0f, y / 16.0f, 8) + 0.4f * Noise(x / 8.0f, y / 8.0f, 16);
            p[0] = p[1] = p[2] = Byte(n);
            p[3] = 255;
        });
    if (kind == "beam")
        return Make(64, 32, true, [](int x, int y, std::uint8_t* p) {
            float across = 1 - std::abs((y + 0.5f) / 16.0f - 1);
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
            p[3] = Byte(1 - r * r);
        });
    if (kind == "gradient")
        return Make(4, 64, false, [](int, int y, std::uint8_t* p) {
            p[0] = p[1] = p[2] = 255;
            p[3] = Byte(1 - y / 63.0f);
        });
    return nullptr;
}

const std::shared_ptr<const Texture>& Texture::White() {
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
    stbi_set_flip_vertically_on_load(1);  // GL's rows run bottom to top
    std::uint8_t* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
        throw ContentError(path, "", "",
                           std::string("cannot read the image: ") + stbi_failure_reason());
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->pixels.assign(data, data + std::size_t(w) * h * 4);
    stbi_image_free(data);
    return t;
}

}  // namespace platform
