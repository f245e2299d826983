#include "platform/render/WorldMatrices.h"

#include "platform/core/SceneObject.h"

namespace platform {

void WorldMatrices::NewFrame() {
    // Entries of transforms long gone are dropped once they outnumber the ones in use.
    if (matrices_.size() > 2 * used_ + 1024) matrices_.clear();
    used_ = 0;
    ++frame_;
}

const Mat4& WorldMatrices::Of(const Transform& t) {
    // The map's elements stay where they are while the parents' are added.
    Entry& e = matrices_[&t];
    if (e.frame == frame_) return e.matrix;
    Mat4 local = Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    e.matrix = t.Parent() ? Of(*t.Parent()) * local : local;
    e.frame = frame_;
    ++used_;
    return e.matrix;
}

}  // namespace platform
