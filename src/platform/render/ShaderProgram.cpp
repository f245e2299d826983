/*
 * Builds a GL program from two shader bodies and sets its uniforms by name. The constructor
 * compiles both stages, fixes the attribute slots, then links; a failure at either step is logged
 * and leaves id_ at 0. The Set overloads look their location up through a shared cache and write
 * to whichever program is current, so Use must come before them.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

#include "platform/io/Log.h"
#include "platform/render/GL.h"

namespace platform {
namespace {
// GLSL wants the version line ahead of all other code, so this goes in front of the body. ES has
// no default float precision in fragment shaders, hence the precision lines. Line numbers in
// compile errors count these lines too: three on ES, one on desktop.
std::string Header() {
    return gl::IsEs() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                      : "#version 330 core\n";
}

unsigned Compile(const std::string& name, GLenum kind, const std::string& body) {
    std::string text = Header() + body;
    const char* source = text.c_str();
    unsigned shader = gl::CreateShader(kind);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    int ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char message[2048] = {};
    gl::GetShaderInfoLog(shader, sizeof message, nullptr, message);
    Log::Error("Shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + message);
    gl::DeleteShader(shader);
    return 0;
}
}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const std::string& vertex,
                             const std::string& fragment)
    : name_(name) {
    unsigned vs = Compile(name, GL_VERTEX_SHADER, vertex);
    unsigned fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    // Both stages are compiled before this test, so one run logs the errors of both. Deleting
    // whichever succeeded keeps it from leaking.
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        if (fs) gl::DeleteShader(fs);
        return;
    }
    id_ = gl::CreateProgram();
    gl::AttachShader(id_, vs);
    gl::AttachShader(id_, fs);
    static const std::pair<unsigned, const char*> attributes[] = {
        {kPosition, "a_position"},
        {kNormal, "a_normal"},
        {kColor, "a_color"},
        {kUv, "a_uv"},
        {kCopy, "a_copy"},
        // The interface's own vertex layout reuses a slot under its name.
        {kNormal, "a_rect"},
        {kShape, "a_shape"}};
    // Slots bound here take effect only at the next link, so this has to precede LinkProgram.
    // Names a shader lacks are ignored, which lets one table serve every program.
    for (const auto& [slot, attribute] : attributes) gl::BindAttribLocation(id_, slot, attribute);
    gl::LinkProgram(id_);
    // While attached, the shaders are only marked for deletion; GL frees them along with the
    // program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    int ok = 0;
    gl::GetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return;
    char message[2048] = {};
    gl::GetProgramInfoLog(id_, sizeof message, nullptr, message);
    Log::Error("Shader " + name + " does not link: " + message);
    gl::DeleteProgram(id_);
    id_ = 0;
}

ShaderProgram::~ShaderProgram() {
    if (id_) gl::DeleteProgram(id_);
}

void ShaderProgram::Use() const { gl::UseProgram(id_); }

int ShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int location = id_ ? gl::GetUniformLocation(id_, uniform) : -1;
    // A missing uniform is cached as -1 too, so GL is asked once per name.
    locations_.emplace(uniform, location);
    return location;
}

void ShaderProgram::Set(const char* u, int v) {
    if (int l = Location(u); l >= 0) gl::Uniform1i(l, v);
}
void ShaderProgram::Set(const char* u, float v) {
    if (int l = Location(u); l >= 0) gl::Uniform1f(l, v);
}
void ShaderProgram::Set(const char* u, Vec2 v) {
    if (int l = Location(u); l >= 0) gl::Uniform2f(l, v.x, v.y);
}
void ShaderProgram::Set(const char* u, const Vec3& v) {
    if (int l = Location(u); l >= 0) gl::Uniform3f(l, v.x, v.y, v.z);
}
void ShaderProgram::Set(const char* u, const Vec4& v) {
    if (int l = Location(u); l >= 0) gl::Uniform4f(l, v.x, v.y, v.z, v.w);
}
void ShaderProgram::Set(const char* u, const Color& c) {
    if (int l = Location(u); l >= 0) gl::Uniform4f(l, c.r, c.g, c.b, c.a);
}
void ShaderProgram::Set(const char* u, const float* vec4s, int count) {
    if (int l = Location(u); l >= 0) gl::Uniform4fv(l, count, vec4s);
}
void ShaderProgram::Set(const char* u, const Mat4& m) {
    if (int l = Location(u); l >= 0) gl::UniformMatrix4fv(l, 1, GL_FALSE, m.m);
}

}  // namespace platform
