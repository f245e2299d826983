// A mesh built at run time: vertices with colours and texture coordinates, triangles as index
// triples, normals recomputed from the triangles. The renderer uploads it when it changes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace platform {

class Mesh {
public:
    std::string name;  // for people reading logs and tools; drawing ignores it
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> triangles;

    // A coarser version for drawing the mesh small on screen, and how far its surface strays
    // from the shape both stand for, in the mesh's units.
    struct Detail {
        std::shared_ptr<const Mesh> mesh;
        float error = 0;
    };
    // Finer first. They stand for the mesh as it was at version `detailsVersion`: a mesh changed
    // since is drawn in full.
    std::vector<Detail> details;
    std::uint64_t detailsVersion = 0;

    void Clear();
    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
    void RecalculateNormals();
    // Marks the mesh as changed, so that its copy on the GPU is rebuilt before the next draw.
    void MarkChanged() { ++version_; }
    std::uint64_t Version() const { return version_; }

private:
    std::uint64_t version_ = 1;
};

}  // namespace platform
