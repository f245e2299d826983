/*
 * Generates meshes from code: each shape function feeds points and normals to a Builder, which
 * joins them into triangles and settles the winding from the normals, so the shapes need not care
 * about corner order. Make picks a shape by name. Shared keeps what Make returns for the life of
 * the program and gives the round shapes coarser versions, each with its error. Callers of Shared
 * get the same object, so a change to it shows wherever it is used.
 */
#include "platform/render/Primitives.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/math/Mathf.h"

namespace platform {
namespace {

// Collects one mesh. Vertex appends to four arrays together, so an index means the same vertex in
// each of them.
class Builder {
public:
    explicit Builder(const Color& color) : mesh_(std::make_shared<Mesh>()), color_(color) {}

    std::uint32_t Vertex(const Vec3& p, const Vec3& n, Vec2 uv) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uv.push_back(uv);
        mesh_->colors.push_back(color_);
        return static_cast<std::uint32_t>(mesh_->vertices.size() - 1);
    }
    // Winds the triangle clockwise seen from the side its vertex normals point to.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh_->vertices;
        const auto& n = mesh_->normals;
        // The cross product is the side the order a, b, c faces; if it points against the summed
        // normals, two corners are swapped. For (0,0,0), (0,0,1), (1,0,0) it is (0,1,0), so with
        // upward normals the order stays. Slivers at a sphere's poles have next to no area, so
        // their order hardly matters.
        Vec3 face = Vec3::Cross(v[b] - v[a], v[c] - v[a]);
        if (Vec3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh_->triangles.insert(mesh_->triangles.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // The corners must go round the edge, since the split runs along a-c.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face: centre, outward normal and the two half-extents along it.
    void Face(const Vec3& centre, const Vec3& normal, const Vec3& right, const Vec3& up) {
        std::uint32_t a = Vertex(centre - right - up, normal, {0, 0});
        std::uint32_t b = Vertex(centre - right + up, normal, {0, 1});
        std::uint32_t c = Vertex(centre + right + up, normal, {1, 1});
        std::uint32_t d = Vertex(centre + right - up, normal, {1, 0});
        Quad(a, b, c, d);
    }
    // Rings of (y offset, latitude) around Y joined into a closed surface.
    void Revolve(const std::vector<std::pair<float, float>>& rings, float radius, int segments) {
        std::vector<std::uint32_t> previous;
        for (std::size_t r = 0; r < rings.size(); ++r) {
            auto [offset, lat] = rings[r];
            std::vector<std::uint32_t> ring;
            // One vertex more than segments: the last lies on the first but has u = 1, so the
            // texture does not run backwards over the final facet. 24 segments make 25 vertices.
            for (int s = 0; s <= segments; ++s) {
                float lon = 2 * Mathf::PI * s / segments;
                // The unit normal is also the direction from the ring's centre to the vertex. The
                // v coordinate divides by rings.size() - 1, so at least two rings are needed.
                Vec3 n{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
                ring.push_back(Vertex(Vec3{0, offset, 0} + n * radius, n,
                                      {float(s) / segments, float(r) / float(rings.size() - 1)}));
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

// Segments of the coarser versions of the round shapes, finer first.
constexpr int kDetailSegments[] = {12, 8, 6, 4};

// How far a round shape of `segments` strays from the true surface, in its units: at the middle
// of a facet, half a step of longitude and half a step of latitude away from its corners.
float RoundError(const std::string& shape, int segments) {
    // The integer divisions repeat those in Sphere and Capsule, and 0.5 is the radius. A sphere of
    // 12 segments has 6 stacks: both half steps are 15 degrees, giving 0.5 * (1 - 0.933), about
    // 0.034.
    const float lon = Mathf::PI / float(segments);
    float lat = 0;  // the cylinder's side is straight along Y
    if (shape == "sphere") lat = Mathf::PI / float(2 * (segments / 2));
    if (shape == "capsule") lat = Mathf::PI / float(4 * (segments / 4));
    return 0.5f * (1 - std::cos(lon) * std::cos(lat));
}
}  // namespace

std::shared_ptr<Mesh> Primitives::Box(const Color& color) {
    Builder b(color);
    const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    for (int i = 0; i < 3; ++i)
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n = axes[i] * sign;
            // The other two axes follow in cyclic order. Faces share no vertices, 24 in all, so
            // each keeps its flat normal and the edges stay sharp.
            b.Face(n * 0.5f, n, axes[(i + 1) % 3] * 0.5f, axes[(i + 2) % 3] * 0.5f);
        }
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Sphere(const Color& color, int segments) {
    Builder b(color);
    std::vector<std::pair<float, float>> rings;
    int stacks = segments / 2;
    for (int i = 0; i <= stacks; ++i)
        rings.emplace_back(0.0f, -Mathf::PI / 2 + Mathf::PI * i / stacks);
    b.Revolve(rings, 0.5f, segments);
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Capsule(const Color& color, int segments) {
    Builder b(color);
    std::vector<std::pair<float, float>> rings;
    // Two half spheres centred at y -0.5 and 0.5. Each has a ring at latitude 0, and the band that
    // Revolve puts between those two is the straight side.
    int quarter = segments / 4;
    for (int i = 0; i <= quarter; ++i)
        rings.emplace_back(-0.5f, -Mathf::PI / 2 + Mathf::PI / 2 * i / quarter);
    for (int i = 0; i <= quarter; ++i) rings.emplace_back(0.5f, Mathf::PI / 2 * i / quarter);
    b.Revolve(rings, 0.5f, segments);
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Cylinder(const Color& color, int segments) {
    Builder b(color);
    // Latitude 0 on both rings makes the side's normals horizontal.
    b.Revolve({{-1.0f, 0.0f}, {1.0f, 0.0f}}, 0.5f, segments);
    for (float y : {1.0f, -1.0f}) {
        Vec3 n{0, y, 0};
        // On the caps the normal is also the centre's position, as they lie at y 1 and -1. The rim
        // gets vertices of its own, because the side's normals point elsewhere.
        std::uint32_t centre = b.Vertex(n, n, {0.5f, 0.5f});
        std::uint32_t last = 0;
        for (int s = 0; s <= segments; ++s) {
            float lon = 2 * Mathf::PI * s / segments;
            Vec3 p{0.5f * std::cos(lon), y, 0.5f * std::sin(lon)};
            std::uint32_t v = b.Vertex(p, n, {0.5f + p.x, 0.5f + p.z});
            if (s > 0) b.Triangle(centre, last, v);
            last = v;
        }
    }
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Plane(const Color& color) {
    Builder b(color);
    b.Face(Vec3::Zero(), Vec3::Up(), Vec3::Right() * 5, Vec3::Forward() * 5);
    return b.Done();
}

// Keep these names in step with Make, or a name accepted here would yield no mesh there.
bool Primitives::IsShape(const std::string& shape) {
    return shape == "box" || shape == "sphere" || shape == "capsule" || shape == "cylinder" ||
           shape == "plane";
}

std::shared_ptr<Mesh> Primitives::Make(const std::string& shape, const Color& color) {
    if (shape == "box") return Box(color);
    if (shape == "sphere") return Sphere(color);
    if (shape == "capsule") return Capsule(color);
    if (shape == "cylinder") return Cylinder(color);
    if (shape == "plane") return Plane(color);
    return nullptr;
}

std::shared_ptr<Mesh> Primitives::Shared(const std::string& shape, const Color& color) {
    static std::map<std::tuple<std::string, float, float, float, float>, std::shared_ptr<Mesh>>
        cache;
    auto key = std::make_tuple(shape, color.r, color.g, color.b, color.a);
    // The reference stays good while the map grows, so the new mesh is stored through it. An
    // unknown name leaves a null entry and is tried again next time.
    auto& mesh = cache[key];
    if (mesh) return mesh;
    mesh = Make(shape, color);
    if (mesh && (shape == "sphere" || shape == "capsule" || shape == "cylinder")) {
        for (int segments : kDetailSegments) {
            std::shared_ptr<Mesh> coarse = shape == "sphere"    ? Sphere(color, segments)
                                           : shape == "capsule" ? Capsule(color, segments)
                                                                : Cylinder(color, segments);
            mesh->details.push_back({coarse, RoundError(shape, segments)});
        }
        // Ties the coarser versions to the mesh as it is now.
        mesh->detailsVersion = mesh->Version();
    }
    return mesh;
}

}  // namespace platform
