/*
 * Builds the fixed shapes from flat faces and rings of vertices, and keeps finished meshes in a
 * cache keyed by look. Shared is the way in for cached meshes: it builds a shape on the first
 * request, attaches coarser versions with their errors to the curved and sized ones, and returns
 * the same mesh from then on. The shape functions themselves make a new mesh at every call. Sized
 * shapes come from SizedShapes, whose distance function also measures their errors.
 */
#include "platform/render/Primitives.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/math/Mathf.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/SizedShapes.h"

namespace platform {
namespace {

class Builder : public MeshBuilder {
public:
    using MeshBuilder::MeshBuilder;

    // A flat face: centre, outward normal and the two half-extents along it.
    void Face(const Vec3& centre, const Vec3& normal, const Vec3& right, const Vec3& up) {
        std::uint32_t a = Vertex(centre - right - up, normal, {0, 0});
        std::uint32_t b = Vertex(centre - right + up, normal, {0, 1});
        std::uint32_t c = Vertex(centre + right + up, normal, {1, 1});
        std::uint32_t d = Vertex(centre + right - up, normal, {1, 0});
        // The corners go round the face in order; Triangle flips the winding where it disagrees
        // with the normal, so `right` and `up` may have either handedness.
        Quad(a, b, c, d);
    }
};

// Segments of the coarser versions of the round shapes, finer first.
constexpr int kDetailSegments[] = {12, 8, 6, 4};

// How far a round shape of `segments` strays from the true surface, in its units: at the middle
// of a facet, half a step of longitude and half a step of latitude away from its corners.
float RoundError(const std::string& shape, int segments) {
    const float lon = Mathf::PI / float(segments);
    float lat = 0;  // the cylinder's side is straight along Y
    if (shape == "sphere") lat = Mathf::PI / float(2 * (segments / 2));
    // The whole-number division repeats the ring count Capsule uses: 6 segments give one step per
    // quarter circle, just as 4 do.
    if (shape == "capsule") lat = Mathf::PI / float(4 * (segments / 4));
    // With radius 0.5, a sphere of 8 segments has both half steps at 22.5 degrees, so the error is
    // 0.5 * (1 - 0.854), about 0.073.
    return 0.5f * (1 - std::cos(lon) * std::cos(lat));
}

// How far a sized shape's mesh strays from its true surface: measured at the middles of its
// triangles and of their edges, where a facet lies farthest from the curve.
float MeasuredError(const Mesh& mesh, const std::string& shape, const Vec3& size, float round) {
    float worst = 0;
    const auto& v = mesh.vertices;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vec3 &a = v[mesh.triangles[t]], &b = v[mesh.triangles[t + 1]],
                   &c = v[mesh.triangles[t + 2]];
        // The distance counts by size alone, since a facet may lie on either side of the true
        // surface.
        for (const Vec3& p : {(a + b + c) / 3.0f, (a + b) / 2.0f, (b + c) / 2.0f, (c + a) / 2.0f})
            worst = std::max(worst, std::abs(SizedShapes::Distance(shape, size, round, p)));
    }
    return worst;
}
}  // namespace

std::shared_ptr<Mesh> Primitives::Box(const Color& color) {
    Builder b(color);
    const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    for (int i = 0; i < 3; ++i)
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n = axes[i] * sign;
            b.Face(n * 0.5f, n, axes[(i + 1) % 3] * 0.5f, axes[(i + 2) % 3] * 0.5f);
        }
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Sphere(const Color& color, int segments) {
    Builder b(color);
    std::vector<MeshBuilder::Ring> rings;
    // 24 segments give 12 stacks, so 13 rings 15 degrees apart; the first and last shrink to the
    // poles.
    int stacks = segments / 2;
    for (int i = 0; i <= stacks; ++i)
        rings.push_back({0.0f, -Mathf::PI / 2 + Mathf::PI * i / stacks, 0.5f});
    b.Revolve(rings, segments);
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Capsule(const Color& color, int segments) {
    Builder b(color);
    std::vector<MeshBuilder::Ring> rings;
    int quarter = segments / 4;
    for (int i = 0; i <= quarter; ++i)
        rings.push_back({-0.5f, -Mathf::PI / 2 + Mathf::PI / 2 * i / quarter, 0.5f});
    // The equator appears twice, at y -0.5 and at 0.5, and joining those two rings makes the
    // straight side. `segments` must be at least 4, or `quarter` is zero and the angles are
    // undefined.
    for (int i = 0; i <= quarter; ++i) rings.push_back({0.5f, Mathf::PI / 2 * i / quarter, 0.5f});
    b.Revolve(rings, segments);
    return b.Done();
}

std::shared_ptr<Mesh> Primitives::Cylinder(const Color& color, int segments) {
    Builder b(color);
    b.Revolve({{-1.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 0.5f}}, segments);
    for (float y : {1.0f, -1.0f}) {
        Vec3 n{0, y, 0};
        // The caps get vertices of their own: the rim needs a vertical normal here and a
        // horizontal one on the side, which keeps the edge sharp.
        std::uint32_t centre = b.Vertex(n, n, {0.5f, 0.5f});
        std::uint32_t last = 0;
        for (int s = 0; s <= segments; ++s) {
            float lon = 2 * Mathf::PI * s / segments;
            Vec3 p{0.5f * std::cos(lon), y, 0.5f * std::sin(lon)};
            std::uint32_t v = b.Vertex(p, n, {0.5f + p.x, 0.5f + p.z});
            // The first rim point has no predecessor; the last one repeats its position to close
            // the circle.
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

bool Primitives::IsShape(const std::string& shape) {
    return shape == "box" || shape == "sphere" || shape == "capsule" || shape == "cylinder" ||
           shape == "plane" || SizedShapes::IsSized(shape);
}

std::shared_ptr<Mesh> Primitives::Make(const std::string& shape, const Color& color) {
    if (shape == "box") return Box(color);
    if (shape == "sphere") return Sphere(color);
    if (shape == "capsule") return Capsule(color);
    if (shape == "cylinder") return Cylinder(color);
    if (shape == "plane") return Plane(color);
    // Sized shapes end here too, as they need a size; Shared builds them itself.
    return nullptr;
}

std::shared_ptr<Mesh> Primitives::Shared(const std::string& shape, const Color& color,
                                         const Vec3& size, float round) {
    static std::map<std::tuple<std::string, float, float, float, float, float, float, float, float>,
                    std::shared_ptr<Mesh>>
        cache;
    const bool sized = SizedShapes::IsSized(shape);
    // Size and rounding are zeroed for the other shapes, so that two boxes with different `size`
    // values still share one cache entry.
    const Vec3 s = sized ? size : Vec3{};
    const float r = sized ? round : 0;
    auto key = std::make_tuple(shape, color.r, color.g, color.b, color.a, s.x, s.y, s.z, r);
    // An unknown shape leaves a null entry, so it is tried again, and returns nullptr again, at
    // the next call.
    auto& mesh = cache[key];
    if (mesh) return mesh;
    if (sized) {
        mesh = SizedShapes::Make(shape, s, r, color, 0);
        // Detail 0 is the full mesh; the coarser ones follow until Make returns nullptr.
        for (int detail = 1; auto coarse = SizedShapes::Make(shape, s, r, color, detail); ++detail)
            mesh->details.push_back({coarse, MeasuredError(*coarse, shape, s, r)});
        // Done has already raised the version, so the details must be stamped with the present one
        // to count as current.
        mesh->detailsVersion = mesh->Version();
        return mesh;
    }
    mesh = Make(shape, color);
    // Box and plane are flat, so fewer triangles could not draw them.
    if (mesh && (shape == "sphere" || shape == "capsule" || shape == "cylinder")) {
        for (int segments : kDetailSegments) {
            std::shared_ptr<Mesh> coarse = shape == "sphere"    ? Sphere(color, segments)
                                           : shape == "capsule" ? Capsule(color, segments)
                                                                : Cylinder(color, segments);
            mesh->details.push_back({coarse, RoundError(shape, segments)});
        }
        mesh->detailsVersion = mesh->Version();
    }
    return mesh;
}

}  // namespace platform
