#include "platform/render/SizedShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/MeshBuilder.h"

namespace platform {
namespace {

// Steps of rounding per quarter turn at each detail, finer first.
constexpr int kBoxSteps[] = {3, 2, 1};
constexpr int kLimbSegments[] = {16, 10, 6};
constexpr int kArcSegments[] = {8, 6, 4};

// A box's faces, each a grid whose outer cells bend round the edges: a point P of the box's
// surface goes to the ball of radius r round the nearest point of the inner box (the box shrunk
// by r), so that flat faces stay flat and edges turn by even angles.
std::shared_ptr<Mesh> RoundedBox(const Vec3& size, float r, const Color& color, int steps) {
    MeshBuilder b(color);
    const Vec3 half = size * 0.5f, inner = half - Vec3{r, r, r};
    // Along an axis: out to the edge by even steps of angle on the face's side of it (the other
    // half of the turn belongs to the neighbouring face).
    auto coords = [&](int axis) {
        std::vector<float> c;
        for (int i = steps; i >= 0; --i)
            c.push_back(-(inner[axis] + r * std::tan(Mathf::PI / 4 * float(i) / float(steps))));
        for (int i = 0; i <= steps; ++i)
            c.push_back(inner[axis] + r * std::tan(Mathf::PI / 4 * float(i) / float(steps)));
        return c;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const std::vector<float> us = coords(u), vs = coords(v);
            std::vector<std::uint32_t> grid;
            for (std::size_t j = 0; j < vs.size(); ++j)
                for (std::size_t i = 0; i < us.size(); ++i) {
                    Vec3 p;
                    p[axis] = sign * half[axis];
                    p[u] = us[i];
                    p[v] = vs[j];
                    Vec3 in{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                            std::clamp(p.z, -inner.z, inner.z)};
                    Vec3 n = (p - in).Normalized();
                    grid.push_back(b.Vertex(
                        in + n * r, n,
                        {float(i) / float(us.size() - 1), float(j) / float(vs.size() - 1)}));
                }
            const std::size_t w = us.size();
            for (std::size_t j = 0; j + 1 < vs.size(); ++j)
                for (std::size_t i = 0; i + 1 < w; ++i)
                    b.Quad(grid[j * w + i], grid[j * w + i + 1], grid[(j + 1) * w + i + 1],
                           grid[(j + 1) * w + i]);
        }
    return b.Done();
}

// Both balls meet the cone between them at the same latitude, where the cone's side is at right
// angles to the ball's radius.
float LimbLatitude(float r0, float r1, float length) {
    return std::asin(std::clamp((r1 - r0) / std::max(length, 1e-6f), -1.0f, 1.0f));
}

std::shared_ptr<Mesh> Limb(float r0, float r1, float length, const Color& color, int segments) {
    MeshBuilder b(color);
    const float tangent = LimbLatitude(r0, r1, length);
    std::vector<MeshBuilder::Ring> rings;
    // Steps of latitude in proportion to the arc each ball shows.
    auto cap = [&](float from, float to, float y, float radius) {
        const int n = std::max(
            1, int(std::round(float(segments) / 4 * std::abs(to - from) / (Mathf::PI / 2))));
        for (int i = 0; i <= n; ++i)
            rings.push_back({y, from + (to - from) * float(i) / float(n), radius});
    };
    cap(-Mathf::PI / 2, tangent, -length, r1);
    cap(tangent, Mathf::PI / 2, 0, r0);
    b.Revolve(rings, segments);
    return b.Done();
}

std::shared_ptr<Mesh> Arc(float radius, float thickness, float degrees, const Color& color,
                          int segments) {
    MeshBuilder b(color);
    const float half = degrees * Mathf::Deg2Rad / 2;
    const int along = std::max(2, int(std::ceil(float(segments) * degrees / 90)));
    const int around = segments;
    // Rings along the tube: the centre line's angle, then how far a cap's ring has turned
    // towards the end (0 on the tube itself).
    struct Step {
        float angle, cap;
    };
    std::vector<Step> steps;
    const int capSteps = std::max(1, segments / 4);
    for (int i = capSteps; i > 0; --i) steps.push_back({-half, float(i) / float(capSteps)});
    for (int i = 0; i <= along; ++i)
        steps.push_back({-half + 2 * half * float(i) / float(along), 0});
    for (int i = 1; i <= capSteps; ++i) steps.push_back({half, float(i) / float(capSteps)});
    std::vector<std::uint32_t> previous;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Step& s = steps[k];
        const Vec3 out{std::sin(s.angle), -std::cos(s.angle), 0};  // from the arc's centre
        Vec3 forward{std::cos(s.angle), std::sin(s.angle), 0};     // along the tube
        if (k < steps.size() / 2) forward = -forward;
        const Vec3 centre = out * radius;
        const float tilt = s.cap * Mathf::PI / 2;
        std::vector<std::uint32_t> ring;
        for (int j = 0; j <= around; ++j) {
            const float phi = 2 * Mathf::PI * float(j) / float(around);
            const Vec3 across = out * std::cos(phi) + Vec3::Forward() * std::sin(phi);
            const Vec3 n = across * std::cos(tilt) + forward * std::sin(tilt);
            ring.push_back(
                b.Vertex(centre + n * thickness, n,
                         {float(k) / float(steps.size() - 1), float(j) / float(around)}));
        }
        if (!previous.empty())
            for (int j = 0; j < around; ++j)
                b.Quad(previous[j], ring[j], ring[j + 1], previous[j + 1]);
        previous = std::move(ring);
    }
    return b.Done();
}
}  // namespace

bool SizedShapes::IsSized(const std::string& shape) {
    return shape == "roundedBox" || shape == "limb" || shape == "arc";
}

std::string SizedShapes::Check(const std::string& shape, const Vec3& size, float round) {
    if (shape == "roundedBox") {
        if (size.x <= 0 || size.y <= 0 || size.z <= 0) return "a rounded box needs a size above 0";
        if (round <= 0 || 2 * round > std::min({size.x, size.y, size.z}))
            return "a rounded box needs a round above 0 and at most half its smallest side";
    } else if (shape == "limb") {
        if (size.x <= 0 || size.y <= 0 || size.z < 0)
            return "a limb needs two radii above 0 and a length of 0 or more";
    } else if (shape == "arc") {
        if (size.x <= 0 || size.y <= 0 || size.z <= 0 || size.z > 360)
            return "an arc needs a radius and a thickness above 0 and from 0 to 360 degrees";
    }
    return "";
}

std::shared_ptr<Mesh> SizedShapes::Make(const std::string& shape, const Vec3& size, float round,
                                        const Color& color, int detail) {
    if (detail < 0 || detail >= 3) return nullptr;
    if (shape == "roundedBox") return RoundedBox(size, round, color, kBoxSteps[detail]);
    if (shape == "limb") return Limb(size.x, size.y, size.z, color, kLimbSegments[detail]);
    if (shape == "arc") return Arc(size.x, size.y, size.z, color, kArcSegments[detail]);
    return nullptr;
}

float SizedShapes::Distance(const std::string& shape, const Vec3& size, float round,
                            const Vec3& p) {
    if (shape == "roundedBox") {
        const Vec3 q{std::abs(p.x) - size.x / 2 + round, std::abs(p.y) - size.y / 2 + round,
                     std::abs(p.z) - size.z / 2 + round};
        const Vec3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
        return outside.Length() + std::min(std::max({q.x, q.y, q.z}), 0.0f) - round;
    }
    if (shape == "limb") {
        // Along the axis from the top ball's centre, and out from it.
        const float r0 = size.x, r1 = size.y, length = size.z;
        const float down = -p.y, out = std::sqrt(p.x * p.x + p.z * p.z);
        const float s = (r0 - r1) / std::max(length, 1e-6f),
                    c = std::sqrt(std::max(0.0f, 1 - s * s));
        const float k = -s * out + c * down;
        if (k < 0) return std::sqrt(out * out + down * down) - r0;
        if (k > c * length) return std::sqrt(out * out + (down - length) * (down - length)) - r1;
        return c * out + s * down - r0;
    }
    if (shape == "arc") {
        const float half = size.z * Mathf::Deg2Rad / 2;
        const float angle = std::clamp(std::atan2(p.x, -p.y), -half, half);
        const Vec3 nearest = Vec3{std::sin(angle), -std::cos(angle), 0} * size.x;
        return (p - nearest).Length() - size.y;
    }
    return 0;
}

}  // namespace platform
