/*
 * Derives world placement from the parent chain and turns world-space setters into local values.
 * Each change stamps the transform with the world's growing move count; a matrix read compares
 * that count and the parent's version to decide what to make again. If a skeleton keeps the
 * transform, the new local values are handed to it at the same moment. Changing the parent is left
 * to World, which also holds the list of roots.
 */
#include "platform/core/Transform.h"

#include <cassert>

#include "platform/core/SceneObject.h"
#include "platform/core/Skeleton.h"
#include "platform/core/World.h"

namespace platform {

Transform::~Transform() {
    if (skeleton_) skeleton_->Break();
}

void Transform::MarkMoved() {
    moved_ = ++owner_.GetWorld().moves_;
    if (skeleton_) skeleton_->Moved(node_, {localPosition_, localRotation_, localScale_});
}

bool Transform::ParentMovedSince(std::uint64_t moves) const {
    for (const Transform* t = Parent(); t; t = t->Parent())
        if (t->moved_ > moves) return true;
    return false;
}

Transform* Transform::Parent() const { return parent_ ? &parent_->GetTransform() : nullptr; }

Transform& Transform::GetChild(int index) const {
    assert(index >= 0 && index < ChildCount());
    return children_[static_cast<std::size_t>(index)]->GetTransform();
}

Vec3 Transform::PositionUnderParent() const {
    return parent_->GetTransform().TransformPoint(localPosition_);
}

Quat Transform::RotationUnderParent() const {
    return parent_->GetTransform().Rotation() * localRotation_;
}

Vec3 Transform::LossyScaleUnderParent() const {
    return Vec3::Scale(parent_->GetTransform().LossyScale(), localScale_);
}

void Transform::SetPosition(const Vec3& world) {
    SetLocalPosition(parent_ ? parent_->GetTransform().InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
    SetLocalRotation(parent_ ? (parent_->GetTransform().Rotation().Inverse() * world).Normalized()
                             : world);
}

const Mat4& Transform::LocalToWorld() const {
    // Nothing in the world moved since the last read: the kept matrix holds.
    const std::uint64_t moves = owner_.GetWorld().moves_;
    if (kept_.checked != moves) MakeLocalToWorld(moves);
    return kept_.world;
}

// The parent is brought up to date first, then its version is compared. Versions come from one
// counter for the whole world, starting at 1, so a different parent, or none (0), shows up as a
// change too. A local matrix made at move count 5 holds until moved_ is above 5.
void Transform::MakeLocalToWorld(std::uint64_t moves) const {
    const Transform* parent = Parent();
    if (parent) parent->LocalToWorld();
    const std::uint64_t parentVersion = parent ? parent->kept_.version : 0;
    const bool localChanged = kept_.version == 0 || moved_ > kept_.localMade;
    if (localChanged || parentVersion != kept_.parentVersion) {
        if (localChanged) {
            kept_.local = Mat4::TRS(localPosition_, localRotation_, localScale_);
            kept_.localMade = moves;
        }
        kept_.world = parent ? parent->kept_.world * kept_.local : kept_.local;
        kept_.parentVersion = parentVersion;
        kept_.version = ++owner_.GetWorld().matrixVersions_;
    }
    // Stamped even when nothing was made, so further reads return at once until something in the
    // world moves.
    kept_.checked = moves;
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - Position();
    if (dir.SqrLength() == 0) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

// For "Arm/Hand" the first turn looks for Arm among the direct children and leaves Hand as the
// path. An empty path returns this transform; among children of the same name the first wins.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const auto& child : node->children_)
            if (child->Name() == name) {
                next = &child->GetTransform();
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

// A transform counts as its own child here, so Reparent's assertion also catches an object put
// under itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_.GetWorld().Reparent(owner_, parent ? &parent->Owner() : nullptr, worldPositionStays);
}

}  // namespace platform
