// GL copies of meshes: vertex and index buffers in one vertex array, uploaded when first drawn
// and again whenever the mesh's version changes; dropped once the mesh is gone. A small mesh
// drawn many times over is also laid out several times in buffers of its own, each vertex with
// the number of its copy, so that one plain draw shows many instances: software renderers run
// every instance of an instanced draw as a draw of its own, which costs a crowd dearly.
#pragma once
#include <cstdint>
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
        GpuMesh* mesh;
        float error;  // in the mesh's units
    };
    std::vector<Detail> details;  // finer first; none once the mesh has changed

    // The mesh laid out `copies` times over (0: not laid out).
    unsigned copiesVao = 0;
    unsigned copiesVbo = 0;
    unsigned copiesIbo = 0;
    int copies = 0;
    // A small mesh's vertices and indices as uploaded, kept for laying it out.
    std::vector<float> vertexData;
    std::vector<std::uint32_t> indexData;
    // The renderer's batch of this mesh's shadow casters in the frame numbered `castFrame`.
    std::uint64_t castFrame = 0;
    std::size_t castBatch = 0;

    // The coarsest version whose error stays within `tolerance` pixels where one unit of the
    // mesh covers `pixelsPerUnit` pixels (this mesh when none does).
    GpuMesh& Coarsest(float pixelsPerUnit, float tolerance);
};

class GpuMeshes {
public:
    // Per-vertex layout: position, normal, colour, uv.
    static constexpr int kFloatsPerVertex = 12;
    // Per-instance layout: model matrix, highlight glow, tint.
    static constexpr int kFloatsPerInstance = 24;
    // The most vertices a mesh's copies take together.
    static constexpr std::size_t kCopiesVertices = 8192;

    GpuMeshes() = default;
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    // nullptr for a mesh with no triangles.
    GpuMesh* Get(const std::shared_ptr<const Mesh>& mesh);
    void Sweep();
    // Lays the mesh out up to `most` times over, once, if it is small enough for two copies.
    static void LayOutCopies(GpuMesh& mesh, int most);

    // Sets up the per-vertex attributes of the bound vertex array over the bound buffer, whose
    // vertices are `stride` bytes apart.
    static void PointVertices(int stride = kFloatsPerVertex * sizeof(float));

private:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        GpuMesh gpu;
    };
    void Upload(const Mesh& mesh, Entry& e);
    std::map<const Mesh*, Entry> entries_;
};

}  // namespace platform
