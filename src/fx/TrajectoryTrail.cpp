/*
 * Keeps a list of cross-sections, oldest first, and turns it into a mesh on a scene object of its
 * own. Update adds or refreshes the newest entry, drops those too far behind and hands the rest to
 * BuildMesh. OnEnable creates the trail object and mesh, and OnDisable gives them up, so each
 * enabling starts an empty ribbon. Awake has to run before Update, which reads the transform
 * cached there.
 */
#include "fx/TrajectoryTrail.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ContentCheck.h"
#include "platform/core/RunContext.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using platform::Color;
using platform::Vec3;

namespace {

// The value of a gradient at r (0 at the object, 1 at the far end), between neighbouring
// entries; the array is not empty.
template <class T, class Lerp>
T Gradient(const std::vector<T>& a, float r, Lerp lerp) {
    // With three entries, last is 2, so r = 0.75 gives x = 1.5 and a blend halfway between entries
    // 1 and 2. With a single entry hi becomes 1 and the index clamp below brings it back to 0.
    const int last = static_cast<int>(a.size()) - 1;
    float x = r * static_cast<float>(last);
    int hi = static_cast<int>(std::ceil(x));
    if (hi < 1)
        hi = 1;
    else if (hi > last)
        hi = last;
    int lo = static_cast<int>(std::floor(x));
    float u = lo == hi ? 0.0f
                       : std::clamp((x - static_cast<float>(lo)) / static_cast<float>(hi - lo),
                                    0.0f, 1.0f);
    auto index = [last](int i) { return static_cast<std::size_t>(std::max(std::min(i, last), 0)); };
    return lerp(a[index(lo)], a[index(hi)], u);
}

// A camera found is kept for the rest of the frame: every trail asks, and the search walks
// every component. Without one each call searches, so a camera made this frame counts.
struct FoundCamera {
    std::int64_t frame = -1;
    platform::Ref<platform::Camera> camera;
};

bool HasMainCamera(const platform::World& world) {
    auto& [frame, camera] = platform::RunContext::Get<FoundCamera>();
    platform::Camera* found = camera.Get();
    if (!found || &found->GetWorld() != &world || frame != world.GetTime().frameCount) {
        found = platform::Camera::Main();
        camera = found;
        frame = world.GetTime().frameCount;
    }
    return found != nullptr;
}

}  // namespace

void TrajectoryTrail::Bind(platform::FieldBinder& b) {
    b.Field("emit", emit);
    b.Field("material", material);
    b.Field("distance", distance);
    b.Field("colors", colors);
    b.Field("sizes", sizes);
    b.Field("minVertexDistance", minVertexDistance);
    b.Field("autoDestruct", autoDestruct);
    b.Field("endPoint0", endPoint0);
    b.Field("endPoint1", endPoint1);
}

void TrajectoryTrail::Validate(const platform::ContentCheck& check) const {
    check.Positive("distance", distance);
    check.NonNegative("minVertexDistance", minVertexDistance);
    check.Require(endPoint0 && endPoint1, "endPoint0", "and endPoint1 must both be set");
}

void TrajectoryTrail::Awake() { transf = &GetTransform(); }

void TrajectoryTrail::OnEnable() {
    points.clear();
    // Measuring starts here, so the first cross-section is recorded only after the object has
    // moved more than minVertexDistance.
    lastPosition = GetTransform().Position();
    // Not parented to the moving object: the vertices are world positions and must stay where they
    // were recorded.
    platform::SceneObject& object = GetWorld().CreateObject("Trail");
    trailMesh = std::make_shared<platform::Mesh>();
    trailMesh->name = Name() + "TrailMesh";
    object.AddComponent<platform::MeshFilter>()->mesh = trailMesh;
    auto* renderer = object.AddComponent<platform::MeshRenderer>();
    if (material) renderer->SetSharedMaterial(material.asset);
    trailObject = &object;
    // Squared once so that Update can compare squared lengths; a later change to minVertexDistance
    // counts from the next enabling.
    minVertexDistanceSqr = minVertexDistance * minVertexDistance;
}

void TrajectoryTrail::OnDisable() {
    if (platform::SceneObject* object = trailObject.Get()) GetWorld().Destroy(*object);
    trailObject = nullptr;
    trailMesh.reset();
}

// Measured in a straight line to the middle of the cross-section, not along the path flown.
float TrajectoryTrail::DistanceBehind(const Point& p, const Vec3& from) const {
    return Vec3::Distance(from, (p.position0 + p.position1) * 0.5f);
}

void TrajectoryTrail::Update() {
    // With emission off nothing adds points, so an empty list means the ribbon has run out or
    // never began.
    if (!emit && points.empty() && autoDestruct) {
        if (platform::SceneObject* object = trailObject.Get()) GetWorld().Destroy(*object);
        GetWorld().Destroy(Owner());
    }
    // Without a main camera the trail freezes: nothing is recorded, dropped or rebuilt.
    if (!HasMainCamera(GetWorld())) return;
    const Vec3 here = transf->Position();
    float moved = (lastPosition - here).SqrLength();
    if (emit) {
        platform::SceneObject* a = endPoint0.Get();
        platform::SceneObject* b = endPoint1.Get();
        if (a && b) {
            Point now{a->GetTransform().Position(), b->GetTransform().Position()};
            // By default the threshold is 0.1, squared 0.01: a move of 0.2 (0.04) records a new
            // cross-section, while one of 0.05 (0.0025) only refreshes the newest, which keeps the
            // ribbon attached to the object. Since lastPosition stays put in the second case,
            // small steps add up.
            if (moved > minVertexDistanceSqr) {
                points.push_back(now);
                lastPosition = here;
            } else if (!points.empty()) {
                points.back() = now;
            }
        }
    }
    // Also runs with emission off, which is how a ribbon shortens while its object flies on.
    std::erase_if(points, [&](const Point& p) { return DistanceBehind(p, here) > distance; });
    if (!trailMesh) return;
    if (points.empty()) trailMesh->Clear();
    // A quad needs two cross-sections, and in BuildMesh the unsigned n - 1 would wrap around for
    // an empty list.
    if (points.size() < 2) return;
    BuildMesh(here);
}

void TrajectoryTrail::BuildMesh(const Vec3& from) {
    platform::Mesh& mesh = *trailMesh;
    const std::size_t n = points.size();
    mesh.Clear();
    mesh.vertices.resize(2 * n);
    mesh.colors.resize(2 * n);
    mesh.uv.resize(2 * n);
    // Each pair of neighbours forms one quad of two triangles: three cross-sections give 6
    // vertices and 12 indices.
    mesh.triangles.resize(6 * (n - 1));
    for (std::size_t k = 0; k < n; ++k) {
        const Point& p = points[k];
        float r = DistanceBehind(p, from) / distance;
        // Here r lies between 0 and 1, as Update has dropped everything farther than distance.
        // Without a colour list the ribbon fades from white to clear.
        Color colour = colors.empty() ? Color::Lerp(Color::White(), Color::Clear(), r)
                                      : Gradient(colors, r, Color::Lerp);
        float size = sizes.empty() ? 0.0f : Gradient(sizes, r, platform::Mathf::LerpUnclamped);
        Vec3 d = p.position1 - p.position0;
        // Each end moves outwards by half of size times the width: size 0 keeps the marker
        // positions, size 1 doubles the width.
        mesh.vertices[2 * k] = p.position0 - d * (size * 0.5f);
        mesh.vertices[2 * k + 1] = p.position1 + d * (size * 0.5f);
        mesh.colors[2 * k] = mesh.colors[2 * k + 1] = colour;
        // Runs by index from the oldest cross-section and stays below 1: four of them get 0, 0.25,
        // 0.5 and 0.75.
        float u = static_cast<float>(k) / static_cast<float>(n);
        mesh.uv[2 * k] = {u, 0};
        mesh.uv[2 * k + 1] = {u, 1};
        if (k == 0) continue;
        auto v = static_cast<std::uint32_t>(2 * k);
        std::uint32_t* t = &mesh.triangles[6 * (k - 1)];
        // For k = 1 the triangles are 0, 1, 2 and 3, 2, 1: they share the edge 1-2 and wind the
        // same way, so both face the same side.
        t[0] = v - 2, t[1] = v - 1, t[2] = v;
        t[3] = v + 1, t[4] = v, t[5] = v - 1;
    }
    mesh.MarkChanged();
}
