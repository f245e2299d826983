// Placement of a scene object: local position, rotation and scale under an optional parent, and
// the ordered children. World values are derived from the chain of parents; the local-to-world
// matrix is kept and made again only after this transform or a parent changed.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

class SceneObject;
class Skeleton;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Owner() const { return owner_; }

    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkMoved();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q;
        MarkMoved();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkMoved();
    }
    Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

    // A root's world values are its local ones, read inline: the physics sync reads them for
    // every collider in every step.
    Vec3 Position() const { return parent_ ? PositionUnderParent() : localPosition_; }
    Quat Rotation() const { return parent_ ? RotationUnderParent() : localRotation_; }
    Vec3 LossyScale() const { return parent_ ? LossyScaleUnderParent() : localScale_; }
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    // World rotation as Euler angles, each in [0, 360).
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    // Kept between reads: a crowd's figures share every bone above a body part, and a frame
    // reads each part's matrix, so each is made once from its parent's, and only after a change.
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(const Vec3& local) const { return LocalToWorld().MultiplyPoint3x4(local); }
    Vec3 InverseTransformPoint(const Vec3& world) const {
        return WorldToLocal().MultiplyPoint3x4(world);
    }
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return Rotation().Inverse() * world; }
    // Turns so that forward points at the target, with up as close to worldUp as possible.
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3::Up());

    Transform* Parent() const;
    int ChildCount() const { return static_cast<int>(children_.size()); }

    // Whether this transform or one of its parents changed its placement or parent after the
    // world's move count read `moves` (World::Moves).
    bool MovedSince(std::uint64_t moves) const {
        return moved_ > moves || (parent_ && ParentMovedSince(moves));
    }
    Transform& GetChild(int index) const;
    // Finds a descendant by a slash-separated path of names ("Arm/Hand"); nullptr if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Moves under a new parent (nullptr: a root of the world). With worldPositionStays the
    // world pose is kept, else the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // The skeleton that keeps this transform's world matrix with its figure's (nullptr: none),
    // and its node there.
    const Skeleton* KeptBy() const { return skeleton_; }
    std::uint32_t NodeInSkeleton() const { return node_; }

private:
    friend class SceneObject;
    friend class World;
    friend class Skeleton;

    // Stamps this transform with the world's next move count.
    void MarkMoved();
    Vec3 PositionUnderParent() const;
    Quat RotationUnderParent() const;
    Vec3 LossyScaleUnderParent() const;
    bool ParentMovedSince(std::uint64_t moves) const;
    void MakeLocalToWorld(std::uint64_t moves) const;

    SceneObject& owner_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    std::uint64_t moved_ = 0;  // the world's move count at the last change
    // The kept matrices. `version` numbers each making of the world matrix in the world (0: not
    // yet made), so that a child sees its parent's matrix change.
    struct Kept {
        Mat4 local;
        Mat4 world;
        std::uint64_t checked = ~std::uint64_t{0};  // the world's move count at the last read
        std::uint64_t localMade = 0;                // the move count when `local` was made
        std::uint64_t version = 0;
        std::uint64_t parentVersion = 0;
    };
    mutable Kept kept_;
    Skeleton* skeleton_ = nullptr;
    std::uint32_t node_ = 0;
};

}  // namespace platform
