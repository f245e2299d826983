// Round shapes that content sizes rather than scales, so that their rounding stays round:
//   "roundedBox"  size (x, y, z), centred on the origin, its edges and corners rounded to the
//                 radius `round`;
//   "limb"        size (top radius, bottom radius, length): a tapered capsule from the origin
//                 down -Y, a ball at each end. A limb starting where its parent's ends, with
//                 the radius that one ends with, covers the joint whatever the two turn to;
//   "arc"         size (radius, thickness, degrees): a tube bent round the origin in the XY
//                 plane, its middle at (0, -radius), rounded at both ends: a smile, a frown
//                 turned over, a brow.
#pragma once
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vec3.h"
#include "platform/render/Mesh.h"

namespace platform {

class SizedShapes {
public:
    static bool IsSized(const std::string& shape);
    // Why these sizes make no such shape; empty when they do.
    static std::string Check(const std::string& shape, const Vec3& size, float round);
    // Detail 0 is the finest, each next one coarser; nullptr past the coarsest.
    static std::shared_ptr<Mesh> Make(const std::string& shape, const Vec3& size, float round,
                                      const Color& color, int detail);
    // How far p lies outside the true surface (negative inside).
    static float Distance(const std::string& shape, const Vec3& size, float round, const Vec3& p);
};

}  // namespace platform
