#include "platform/render/ShaderSources.h"

namespace platform {
namespace {

// Every mesh is drawn instanced, each instance's model matrix, highlight glow and tint (the
// colour of a shared primitive) taken from an array of up to kInstancesPerDraw (defined by the
// renderer): by the instance's number, or by the copy a vertex belongs to in a mesh laid out
// several times over (a_copy is 0 otherwise). v_shadow is where the point falls in the sun's
// shadow map, looked up a little off the surface so that a surface does not shadow itself.
const char* kMeshVertex = R"(
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv;
in float a_copy;
uniform vec4 u_instances[kInstancesPerDraw * 6];
uniform mat4 u_viewProj;
uniform float u_extrude;
uniform mat4 u_shadowLookup;
uniform float u_shadowOffset;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_world;
out vec4 v_glow;
out vec4 v_shadow;
void main() {
    int i = (int(a_copy + 0.5) + gl_InstanceID) * 6;
    mat4 model = mat4(u_instances[i], u_instances[i + 1], u_instances[i + 2], u_instances[i + 3]);
    vec3 n = normalize(mat3(model) * a_normal);
    vec4 world = model * vec4(a_position, 1.0);
    world.xyz += n * u_extrude;
    v_normal = n;
    v_color = a_color * u_instances[i + 5];
    v_uv = a_uv;
    v_world = world.xyz;
    v_glow = u_instances[i + 4];
    v_shadow = u_shadowLookup * vec4(world.xyz + n * u_shadowOffset, 1.0);
    gl_Position = u_viewProj * world;
}
)";

// Banded light from the directional light, or from the point that _LightTweakX/Y/Z give (the
// light's offset from the object), a rim for the highlight glow and a fog towards the horizon.
// Where the sun's shadow map is on, a lit surface it shadows gets little of the light: the map's
// filtered comparison (four texels a tap, four taps) softens the edge, and the shadow fades out
// towards the end of the map's reach.
const char* kToonFragment = R"(
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_world;
in vec4 v_glow;
in vec4 v_shadow;
uniform highp sampler2DShadow u_shadowMap;
uniform float u_shadowOn;
uniform float u_shadowTexel;
uniform float u_shadowFar;
uniform vec4 u_color;
uniform vec3 u_lightDir;
uniform vec4 u_lightColor;
uniform vec4 u_ambient;
uniform float u_lightTweakX;
uniform float u_lightTweakY;
uniform float u_lightTweakZ;
uniform vec3 u_cameraPos;
uniform vec4 u_fogColor;
uniform float u_fogDensity;
uniform sampler2D u_mainTex;
uniform vec4 u_mainTexST;
out vec4 fragColor;
float Sunlit() {
    vec3 c = v_shadow.xyz;
    if (u_shadowOn < 0.5 || c.x < 0.0 || c.y < 0.0 || c.x > 1.0 || c.y > 1.0 || c.z > 1.0)
        return 1.0;
    vec2 k = vec2(0.7, -0.3) * u_shadowTexel, l = vec2(0.3, 0.7) * u_shadowTexel;
    float lit = 0.25 * (texture(u_shadowMap, vec3(c.xy + k, c.z)) +
                        texture(u_shadowMap, vec3(c.xy - k, c.z)) +
                        texture(u_shadowMap, vec3(c.xy + l, c.z)) +
                        texture(u_shadowMap, vec3(c.xy - l, c.z)));
    float far = smoothstep(0.8 * u_shadowFar, u_shadowFar, length(u_cameraPos - v_world));
    return mix(lit, 1.0, far);
}
void main() {
    vec3 n = normalize(v_normal);
    vec3 tweak = vec3(u_lightTweakX, u_lightTweakY, u_lightTweakZ);
    bool sun = dot(tweak, tweak) <= 0.0;
    vec3 toLight = sun ? -u_lightDir : normalize(tweak);
    float d = dot(n, toLight);
    float band = d > 0.55 ? 1.0 : (d > 0.05 ? 0.72 : 0.45);
    if (sun && band > 0.45) band = mix(0.2, band, Sunlit());
    vec4 base = v_color * u_color * texture(u_mainTex, v_uv * u_mainTexST.xy + u_mainTexST.zw);
    vec3 lit = base.rgb * mix(u_ambient.rgb, u_lightColor.rgb, band);
    vec3 view = normalize(u_cameraPos - v_world);
    float rim = pow(1.0 - max(dot(n, view), 0.0), 2.0);
    lit += v_glow.rgb * v_glow.a * (0.35 + rim);
    float fog = 1.0 - exp(-u_fogDensity * length(u_cameraPos - v_world));
    fragColor = vec4(mix(lit, u_fogColor.rgb, clamp(fog, 0.0, 0.85)), base.a);
}
)";

const char* kUnlitFragment = R"(
in vec4 v_color;
in vec2 v_uv;
in vec4 v_glow;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec4 u_mainTexST;
out vec4 fragColor;
void main() {
    vec4 c = v_color * u_color * texture(u_mainTex, v_uv * u_mainTexST.xy + u_mainTexST.zw);
    fragColor = vec4(c.rgb + v_glow.rgb * v_glow.a * 0.5, c.a);
}
)";

// Two textures scrolling along the beam: the core pattern and a noise that breaks it up.
const char* kLaserFragment = R"(
in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_color;
uniform float u_time;
uniform float u_scrollSpeed;
uniform float u_noiseScrollSpeed;
uniform sampler2D u_mainTex;
uniform vec4 u_mainTexST;
uniform sampler2D u_noise;
uniform vec4 u_noiseST;
out vec4 fragColor;
void main() {
    vec2 mainUv = v_uv * u_mainTexST.xy + u_mainTexST.zw + vec2(-u_time * u_scrollSpeed, 0.0);
    vec2 noiseUv = v_uv * u_noiseST.xy + u_noiseST.zw + vec2(-u_time * u_noiseScrollSpeed, 0.0);
    vec4 core = texture(u_mainTex, mainUv);
    float noise = texture(u_noise, noiseUv).r;
    float across = 1.0 - abs(v_uv.y * 2.0 - 1.0);
    vec4 c = u_color * v_color * core;
    float alpha = c.a * smoothstep(0.0, 0.6, across) * (0.5 + noise);
    fragColor = vec4(c.rgb * (0.6 + 0.8 * noise), alpha);
}
)";

const char* kTransparentFragment = R"(
in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec4 u_mainTexST;
out vec4 fragColor;
void main() {
    fragColor = v_color * u_color * texture(u_mainTex, v_uv * u_mainTexST.xy + u_mainTexST.zw);
}
)";

// The sun's shadow map takes depth only.
const char* kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* kOutlineFragment = R"(
uniform vec4 u_color;
out vec4 fragColor;
void main() { fragColor = u_color; }
)";

// A soft dark disc: the blob shadow under a character.
const char* kShadowFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
out vec4 fragColor;
void main() {
    float r = length(v_uv * 2.0 - 1.0);
    fragColor = vec4(u_color.rgb, u_color.a * v_color.a * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

// A full-screen triangle with a vertical gradient from the horizon to the zenith.
const char* kSkyVertex = R"(
out float v_height;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_height = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kSkyFragment = R"(
in float v_height;
uniform vec4 u_horizon;
uniform vec4 u_zenith;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(u_horizon.rgb, u_zenith.rgb, smoothstep(0.25, 1.0, v_height)), 1.0);
}
)";

}  // namespace

const std::vector<ShaderSource>& ShaderSources::All() {
    static const std::vector<ShaderSource> all = {
        {"toon",
         kMeshVertex,
         kToonFragment,
         {{"_LightTweakX", 0}, {"_LightTweakY", 0}, {"_LightTweakZ", 0}, {"_FogDensity", 0.012f}},
         {"_MainTex"}},
        {"unlit", kMeshVertex, kUnlitFragment, {}, {"_MainTex"}},
        {"laser",
         kMeshVertex,
         kLaserFragment,
         {{"_ScrollSpeed", 1.5f}, {"_NoiseScrollSpeed", 0.6f}},
         {"_MainTex", "_Noise"}},
        {"transparent", kMeshVertex, kTransparentFragment, {}, {"_MainTex"}},
        {"outline", kMeshVertex, kOutlineFragment, {}, {}},
        {"depth", kMeshVertex, kDepthFragment, {}, {}},
        {"shadow", kMeshVertex, kShadowFragment, {}, {}},
        {"sky", kSkyVertex, kSkyFragment, {}, {}},
    };
    return all;
}

const ShaderSource* ShaderSources::Find(const std::string& name) {
    for (const auto& s : All())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace platform
