/*
 * Keeps GL buffers for meshes, keyed by the mesh's address and paired with a weak owner. Get is
 * the way in: it finds or makes the entry, runs Upload when the version differs, and links the
 * coarser versions, which it fetches through itself. LayOutCopies works from the data Upload kept,
 * so it needs a mesh that has been through Get. Sweep and the destructor release the GL names,
 * which takes a current GL context.
 */
#include "platform/render/GpuMeshes.h"

#include <algorithm>
#include <vector>

#include "platform/render/GL.h"
#include "platform/render/ShaderProgram.h"

namespace platform {
namespace {
void DeleteCopies(GpuMesh& g) {
    // The count tells whether the three names are live, so a second call does nothing.
    if (!g.copies) return;
    gl::DeleteVertexArrays(1, &g.copiesVao);
    gl::DeleteBuffers(1, &g.copiesVbo);
    gl::DeleteBuffers(1, &g.copiesIbo);
    g.copies = 0;
}

void Delete(GpuMesh& g) {
    DeleteCopies(g);
    gl::DeleteVertexArrays(1, &g.vao);
    gl::DeleteBuffers(1, &g.vbo);
    gl::DeleteBuffers(1, &g.ibo);
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

GpuMesh& GpuMesh::Coarsest(float pixelsPerUnit, float tolerance) {
    GpuMesh* best = this;
    // Details run from finer to coarser, so the last one that passes wins. With errors 0.01 and
    // 0.04, 50 pixels per unit and a tolerance of 1, they come to 0.5 and 2 pixels, and the first
    // is chosen.
    for (const Detail& d : details)
        if (d.error * pixelsPerUnit <= tolerance) best = d.mesh;
    return *best;
}

GpuMeshes::~GpuMeshes() {
    for (auto& [key, e] : entries_) Delete(e.gpu);
}

// Offsets count floats: position at 0, normal at 3, colour at 6, uv at 10. Laid-out copies pass a
// stride one float longer and keep these offsets.
void GpuMeshes::PointVertices(int stride) {
    gl::EnableVertexAttribArray(kPosition);
    gl::VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, Offset(0));
    gl::EnableVertexAttribArray(kNormal);
    gl::VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, Offset(3 * sizeof(float)));
    gl::EnableVertexAttribArray(kColor);
    gl::VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, Offset(6 * sizeof(float)));
    gl::EnableVertexAttribArray(kUv);
    gl::VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(10 * sizeof(float)));
}

void GpuMeshes::LayOutCopies(GpuMesh& mesh, int most) {
    const std::size_t vertices = mesh.vertexData.size() / kFloatsPerVertex;
    // A 100-vertex mesh gets at most 81 copies (8192 / 100). A mesh whose data was not kept counts
    // 0 vertices and returns below, before any GL call.
    const int copies = vertices ? std::min(most, int(kCopiesVertices / vertices)) : 0;
    if (mesh.copies || copies < 2) return;
    std::vector<float> data;
    data.reserve(vertices * std::size_t(copies) * (kFloatsPerVertex + 1));
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indexData.size() * std::size_t(copies));
    for (int c = 0; c < copies; ++c) {
        for (std::size_t v = 0; v < vertices; ++v) {
            auto vertex = mesh.vertexData.begin() + long(v * kFloatsPerVertex);
            data.insert(data.end(), vertex, vertex + kFloatsPerVertex);
            data.push_back(float(c));
        }
        // Each copy's indices move past the vertices of those before it: with 24 vertices, index 5
        // becomes 53 in copy 2.
        for (std::uint32_t i : mesh.indexData) indices.push_back(i + std::uint32_t(vertices) * c);
    }
    gl::GenVertexArrays(1, &mesh.copiesVao);
    gl::GenBuffers(1, &mesh.copiesVbo);
    gl::GenBuffers(1, &mesh.copiesIbo);
    gl::BindVertexArray(mesh.copiesVao);
    gl::BindBuffer(GL_ARRAY_BUFFER, mesh.copiesVbo);
    gl::BufferData(GL_ARRAY_BUFFER, long(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const int stride = (kFloatsPerVertex + 1) * sizeof(float);
    PointVertices(stride);
    gl::EnableVertexAttribArray(kCopy);
    gl::VertexAttribPointer(kCopy, 1, GL_FLOAT, GL_FALSE, stride,
                            Offset(kFloatsPerVertex * sizeof(float)));
    // The vertex array records this binding, so it has to be bound here.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.copiesIbo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, long(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    gl::BindVertexArray(0);
    mesh.copies = copies;
}

GpuMesh* GpuMeshes::Get(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->triangles.empty() || mesh->vertices.empty()) return nullptr;
    auto it = entries_.find(mesh.get());
    // A new mesh can get the address of one that is gone, so an expired entry must not pass for
    // it.
    if (it != entries_.end() && it->second.owner.expired()) {
        Delete(it->second.gpu);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.owner = mesh;
        gl::GenVertexArrays(1, &e.gpu.vao);
        gl::GenBuffers(1, &e.gpu.vbo);
        gl::GenBuffers(1, &e.gpu.ibo);
        it = entries_.emplace(mesh.get(), e).first;
    }
    Entry& e = it->second;
    // Entries start at version 0 and meshes at 1, so a new entry uploads here.
    if (e.version != mesh->Version()) {
        Upload(*mesh, e);
        // Entries of a map stay where they are as others come and go.
        e.gpu.details.clear();
        if (mesh->detailsVersion == mesh->Version())
            for (const Mesh::Detail& d : mesh->details)
                if (GpuMesh* coarse = Get(d.mesh)) e.gpu.details.push_back({coarse, d.error});
    }
    return &e.gpu;
}

void GpuMeshes::Upload(const Mesh& mesh, Entry& e) {
    const std::size_t n = mesh.vertices.size();
    std::vector<float> data;
    data.reserve(n * kFloatsPerVertex);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.vertices[i];
        // Missing channels get neutral values rather than whatever GL would read.
        Vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up();
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
        data.insert(data.end(),
                    {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.triangles.size());
    // Leftover indices after the last full triple are left out, as are triangles that point past
    // the vertices, so no index reaches beyond the buffer.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
        if (mesh.triangles[i] < n && mesh.triangles[i + 1] < n && mesh.triangles[i + 2] < n)
            indices.insert(indices.end(), mesh.triangles.begin() + long(i),
                           mesh.triangles.begin() + long(i) + 3);
    gl::BindVertexArray(e.gpu.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, long(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    PointVertices();
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, long(indices.size() * sizeof(std::uint32_t)),
                   indices.data(), GL_STATIC_DRAW);
    gl::BindVertexArray(0);
    e.gpu.indexCount = static_cast<int>(indices.size());
    // Copies of the previous vertices would show the old shape; with the count back at 0,
    // LayOutCopies can build them anew.
    DeleteCopies(e.gpu);
    // True up to 4096 vertices, where two copies still fit, the same limit LayOutCopies applies.
    // The moves come after the uploads and the index count, which read these vectors.
    const bool small = 2 * n <= kCopiesVertices;
    e.gpu.vertexData = small ? std::move(data) : std::vector<float>{};
    e.gpu.indexData = small ? std::move(indices) : std::vector<std::uint32_t>{};
    Vec3 low = n ? mesh.vertices[0] : Vec3{}, high = low;
    for (const Vec3& p : mesh.vertices) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // The middle of the bounding box; the radius then reaches the farthest vertex. For (0,0,0),
    // (4,0,0) and (0,2,0) the centre is (2,1,0) and the radius about 2.24.
    e.gpu.centre = (low + high) * 0.5f;
    e.gpu.radius = 0;
    for (const Vec3& p : mesh.vertices)
        e.gpu.radius = std::max(e.gpu.radius, Vec3::Distance(e.gpu.centre, p));
    e.version = mesh.Version();
}

void GpuMeshes::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        Delete(it->second.gpu);
        it = entries_.erase(it);
    }
}

}  // namespace platform
