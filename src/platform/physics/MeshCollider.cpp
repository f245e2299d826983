/*
 * Builds either a convex hull from the vertices alone or an exact surface from the index triples.
 * The convex flag decides which checks and which shape apply. Sizes are scaled into the points
 * themselves, so a new scale needs a new shape.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/content/ContentCheck.h"
#include "platform/physics/BulletConvert.h"

namespace platform {
namespace {

// The triangle shape only points at its mesh: the two live and die together.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};
// The order of the bases matters: MeshHolder is built first, so the mesh exists when the Bullet
// constructor reads it, and is destroyed last.
struct OwnedMeshShape : MeshHolder, btBvhTriangleMeshShape {
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

void MeshCollider::Bind(FieldBinder& b) {
    Collider::Bind(b);
    b.Field("vertices", vertices);
    b.Field("triangles", triangles);
    b.Field("convex", convex);
}

void MeshCollider::Validate(const ContentCheck& check) const {
    Collider::Validate(check);
    for (const Vec3& v : vertices) check.Finite("vertices", v);
    if (convex) {
        check.Require(vertices.size() >= 4, "vertices",
                      "needs at least 4 points for a convex hull");
        // A hull never reads the triangles, so they may be empty or malformed here.
        return;
    }
    check.Require(!triangles.empty() && triangles.size() % 3 == 0, "triangles",
                  "must hold whole index triples");
    for (int index : triangles)
        check.Require(index >= 0 && static_cast<std::size_t>(index) < vertices.size(), "triangles",
                      "names a vertex that does not exist");
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vec3& scale) const {
    if (convex) {
        if (vertices.size() < 4) {
            LogContentFault(*this, "vertices", "needs at least 4 points for a convex hull");
            return nullptr;
        }
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the update of the local bounds, which would otherwise run for
        // each point; the single call after the loop does it once.
        for (const Vec3& v : vertices) hull->addPoint(ToBt(Vec3::Scale(v, scale)), false);
        hull->recalcLocalAabb();
        return hull;
    }
    if (triangles.empty() || triangles.size() % 3 != 0) {
        LogContentFault(*this, "triangles", "must hold whole index triples");
        return nullptr;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        btVector3 corner[3];
        for (std::size_t k = 0; k < 3; ++k) {
            int index = triangles[i + k];
            // The sign is tested before the cast, which would turn -1 into a huge number. With 4
            // vertices, 0 to 3 pass. Returning here also frees the partly filled mesh.
            if (index < 0 || static_cast<std::size_t>(index) >= vertices.size()) {
                LogContentFault(*this, "triangles", "names a vertex that does not exist");
                return nullptr;
            }
            corner[k] = ToBt(Vec3::Scale(vertices[static_cast<std::size_t>(index)], scale));
        }
        mesh->addTriangle(corner[0], corner[1], corner[2]);
    }
    // The shape builds its tree in its constructor, so all triangles must be in the mesh by now.
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace platform
