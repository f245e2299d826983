// The local-to-world matrices of one frame, each transform's made once from its parent's: a
// crowd of figures shares every bone above a body part, so reading each part's whole chain of
// parents again would repeat most of the work. The same values as Transform::LocalToWorld.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/core/Transform.h"
#include "platform/math/Mat4.h"

namespace platform {

class WorldMatrices {
public:
    // Starts a frame: the last one's matrices no longer hold.
    void NewFrame();
    const Mat4& Of(const Transform& transform);

private:
    struct Entry {
        Mat4 matrix;
        std::uint64_t frame = 0;
    };
    // Kept from frame to frame, so that a steady scene allocates nothing; an entry of a frame
    // gone by is made again when read (a new transform where a destroyed one was is one too).
    std::unordered_map<const Transform*, Entry> matrices_;
    std::uint64_t frame_ = 1;
    std::size_t used_ = 0;
};

}  // namespace platform
