// A linked GL program built from one vertex and one fragment source written for both OpenGL 3.3
// core and OpenGL ES 3.0: the version header is added here. Uniform locations are cached.
#pragma once
#include <string>
#include <unordered_map>

#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace platform {

// Attribute slots shared by every program and vertex layout.
enum Attribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kUv = 3,
    kCopy = 4,   // which copy of a mesh laid out several times over a vertex belongs to
    kShape = 8,  // the interface's shapes
};

class ShaderProgram {
public:
    // Logs the compiler's message and returns a program with id 0 on failure.
    ShaderProgram(const std::string& name, const std::string& vertex, const std::string& fragment);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Valid() const { return id_ != 0; }
    const std::string& Name() const { return name_; }
    void Use() const;

    // Setting a uniform the program does not have does nothing.
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, Vec2 value);
    void Set(const char* uniform, const Vec3& value);
    void Set(const char* uniform, const Vec4& value);
    void Set(const char* uniform, const Color& value);
    void Set(const char* uniform, const Mat4& value);
    // An array of `count` vec4s.
    void Set(const char* uniform, const float* vec4s, int count);

private:
    int Location(const char* uniform);
    std::string name_;
    unsigned id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace platform
