/*
 * Empties a mesh or rebuilds its normals, raising the version each time so that the GPU copy
 * follows.
 */
#include "platform/render/Mesh.h"

namespace platform {

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh
        // more in the sum.
        Vec3 face = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& n : normals) n = n.Normalized();
    MarkChanged();
}

}  // namespace platform
