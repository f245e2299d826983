// The GLSL of the built-in shaders, by the names that materials use: "toon", "unlit", "laser",
// "transparent" (vertex-coloured, blended), and the renderer's own "outline", "shadow" (the blob
// under a character), "depth" (the sun's shadow map), "sky".
// Bodies only: ShaderProgram adds the version header for the context.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
    // The material properties the shader reads, with the value a material that omits one gets.
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::string> textures;  // white when the material gives none
};

class ShaderSources {
public:
    // nullptr for an unknown name.
    static const ShaderSource* Find(const std::string& name);
    static const std::vector<ShaderSource>& All();
};

}  // namespace platform
