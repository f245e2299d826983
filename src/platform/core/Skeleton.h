// A figure's transforms as data: the world matrices of a subtree (an animated figure's bones and
// the shapes on them) kept side by side and made in one pass, from local values that each
// transform hands over when it changes, so that a reader of a crowd's matrices reads arrays, not
// scattered objects. The transforms stay the truth for everything else. A subtree whose shape
// changes (a node other than the root destroyed or moved to another parent) is no longer kept:
// Intact() turns false for good and readers go back to the transforms. Until its first reading
// a skeleton takes no values (a headless run never draws): that reading takes them all.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

class Transform;

class Skeleton {
public:
    // The subtree below root as it is now: root is node 0, every parent before its children.
    explicit Skeleton(Transform& root);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    bool Intact() const { return intact_; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(parents_.size()); }
    // Makes the world matrices again, the same as the transforms' own, when a node or a parent
    // of the root moved since the last call; false when the subtree is no longer kept.
    bool Refresh() const;
    // As of the last Refresh.
    const Mat4& World(std::uint32_t node) const { return world_[node]; }
    // Stops keeping the subtree, for good.
    void Break();

private:
    friend class Transform;
    struct Local {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    void Moved(std::uint32_t node, const Local& local) {
        if (!read_) return;
        local_[node] = local;
        changed_[node] = 1;
        dirty_ = true;
    }

    std::vector<Transform*> nodes_;
    std::vector<std::uint32_t> parents_;  // each node's parent's place; node 0's is unused
    mutable std::vector<Local> local_;
    mutable std::vector<Mat4> localMatrix_;
    mutable std::vector<Mat4> world_;
    mutable std::vector<std::uint8_t> changed_;  // local values newer than their matrix
    mutable bool dirty_ = true;
    mutable std::uint64_t aboveVersion_ = 0;  // of the root's parent's matrix at the last making
    bool intact_ = true;
    mutable bool read_ = false;  // Refresh was called: the local values are kept from then on
};

}  // namespace platform
