// How a mesh is drawn: a shader by name, a colour, named floats and named textures with their
// scale and offset. Content files under materials/ describe shared materials:
//   { "shader": "laser", "color": [1, 0.3, 0.2, 1], "blend": "additive",
//     "floats": { "_ScrollSpeed": 2 },
//     "textures": { "_MainTex": { "texture": "generated/beam", "scale": [4, 1] } } }
// A renderer hands out a private copy on request, so that changing it leaves the others alone.
#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/render/Texture.h"

namespace platform {

class AssetStore;

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
public:
    struct TextureSlot {
        std::shared_ptr<const Texture> texture;
        Vec2 scale{1, 1};
        Vec2 offset{0, 0};
    };

    std::string name;
    std::string shader = "toon";
    Color color;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;

    // Throws ContentError naming the file, the material (as the object) and the field.
    static std::shared_ptr<const Material> LoadAsset(AssetStore& store, const std::string& name);
    static Material FromJson(AssetStore& store, const nlohmann::json& json, const std::string& file,
                             const std::string& name);

    bool Transparent() const { return blend != BlendMode::Opaque; }

    // Floats and textures that were never set read as 0 and as scale (1, 1).
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    float GetFloat(const std::string& property) const;
    bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }
    void SetTexture(const std::string& property, std::shared_ptr<const Texture> texture);
    void SetTextureScale(const std::string& property, Vec2 scale) {
        textures_[property].scale = scale;
    }
    Vec2 GetTextureScale(const std::string& property) const;
    void SetTextureOffset(const std::string& property, Vec2 offset) {
        textures_[property].offset = offset;
    }
    Vec2 GetTextureOffset(const std::string& property) const;

    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, TextureSlot>& Textures() const { return textures_; }

    // "_LightTweakX" -> "u_lightTweakX": the uniform a property feeds.
    static std::string UniformName(const std::string& property);

private:
    std::map<std::string, float> floats_;
    std::map<std::string, TextureSlot> textures_;
};

}  // namespace platform
