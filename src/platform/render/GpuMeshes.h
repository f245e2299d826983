// GL copies of meshes: vertex and index buffers in one vertex array, uploaded when first drawn
// and again whenever the mesh's version changes; dropped once the mesh is gone.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

struct GpuMesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    int indexCount = 0;
    // A sphere around every vertex, in the mesh's units.
    Vec3 centre;
    float radius = 0;
    struct Detail {
        const GpuMesh* mesh;
        float error;  // in the mesh's units
    };
    std::vector<Detail> details;  // finer first; none once the mesh has changed

    // The coarsest version whose error stays within `tolerance` pixels where one unit of the
    // mesh covers `pixelsPerUnit` pixels (this mesh when none does).
    const GpuMesh& Coarsest(float pixelsPerUnit, float tolerance) const;
};

class GpuMeshes {
public:
    // Per-vertex layout: position, normal, colour, uv.
    static constexpr int kFloatsPerVertex = 12;
    // Per-instance layout: model matrix, highlight glow.
    static constexpr int kFloatsPerInstance = 20;

    explicit GpuMeshes(unsigned instanceBuffer) : instanceBuffer_(instanceBuffer) {}
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    // nullptr for a mesh with no triangles.
    const GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    void Sweep();

    // Points the per-instance attributes of the bound vertex array at an instance range.
    static void PointInstances(std::size_t firstInstance);
    // Sets up the per-vertex attributes of the bound vertex array over the bound buffer.
    static void PointVertices();

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        GpuMesh gpu;
    };
    void Upload(const Mesh& mesh, Entry& e);
    unsigned instanceBuffer_;
    std::map<const Mesh*, Entry> entries_;
};

}  // namespace platform
