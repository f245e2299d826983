/*
 * Turns material JSON into Material objects and answers lookups of their named floats and
 * textures. LoadAsset reads the file and passes it to FromJson, which checks every key as it goes;
 * the small readers throw plain exceptions that FromJson turns into a ContentError with file,
 * material and field. The getters fall back to defaults without adding entries.
 */
#include "platform/render/Material.h"

#include <cctype>

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/content/JsonFieldReader.h"
#include "platform/render/ShaderSources.h"

namespace platform {
namespace {
Vec2 ReadVec2(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::invalid_argument("expects [x, y]");
    return {JsonFieldReader::ParseFloat(v[0]), JsonFieldReader::ParseFloat(v[1])};
}

Color ReadColor(const nlohmann::json& v) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw std::invalid_argument("expects [r, g, b] or [r, g, b, a]");
    for (const auto& c : v)
        if (!c.is_number()) throw std::invalid_argument("expects numbers");
    auto at = [&](std::size_t i) { return JsonFieldReader::ParseFloat(v[i]); };
    // Alpha is optional: [1, 0.3, 0.2] reads as (1, 0.3, 0.2, 1).
    return {at(0), at(1), at(2), v.size() == 4 ? at(3) : 1.0f};
}
}  // namespace

std::shared_ptr<const Material> Material::LoadAsset(AssetStore& store, const std::string& name) {
    auto material = std::make_shared<Material>(
        FromJson(store, store.ReadJson(name), store.PathOf(name, ".json"), name));
    // FromJson uses the name for error messages only, so it is set here.
    material->name = name;
    return material;
}

Material Material::FromJson(AssetStore& store, const nlohmann::json& json, const std::string& file,
                            const std::string& name) {
    if (!json.is_object()) throw ContentError(file, name, "", "a material is a JSON object");
    Material m;
    // The path of the value being read, kept outside the try so that the handler can report it,
    // for example "floats._ScrollSpeed".
    std::string field;
    try {
        for (const auto& [key, value] : json.items()) {
            field = key;
            if (key == "shader") {
                m.shader = value.get<std::string>();
                // Checked while loading, so that a misspelt shader is reported with its file and
                // field.
                if (!ShaderSources::Find(m.shader)) throw std::invalid_argument("unknown shader");
            } else if (key == "color") {
                m.color = ReadColor(value);
            } else if (key == "blend") {
                // A value of the wrong JSON type makes get throw, and the handler below reports it
                // under the current field.
                std::string b = value.get<std::string>();
                if (b == "opaque")
                    m.blend = BlendMode::Opaque;
                else if (b == "alpha")
                    m.blend = BlendMode::Alpha;
                else if (b == "additive")
                    m.blend = BlendMode::Additive;
                else
                    throw std::invalid_argument("expects opaque, alpha or additive");
            } else if (key == "doubleSided") {
                m.doubleSided = value.get<bool>();
            } else if (key == "floats") {
                for (const auto& [property, v] : value.items()) {
                    field = key + "." + property;
                    m.SetFloat(property, JsonFieldReader::ParseFloat(v));
                }
            } else if (key == "textures") {
                for (const auto& [property, slot] : value.items()) {
                    field = key + "." + property;
                    // Starts afresh for each property, so keys left out keep scale (1, 1), offset
                    // (0, 0) and no texture.
                    TextureSlot t;
                    for (const auto& [k, v] : slot.items()) {
                        if (k == "texture")
                            t.texture = store.Get<Texture>(v.get<std::string>());
                        else if (k == "scale")
                            t.scale = ReadVec2(v);
                        else if (k == "offset")
                            t.offset = ReadVec2(v);
                        else
                            throw std::invalid_argument("unknown key '" + k + "'");
                    }
                    m.textures_[property] = t;
                }
            } else {
                throw std::invalid_argument("unknown key");
            }
        }
    } catch (const ContentError&) {
        // An error raised while loading a texture keeps its own file and field instead of being
        // wrapped in this material's.
        throw;
    } catch (const std::exception& e) {
        throw ContentError(file, name, field, e.what());
    }
    return m;
}

float Material::GetFloat(const std::string& property) const {
    // find rather than operator[], which would insert a 0 and make HasFloat true.
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<const Texture> texture) {
    // Creates the slot if needed; a scale or offset set earlier stays as it was.
    textures_[property].texture = std::move(texture);
}

Vec2 Material::GetTextureScale(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vec2{1, 1} : it->second.scale;
}

Vec2 Material::GetTextureOffset(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vec2{0, 0} : it->second.offset;
}

// Drops one leading underscore and lowers the first letter: "_MainTex" gives "u_mainTex", "Speed"
// gives "u_speed", and an empty name gives "u_".
std::string Material::UniformName(const std::string& property) {
    std::string base = !property.empty() && property[0] == '_' ? property.substr(1) : property;
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    if (!base.empty())
        base[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(base[0])));
    return "u_" + base;
}

}  // namespace platform
