// Builds a mesh vertex by vertex in one colour: triangles are wound clockwise as seen from the
// side their vertex normals point to (the front face in this left-handed world), whichever order
// they are given in.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshBuilder {
public:
    explicit MeshBuilder(const Color& color) : mesh_(std::make_shared<Mesh>()), color_(color) {}

    std::uint32_t Vertex(const Vec3& p, const Vec3& n, Vec2 uv) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uv.push_back(uv);
        mesh_->colors.push_back(color_);
        return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh_->vertices;
        const auto& n = mesh_->normals;
        Vec3 face = Vec3::Cross(v[b] - v[a], v[c] - v[a]);
        if (Vec3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh_->triangles.insert(mesh_->triangles.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A ring of a surface of revolution about Y: the points at `latitude` (radians) on the sphere
    // of `radius` whose centre is `y` up the axis.
    struct Ring {
        float y;
        float latitude;
        float radius;
    };
    // Rings in order joined into a surface, each of `segments` steps of longitude.
    void Revolve(const std::vector<Ring>& rings, int segments) {
        std::vector<std::uint32_t> previous;
        for (std::size_t r = 0; r < rings.size(); ++r) {
            const Ring& at = rings[r];
            std::vector<std::uint32_t> ring;
            for (int s = 0; s <= segments; ++s) {
                float lon = 2 * Mathf::PI * float(s) / float(segments);
                Vec3 n{std::cos(at.latitude) * std::cos(lon), std::sin(at.latitude),
                       std::cos(at.latitude) * std::sin(lon)};
                ring.push_back(
                    Vertex(Vec3{0, at.y, 0} + n * at.radius, n,
                           {float(s) / float(segments), float(r) / float(rings.size() - 1)}));
            }
            if (!previous.empty())
                for (int s = 0; s < segments; ++s)
                    Quad(previous[s], ring[s], ring[s + 1], previous[s + 1]);
            previous = std::move(ring);
        }
    }
    std::shared_ptr<Mesh> Done() {
        mesh_->MarkChanged();
        return mesh_;
    }

private:
    std::shared_ptr<Mesh> mesh_;
    Color color_;
};

}  // namespace platform
