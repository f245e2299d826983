/*
 * Turns meshes and colliders into screen rectangles by way of boxes. Each source is first reduced
 * to a box in its object's own space, then its corners are placed in the world and, for a screen
 * result, projected through the camera. Results gather in optionals that stay empty until
 * something contributes, so "nothing visible" is distinct from a rectangle of no size. The
 * functions keep no state between calls, and the figure queries share one mesh walk, so they agree
 * on which meshes count.
 */
#include "aiming/ScreenBounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using platform::ScreenRect;
using platform::Vec2;
using platform::Vec3;

namespace {
// The edges of a box by its corners' indices (bit 0: x, bit 1: y, bit 2: z at max).
constexpr std::array<std::array<int, 2>, 12> kEdges{{{0, 1},
                                                     {2, 3},
                                                     {4, 5},
                                                     {6, 7},
                                                     {0, 2},
                                                     {1, 3},
                                                     {4, 6},
                                                     {5, 7},
                                                     {0, 4},
                                                     {1, 5},
                                                     {2, 6},
                                                     {3, 7}}};

// The first point makes a rectangle of zero size at that point, so no made-up starting bounds can
// leak into the result.
void Grow(std::optional<ScreenRect>& rect, Vec2 p) {
    if (!rect) {
        rect = ScreenRect{p, p};
        return;
    }
    rect->min = {std::min(rect->min.x, p.x), std::min(rect->min.y, p.y)};
    rect->max = {std::max(rect->max.x, p.x), std::max(rect->max.y, p.y)};
}

// An empty part leaves the gathered rectangle as it was, so a mesh or collider behind the camera
// neither clears nor stretches it.
void Grow(std::optional<ScreenRect>& rect, const std::optional<ScreenRect>& part) {
    if (!part) return;
    rect = rect ? ScreenBounds::Union(*rect, *part) : *part;
}

// Calls `each` with the placement and the local box of every mesh drawn under `root`.
template <class Each>
void ForEachDrawnMesh(const platform::SceneObject& root, Each each) {
    for (auto* renderer : root.GetComponentsInChildren<platform::MeshRenderer>()) {
        if (!renderer->Enabled() || renderer->MaterialCount() == 0) continue;
        auto* filter = renderer->GetComponent<platform::MeshFilter>();
        platform::Mesh* mesh = filter ? filter->GetMesh() : nullptr;
        if (!mesh || mesh->vertices.empty()) continue;
        // Starting from a real vertex keeps the local origin out of the box; front() relies on the
        // emptiness check above.
        Vec3 lo = mesh->vertices.front(), hi = lo;
        for (const Vec3& v : mesh->vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        each(renderer->GetTransform().LocalToWorld(), lo, hi);
    }
}

// The box a collider stands for in its object's space.
bool LocalBox(const platform::Collider& c, Vec3& min, Vec3& max) {
    Vec3 half;
    if (auto* box = dynamic_cast<const platform::BoxCollider*>(&c)) {
        half = box->size * 0.5f;
    } else if (auto* sphere = dynamic_cast<const platform::SphereCollider*>(&c)) {
        half = {sphere->radius, sphere->radius, sphere->radius};
    } else if (auto* capsule = dynamic_cast<const platform::CapsuleCollider*>(&c)) {
        half = {capsule->radius, capsule->radius, capsule->radius};
        // The height counts the round ends, so half of it can't be less than the radius. With
        // radius 0.5, height 2 gives 1, while height 0.6 gives 0.5, a sphere. Any direction other
        // than 0 or 2 means the y axis.
        const float along = std::max(capsule->height * 0.5f, capsule->radius);
        (capsule->direction == 0 ? half.x : capsule->direction == 2 ? half.z : half.y) = along;
    } else {
        // The outputs are left unset here, so callers may read them only after true.
        return false;
    }
    min = c.center - half;
    max = c.center + half;
    return true;
}
}  // namespace

std::optional<ScreenRect> ScreenBounds::OfBox(const platform::Camera& cam,
                                              const platform::Mat4& toWorld, const Vec3& min,
                                              const Vec3& max) {
    const platform::Transform& eye = cam.GetTransform();
    // Undoing the eye's rotation makes z the distance along its view direction, the measure the
    // near plane is given in.
    const platform::Quat toEye = eye.Rotation().Inverse();
    std::array<Vec3, 8> world;
    std::array<float, 8> depth;
    for (int i = 0; i < 8; ++i) {
        // The bits of i follow the numbering kEdges uses: i = 5 takes max x, min y, max z.
        // Changing one means changing the other.
        const Vec3 local{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
        world[i] = toWorld.MultiplyPoint3x4(local);
        depth[i] = (toEye * (world[i] - eye.Position())).z;
    }
    const float near = cam.nearClipPlane;
    std::optional<ScreenRect> rect;
    auto project = [&](const Vec3& p) {
        const Vec3 s = cam.WorldToScreenPoint(p);
        Grow(rect, Vec2{s.x, s.y});
    };
    for (int i = 0; i < 8; ++i)
        if (depth[i] >= near) project(world[i]);
    // Where an edge passes the near plane, the part in front begins.
    for (const auto& [a, b] : kEdges)
        if ((depth[a] < near) != (depth[b] < near)) {
            // The ends lie on different sides of the plane, so the divisor isn't zero and u stays
            // within 0 to 1. Depths -1 and 3 with near at 1 give u = 0.5, the middle of the edge.
            const float u = (near - depth[a]) / (depth[b] - depth[a]);
            project(world[a] + (world[b] - world[a]) * u);
        }
    // Still empty when no corner reaches the near plane. The rectangle is not cut to the screen's
    // edges here.
    return rect;
}

std::optional<ScreenRect> ScreenBounds::OfFigure(const platform::Camera& cam,
                                                 const platform::SceneObject& root) {
    std::optional<ScreenRect> rect;
    // Projecting each mesh's own box fits at least as closely as projecting one world box around
    // the whole figure.
    ForEachDrawnMesh(root, [&](const platform::Mat4& toWorld, const Vec3& lo, const Vec3& hi) {
        Grow(rect, OfBox(cam, toWorld, lo, hi));
    });
    return rect;
}

std::optional<ScreenBounds::Box> ScreenBounds::WorldBoxOfFigure(const platform::SceneObject& root) {
    std::optional<Box> box;
    ForEachDrawnMesh(root, [&](const platform::Mat4& toWorld, const Vec3& lo, const Vec3& hi) {
        // All eight corners are needed, since under a rotation any of them may become the
        // outermost on a world axis.
        for (int i = 0; i < 8; ++i) {
            const Vec3 p = toWorld.MultiplyPoint3x4(
                {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
            if (!box) box = Box{p, p};
            box->min = {std::min(box->min.x, p.x), std::min(box->min.y, p.y),
                        std::min(box->min.z, p.z)};
            box->max = {std::max(box->max.x, p.x), std::max(box->max.y, p.y),
                        std::max(box->max.z, p.z)};
        }
    });
    return box;
}

std::vector<Vec3> ScreenBounds::PartCentresOfFigure(const platform::SceneObject& root) {
    std::vector<Vec3> centres;
    ForEachDrawnMesh(root, [&](const platform::Mat4& toWorld, const Vec3& lo, const Vec3& hi) {
        // This is the middle of the mesh's box, not the average of its vertices, so dense detail
        // on one side doesn't pull it.
        centres.push_back(toWorld.MultiplyPoint3x4((lo + hi) * 0.5f));
    });
    return centres;
}

std::optional<ScreenRect> ScreenBounds::OfAimVolume(const platform::Camera& cam,
                                                    const SpeedAgent& agent) {
    std::optional<ScreenRect> rect;
    // One matrix serves every collider, because only components of the agent's own object are
    // looked at.
    const platform::Mat4 toWorld = agent.GetTransform().LocalToWorld();
    for (const auto& component : agent.Owner().Components()) {
        auto* collider = dynamic_cast<const platform::Collider*>(component.get());
        Vec3 min, max;
        // LocalBox comes last because it fills min and max; a collider shape it doesn't know is
        // passed over.
        if (collider && collider->IsAlive() && collider->Enabled() && LocalBox(*collider, min, max))
            Grow(rect, OfBox(cam, toWorld, min, max));
    }
    return rect;
}

float ScreenBounds::Distance(const ScreenRect& rect, Vec2 p) {
    // At most one outer term is positive per axis, and 0 wins between the edges. For a rectangle
    // from (100, 100) to (200, 200) and p at (230, 60), dx is 30 and dy is 40, so the distance is
    // 50.
    const float dx = std::max({rect.min.x - p.x, 0.0f, p.x - rect.max.x});
    const float dy = std::max({rect.min.y - p.y, 0.0f, p.y - rect.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

// The result also covers any gap between the two, so a point inside it may lie in neither.
ScreenRect ScreenBounds::Union(const ScreenRect& a, const ScreenRect& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}
