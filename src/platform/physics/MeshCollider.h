// A collider made of a triangle mesh given in the object's space (content or code). A convex
// one uses the hull of the vertices and suits moving bodies; a non-convex one is the exact
// surface, for colliders that follow their transform.
#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // index triples into vertices
    bool convex = false;

    void Bind(FieldBinder& b) override;
    void Validate(const ContentCheck& check) const override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
};

}  // namespace platform
