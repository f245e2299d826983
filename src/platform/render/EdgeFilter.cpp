/*
 * Draws a filtered copy of a texture with a single triangle, leaving texels of low contrast as
 * they are and blending the others along their edge. Apply sets neither framebuffer nor viewport,
 * so the caller does that first, and the source must not be attached to the framebuffer drawn
 * into: GL leaves such a read undefined.
 */
#include "platform/render/EdgeFilter.h"

#include "platform/render/GL.h"

namespace platform {
namespace {

// The corners (-1, -1), (3, -1) and (-1, 3) come from the vertex number alone, so no buffer is
// needed. The part inside clip space fills the screen, with v_uv running from 0 to 1 across it.
const char* kVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The edge runs across the steepest change of brightness among the four diagonal neighbours;
// two and four taps along it are averaged, the wider blend kept unless it overshoots the
// neighbourhood's range (then the edge was thinner than it looked).
const char* kFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform vec2 u_texel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 nw = texture(u_scene, v_uv + vec2(-1.0, 1.0) * u_texel).rgb;
    vec3 ne = texture(u_scene, v_uv + vec2(1.0, 1.0) * u_texel).rgb;
    vec3 sw = texture(u_scene, v_uv + vec2(-1.0, -1.0) * u_texel).rgb;
    vec3 se = texture(u_scene, v_uv + vec2(1.0, -1.0) * u_texel).rgb;
    vec3 m = texture(u_scene, v_uv).rgb;
    float lnw = luma(nw), lne = luma(ne), lsw = luma(sw), lse = luma(se), lm = luma(m);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.04, hi * 0.1)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    vec3 a = 0.5 * (texture(u_scene, v_uv - dir / 6.0).rgb + texture(u_scene, v_uv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(u_scene, v_uv - dir * 0.5).rgb +
                               texture(u_scene, v_uv + dir * 0.5).rgb);
    float lb = luma(b);
    fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

}  // namespace

EdgeFilter::EdgeFilter() : program_("edge filter", kVertex, kFragment) {
    // The array stays empty, but a core profile refuses to draw without one bound.
    gl::GenVertexArrays(1, &vao_);
}

EdgeFilter::~EdgeFilter() { gl::DeleteVertexArrays(1, &vao_); }

void EdgeFilter::Apply(unsigned texture, int width, int height) {
    program_.Use();
    program_.Set("u_scene", 0);
    // One texel in texture coordinates, so that the shader's neighbour offsets land on the
    // diagonal texels.
    program_.Set("u_texel", Vec2{1.0f / float(width), 1.0f / float(height)});
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    // These three stay off after the draw; a later pass that needs one must enable it again.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(vao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
}

}  // namespace platform
