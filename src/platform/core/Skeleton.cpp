/*
 * Flattens a transform subtree into parallel arrays and makes its world matrices in one forward
 * pass. The constructor claims each transform by writing a back pointer and node number into it;
 * from then on transforms report new local values through Moved, which stores and marks them. The
 * matrix work waits for Refresh, so World(node) is as current as the last such call.
 */
#include "platform/core/Skeleton.h"

#include "platform/core/SceneObject.h"

namespace platform {

Skeleton::Skeleton(Transform& root) {
    // Depth first, each node's children pushed after it: parents come first.
    std::vector<std::pair<Transform*, std::uint32_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [t, parent] = pending.back();
        pending.pop_back();
        const auto place = static_cast<std::uint32_t>(nodes_.size());
        if (t->skeleton_) t->skeleton_->Break();  // a transform is kept by one skeleton at most
        t->skeleton_ = this;
        t->node_ = place;
        nodes_.push_back(t);
        parents_.push_back(parent);
        // Pushed in reverse so that the last-in, first-out stack visits children in order. A root
        // with children A and B, where A has child C, gives root 0, A 1, C 2, B 3 and parents 0,
        // 0, 1, 0.
        for (int c = t->ChildCount() - 1; c >= 0; --c) pending.push_back({&t->GetChild(c), place});
    }
    local_.resize(nodes_.size());
    localMatrix_.resize(nodes_.size());
    world_.resize(nodes_.size());
    changed_.assign(nodes_.size(), 1);
}

Skeleton::~Skeleton() {
    if (intact_) Break();
}

void Skeleton::Break() {
    // Clears the back pointers so that no transform later reports to a skeleton that is gone.
    for (Transform* t : nodes_) t->skeleton_ = nullptr;
    nodes_.clear();
    intact_ = false;
}

bool Skeleton::Refresh() const {
    if (!intact_) return false;
    if (!read_) {
        read_ = true;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            const Transform& t = *nodes_[i];
            local_[i] = {t.localPosition_, t.localRotation_, t.localScale_};
        }
        changed_.assign(nodes_.size(), 1);
        dirty_ = true;
    }
    const Transform* above = nodes_[0]->Parent();
    std::uint64_t version = 0;
    if (above) {
        above->LocalToWorld();
        version = above->kept_.version;
    }
    if (!dirty_ && version == aboveVersion_) return true;
    dirty_ = false;
    aboveVersion_ = version;
    // The same products as Transform::MakeLocalToWorld, in the same order: the same bits.
    for (std::size_t i = 0; i < world_.size(); ++i) {
        if (changed_[i]) {
            const Local& l = local_[i];
            localMatrix_[i] = Mat4::TRS(l.position, l.rotation, l.scale);
            changed_[i] = 0;
        }
        const Mat4* parent = i > 0 ? &world_[parents_[i]] : above ? &above->kept_.world : nullptr;
        world_[i] = parent ? *parent * localMatrix_[i] : localMatrix_[i];
    }
    return true;
}

}  // namespace platform
