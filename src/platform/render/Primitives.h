// The shapes that content builds from, wound clockwise as seen from outside (the front face in
// this left-handed world), with normals and texture coordinates. Unit-sized, centred on the
// origin: box 1x1x1; sphere of diameter 1; capsule and cylinder of height 2 and radius 0.5 along
// Y; plane of 10x10 in XZ facing up. Sized by content: the rounded box, the limb and the arc
// (SizedShapes.h).
#pragma once
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Mesh.h"

namespace platform {

class Primitives {
public:
    static std::shared_ptr<Mesh> Box(const Color& color = Color::White());
    static std::shared_ptr<Mesh> Sphere(const Color& color = Color::White(), int segments = 24);
    static std::shared_ptr<Mesh> Capsule(const Color& color = Color::White(), int segments = 24);
    static std::shared_ptr<Mesh> Cylinder(const Color& color = Color::White(), int segments = 24);
    static std::shared_ptr<Mesh> Plane(const Color& color = Color::White());
    static bool IsShape(const std::string& shape);
    // By name ("box", "sphere", "capsule", "cylinder", "plane"); nullptr for another name.
    static std::shared_ptr<Mesh> Make(const std::string& shape, const Color& color);
    // One shared mesh per shape, size and colour, so that objects of the same look draw
    // together; the round shapes come with coarser versions for drawing small. `size` and
    // `round` matter to the sized shapes only.
    static std::shared_ptr<Mesh> Shared(const std::string& shape, const Color& color,
                                        const Vec3& size = {}, float round = 0);
};

}  // namespace platform
