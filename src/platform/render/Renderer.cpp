#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "platform/core/Skeleton.h"
#include "platform/io/Log.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/Highlight.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/ShadowMap.h"

namespace platform {

struct Renderer::Item {
    ShaderProgram* program;
    const Material* material;
    GpuMesh* mesh;
    const Mat4* model;  // the transform's own, which holds until the frame's instances are laid out
    Vec4 glow;
    Color tint;
    float depth;
    const Highlight* highlight;
    std::size_t instance = 0;
};

struct Renderer::Drawable {
    MeshRenderer* renderer;
    MeshFilter* filter;
    const SceneObject* owner;  // the renderer's, kept here so that both are read at once
    std::uint32_t firstLook = 0, lookCount = 0;  // its materials, in looks_
    const Skeleton* skeleton;  // that keeps its matrix, if any, and its node there
    std::uint32_t node;
    // The mesh last shown (held, so that no other mesh takes its place in memory unseen), its
    // version then and its GL copy.
    std::shared_ptr<const Mesh> mesh;
    std::uint64_t meshVersion = 0;
    GpuMesh* gpu = nullptr;
};

// A range of the shared dynamic vertex buffer, counted in vertices, not floats.
struct Renderer::DynamicDraw {
    const Material* material;
    int first;
    int count;
    float depth;
};

namespace {
// Without a camera or a light in the scene: a clear day, lit from above and behind.
constexpr Color kDefaultHorizon{0.80f, 0.89f, 0.96f, 1}, kDefaultZenith{0.33f, 0.60f, 0.90f, 1};
constexpr Color kDefaultLight{1, 0.97f, 0.92f, 1}, kDefaultAmbient{0.55f, 0.6f, 0.7f, 1};

std::shared_ptr<const Material> BuiltIn(const std::string& shader, BlendMode blend,
                                        const Color& color, const char* texture) {
    auto m = std::make_shared<Material>();
    m->name = "built-in " + shader;
    m->shader = shader;
    m->blend = blend;
    m->color = color;
    m->doubleSided = true;
    if (texture) m->SetTexture("_MainTex", Texture::Generate(texture));
    return m;
}

// How far a coarser mesh may stray from the full one on screen, in pixels.
constexpr float kDetailTolerance = 1.0f;
// The most instances one draw shows; fewer where the vertex shader has fewer uniforms.
constexpr int kMostInstancesPerDraw = 128;
// The texture unit the toon shader reads the sun's shadow map from.
constexpr int kShadowUnit = 7;
// Casters whose bounds span fewer texels of the shadow map than this leave no shadow worth
// its draw.
constexpr float kSmallestCaster = 2;
// How far down the light a shadow is looked for, in units.
constexpr float kShadowReach = 40;

// The largest stretch of a matrix's axes: what a mesh's sizes grow by at most.
float LargestScale(const Mat4& m) {
    float largest = 0;
    for (int c = 0; c < 3; ++c) {
        Vec4 axis = m.Column(c);
        // Squared lengths are compared, so one root at the end is enough. A scale of (1, 3, 2)
        // gives 3.
        largest = std::max(largest, axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    }
    return std::sqrt(largest);
}

void PushVertex(std::vector<float>& out, const Vec3& p, const Color& c, Vec2 uv) {
    // Position, normal, colour and texture coordinates, 12 floats. The order must match what
    // GpuMeshes::PointVertices sets up, and the number kFloatsPerVertex, by which CollectDynamic
    // divides. The normal is a fixed up vector.
    out.insert(out.end(), {p.x, p.y, p.z, 0, 1, 0, c.r, c.g, c.b, c.a, uv.x, uv.y});
}

// Two triangles a-b-c, a-c-d.
void PushQuad(std::vector<float>& out, const Vec3 (&p)[4], const Color (&c)[4],
              const Vec2 (&uv)[4]) {
    for (int i : {0, 1, 2, 0, 2, 3}) PushVertex(out, p[i], c[i], uv[i]);
}
}  // namespace

Renderer::Renderer() {
    // Each instance takes six vectors of the vertex shader's uniforms; a few are kept for the
    // rest.
    int components = 0;
    gl::GetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &components);
    instancesPerDraw_ = std::clamp((components / 4 - 32) / 6, 1, kMostInstancesPerDraw);
    const std::string define =
        "#define kInstancesPerDraw " + std::to_string(instancesPerDraw_) + "\n";
    for (const ShaderSource& s : ShaderSources::All()) {
        auto program = std::make_unique<ShaderProgram>(s.name, define + s.vertex, s.fragment);
        valid_ = valid_ && program->Valid();
        programs_[s.name] = std::move(program);
    }
    gl::GenVertexArrays(1, &emptyVao_);
    gl::GenVertexArrays(1, &dynamicVao_);
    gl::GenBuffers(1, &dynamicVbo_);
    gl::BindVertexArray(dynamicVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    GpuMeshes::PointVertices();
    gl::BindVertexArray(0);
    particleAdditive_ = BuiltIn("transparent", BlendMode::Additive, Color::White(), "dot");
    particleAlpha_ = BuiltIn("transparent", BlendMode::Alpha, Color::White(), "dot");
    shadowMaterial_ = BuiltIn("shadow", BlendMode::Alpha, {0.05f, 0.07f, 0.12f, 1}, nullptr);
    // Made whatever the tier: the toon shader's shadow sampler always needs a depth texture.
    shadowMap_ = std::make_unique<ShadowMap>();
    valid_ = valid_ && shadowMap_->Valid();
}

Renderer::~Renderer() {
    gl::DeleteBuffers(1, &dynamicVbo_);
    gl::DeleteVertexArrays(1, &emptyVao_);
    gl::DeleteVertexArrays(1, &dynamicVao_);
}

ShaderProgram& Renderer::Program(const std::string& shader) {
    auto it = programs_.find(shader);
    // An unknown shader name draws as "unlit"; that one has to exist, as at() throws otherwise.
    return it != programs_.end() ? *it->second : *programs_.at("unlit");
}

void Renderer::Draw(World& world, int width, int height) {
    Prepare(world, width, height);
    Submit();
}

void Renderer::Prepare(World& world, int width, int height) {
    width_ = width;
    height_ = height;
    culled_ = 0;
    meshes_.Sweep();
    textures_.Sweep();
    opaque_.clear();
    transparent_.clear();
    ++frame_;
    casts_ = 0;
    dynamicData_.clear();
    dynamicDraws_.clear();
    Camera* camera = Camera::Main();
    hasView_ = camera != nullptr;
    view_.horizon = camera ? camera->backgroundColor : kDefaultHorizon;
    view_.zenith = camera ? camera->skyColor : kDefaultZenith;
    if (!camera) return;
    const Mat4 projection = camera->ProjectionMatrix();
    view_.viewProj = projection * camera->ViewMatrix();
    view_.frustum = Frustum(view_.viewProj);
    view_.depthRow = {view_.viewProj.At(3, 0), view_.viewProj.At(3, 1), view_.viewProj.At(3, 2),
                      view_.viewProj.At(3, 3)};
    view_.pixelsAtUnitDepth = float(height) / 2 * projection.At(1, 1);
    view_.cameraPos = camera->GetTransform().Position();
    view_.cameraRight = camera->GetTransform().Right();
    view_.cameraUp = camera->GetTransform().Up();
    view_.time = static_cast<float>(world.GetTime().time);
    Quat sun = Quat::Euler(50, -30, 0);
    float shadowDistance = Light{}.shadowDistance;
    // The level's own light, made after the main scene's.
    Light* light = nullptr;
    for (Light* l : world.ComponentsOfType<Light>())
        if (l->Owner().ActiveInHierarchy()) light = l;
    if (light) {
        sun = light->GetTransform().Rotation();
        view_.lightColor = light->color * light->intensity;
        view_.ambient = light->ambientColor;
        shadowDistance = light->shadowDistance;
    } else {
        view_.lightColor = kDefaultLight;
        view_.ambient = kDefaultAmbient;
    }
    view_.lightDir = sun * Vec3::Forward();
    view_.shadows = shadowsOn_ && shadowMap_->Valid();
    if (view_.shadows) shadowMap_->Fit(*camera, sun, shadowDistance);
    instanceData_.clear();
    const Mat4 identity = Mat4::Identity();
    instanceData_.insert(instanceData_.end(), identity.m, identity.m + 16);
    instanceData_.insert(instanceData_.end(), {0, 0, 0, 0, 1, 1, 1, 1});
    Collect(world, view_);
    CollectDynamic(world, view_);
}

void Renderer::Submit() {
    stats_ = {};
    stats_.culled = culled_;
    const FrameView& view = view_;
    // Before the frame's own buffers are touched: a tiled renderer then needs not reload them.
    if (hasView_ && view.shadows) DrawShadowMap();
    gl::Viewport(0, 0, width_, height_);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(view.horizon.r, view.horizon.g, view.horizon.b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!hasView_) {
        gl::Disable(GL_DEPTH_TEST);
        DrawSky(view);
        return;
    }
    if (!dynamicData_.empty()) {
        gl::BindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
        gl::BufferData(GL_ARRAY_BUFFER, long(dynamicData_.size() * sizeof(float)),
                       dynamicData_.data(), GL_STREAM_DRAW);
    }

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl::BindTexture(GL_TEXTURE_2D, shadowMap_->Texture());
    gl::ActiveTexture(GL_TEXTURE0);
    gl::Enable(GL_CULL_FACE);
    // The Z flip of the view mirrors the winding: front faces come out clockwise.
    gl::FrontFace(GL_CW);
    DrawItems(opaque_, view);
    DrawOutlines(view);
    // The sky only where nothing opaque was drawn, so that no pixel is shaded twice.
    DrawSky(view);
    gl::Enable(GL_CULL_FACE);
    DrawItems(transparent_, view);
    DrawDynamic(view);
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
}

// Whether a mesh's bounds cast a shadow the view can show: inside the shadow map's reach, not too
// small for a texel of it, and in view or with its shadow (down the light to the ground) there.
bool Renderer::CastsIntoView(const FrameView& view, const Vec3& centre, float radius,
                             bool seen) const {
    if (radius * shadowMap_->PixelsPerUnit() < kSmallestCaster) return false;
    if (!seen) {
        const float down = std::max(-view.lightDir.y, 0.2f);
        const float reach = std::min((centre.y + radius) / down, kShadowReach);
        // One sphere round the shadow's far part, the ground it falls on.
        if (!view.frustum.Sees(centre + view.lightDir * (reach * 0.7f), radius + reach * 0.3f))
            return false;
    }
    return shadowMap_->Covers(centre, radius);
}

// Every caster's depth from the sun, batched by mesh whatever its material; both faces, pushed
// back a little, so that lit surfaces do not shadow themselves.
void Renderer::DrawShadowMap() {
    GLint target = 0;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    shadowMap_->Begin();
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    ShaderProgram& depth = Program("depth");
    depth.Use();
    depth.Set("u_viewProj", shadowMap_->ViewProj());
    depth.Set("u_extrude", 0.0f);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(2, 4);
    for (std::size_t b = 0; b < casts_; ++b) {
        const CastBatch& batch = castBatches_[b];
        DrawInstances(depth, *batch.mesh, batch.instance, static_cast<int>(batch.models.size()));
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(target));
}

void Renderer::DrawSky(const FrameView& view) {
    ShaderProgram& sky = Program("sky");
    sky.Use();
    sky.Set("u_horizon", view.horizon);
    sky.Set("u_zenith", view.zenith);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    // The triangle has no vertex data, but a core profile still wants a vertex array bound.
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void Renderer::RefreshDrawables(const World& world) {
    if (&world == drawablesWorld_ && world.ComponentsVersion() == drawablesVersion_) return;
    drawablesWorld_ = &world;
    drawablesVersion_ = world.ComponentsVersion();
    drawables_.clear();
    drawableOf_.clear();
    skeletons_.clear();
    for (MeshRenderer* r : world.ComponentsOfType<MeshRenderer>())
        if (auto* filter = r->GetComponent<MeshFilter>()) {
            drawableOf_[r] = drawables_.size();
            const Transform& t = r->GetTransform();
            drawables_.push_back({r, filter, &r->Owner(), 0, 0, t.KeptBy(), t.NodeInSkeleton()});
            // A figure's parts come one after the other.
            if (t.KeptBy() && (skeletons_.empty() || skeletons_.back() != t.KeptBy()))
                skeletons_.push_back(t.KeptBy());
        }
    std::sort(skeletons_.begin(), skeletons_.end());
    skeletons_.erase(std::unique(skeletons_.begin(), skeletons_.end()), skeletons_.end());
    highlightOf_.assign(drawables_.size(), nullptr);
    highlighted_.clear();
    shownActivity_ = ~world.ActivityVersion();
    looksChanges_ = ~MeshRenderer::Changes();
}

void Renderer::RefreshLooks() {
    if (MeshRenderer::Changes() == looksChanges_) return;
    looksChanges_ = MeshRenderer::Changes();
    looks_.clear();
    for (Drawable& d : drawables_) {
        d.firstLook = static_cast<std::uint32_t>(looks_.size());
        d.lookCount = static_cast<std::uint32_t>(d.renderer->MaterialCount());
        for (std::size_t slot = 0; slot < d.lookCount; ++slot) {
            const Material* m = d.renderer->DrawnMaterial(slot);
            looks_.push_back({m, m ? &Program(m->shader) : nullptr});
        }
    }
}

void Renderer::RefreshShown(const World& world) {
    if (world.ActivityVersion() == shownActivity_) return;
    shownActivity_ = world.ActivityVersion();
    shown_.clear();
    for (std::size_t i = 0; i < drawables_.size(); ++i)
        if (drawables_[i].owner->ActiveInHierarchy() && drawables_[i].renderer->Enabled())
            shown_.push_back(static_cast<std::uint32_t>(i));
}

// Each drawable under an object whose highlight is on shows it, unless an object nearer above it
// has a highlight of its own (on or off): the nearest one up its parents decides.
void Renderer::FindHighlighted(const World& world) {
    for (std::size_t i : highlighted_) highlightOf_[i] = nullptr;
    highlighted_.clear();
    const auto& all = world.ComponentsOfType<Highlight>();
    // An object's first highlight is its own.
    auto ownHighlight = [&](const SceneObject& o) -> const Highlight* {
        for (const Highlight* h : all)
            if (&h->Owner() == &o) return h;
        return nullptr;
    };
    std::vector<const Transform*> pending;
    for (const Highlight* h : all) {
        if (!h->IsOn() || ownHighlight(h->Owner()) != h) continue;
        pending.assign(1, &h->Owner().GetTransform());
        while (!pending.empty()) {
            const Transform* t = pending.back();
            pending.pop_back();
            for (const auto& c : t->Owner().Components()) {
                auto it = drawableOf_.find(c.get());
                if (it == drawableOf_.end()) continue;
                highlightOf_[it->second] = h;
                highlighted_.push_back(it->second);
            }
            for (int k = 0; k < t->ChildCount(); ++k) {
                const Transform& child = t->GetChild(k);
                if (!ownHighlight(child.Owner())) pending.push_back(&child);
            }
        }
    }
}

void Renderer::Collect(World& world, const FrameView& view) {
    RefreshDrawables(world);
    RefreshShown(world);
    RefreshLooks();
    FindHighlighted(world);
    for (const Skeleton* s : skeletons_) s->Refresh();
    // A crowd's objects lie far apart in memory: the objects of the drawables a few places ahead
    // are asked for while this one is looked at.
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < shown_.size(); ++k) {
        if (k + kAhead < shown_.size()) {
            const Drawable& next = drawables_[shown_[k + kAhead]];
            __builtin_prefetch(next.filter);
            if (!next.skeleton) __builtin_prefetch(&next.owner->GetTransform());
        }
        const std::size_t i = shown_[k];
        Drawable& d = drawables_[i];
        if (d.lookCount == 0) continue;
        const Mesh* shown = d.filter->GetMesh();
        if (!shown || shown->triangles.empty() || shown->vertices.empty()) continue;
        if (!d.gpu || shown != d.mesh.get() || shown->Version() != d.meshVersion) {
            d.mesh = d.filter->mesh;
            d.meshVersion = shown->Version();
            d.gpu = meshes_.Get(d.mesh);
        }
        GpuMesh* mesh = d.gpu;
        if (!mesh) continue;
        const Mat4& model = d.skeleton && d.skeleton->Intact()
                                ? d.skeleton->World(d.node)
                                : d.owner->GetTransform().LocalToWorld();
        const Highlight* highlight = highlightOf_[i];
        // The bounds, grown by the outline, which pushes the surface out.
        Vec3 centre = model.MultiplyPoint3x4(mesh->centre);
        float scale = LargestScale(model);
        float radius = mesh->radius * scale + (highlight ? highlight->outlineWidth : 0);
        const bool seen = view.frustum.Sees(centre, radius);
        if (view.shadows && d.renderer->castShadows && CastsIntoView(view, centre, radius, seen)) {
            const Material* first = looks_[d.firstLook].material;
            if (first && !first->Transparent()) {
                GpuMesh& cast =
                    mesh->Coarsest(shadowMap_->PixelsPerUnit() * scale, kDetailTolerance);
                if (cast.castFrame != frame_) {
                    cast.castFrame = frame_;
                    cast.castBatch = casts_++;
                    if (castBatches_.size() < casts_) castBatches_.resize(casts_);
                    castBatches_[cast.castBatch].mesh = &cast;
                    castBatches_[cast.castBatch].models.clear();
                }
                castBatches_[cast.castBatch].models.push_back(&model);
            }
        }
        if (!seen) {
            ++culled_;
            continue;
        }
        // Far away the coarser versions look the same: judged where the bounds come nearest.
        float nearest = view.depthRow.x * centre.x + view.depthRow.y * centre.y +
                        view.depthRow.z * centre.z + view.depthRow.w - radius;
        if (nearest > 0)
            mesh = &mesh->Coarsest(view.pixelsAtUnitDepth * scale / nearest, kDetailTolerance);
        const Color tint = d.filter->Tint();
        Vec4 glow = highlight ? Vec4{highlight->outlineColor.r, highlight->outlineColor.g,
                                     highlight->outlineColor.b, highlight->glow}
                              : Vec4{};
        Vec3 origin{model.At(0, 3), model.At(1, 3), model.At(2, 3)};
        float depth = Vec3::Distance(view.cameraPos, origin);
        for (std::uint32_t slot = 0; slot < d.lookCount; ++slot) {
            const Look& look = looks_[d.firstLook + slot];
            if (!look.material) continue;
            Item item{look.program, look.material, mesh, &model, glow, tint, depth, highlight};
            (look.material->Transparent() ? transparent_ : opaque_).push_back(item);
            // One outline per object, whatever its number of materials.
            highlight = nullptr;
        }
    }
    SortOpaque();
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    for (auto* list : {&opaque_, &transparent_})
        for (Item& item : *list) {
            item.instance = instanceData_.size() / GpuMeshes::kFloatsPerInstance;
            instanceData_.insert(instanceData_.end(), item.model->m, item.model->m + 16);
            instanceData_.insert(instanceData_.end(),
                                 {item.glow.x, item.glow.y, item.glow.z, item.glow.w, item.tint.r,
                                  item.tint.g, item.tint.b, item.tint.a});
        }
    // The casters' matrices after the frame's own, a mesh's together.
    constexpr float kUnlit[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    for (std::size_t b = 0; b < casts_; ++b) {
        CastBatch& batch = castBatches_[b];
        batch.instance = instanceData_.size() / GpuMeshes::kFloatsPerInstance;
        std::size_t at = instanceData_.size();
        instanceData_.resize(at + batch.models.size() * GpuMeshes::kFloatsPerInstance);
        for (const Mat4* model : batch.models) {
            std::copy(model->m, model->m + 16, instanceData_.begin() + long(at));
            std::copy(kUnlit, kUnlit + 8, instanceData_.begin() + long(at + 16));
            at += GpuMeshes::kFloatsPerInstance;
        }
    }
}

// Batched by look (shader, material, mesh); within a batch nearest first, so that hidden pixels
// are not shaded. A frame has a few dozen looks and thousands of meshes: each look is numbered
// once, in the order of its shader, material and mesh, and the meshes are sorted by number and
// depth packed in one integer.
void Renderer::SortOpaque() {
    // Open addressing on a look's material and mesh (a material has one shader), at most half
    // full; each slot holds a look's number, -1 when empty.
    std::vector<const Item*> looks;
    std::vector<std::int32_t> slots(64, -1);
    auto hash = [](const Item& item) {
        auto bits = reinterpret_cast<std::uintptr_t>(item.material) * 0x9E3779B97F4A7C15u ^
                    reinterpret_cast<std::uintptr_t>(item.mesh);
        return static_cast<std::size_t>(bits ^ (bits >> 29));
    };
    auto find = [&](const Item& item) {
        std::size_t at = hash(item) & (slots.size() - 1);
        while (slots[at] >= 0 && (looks[std::size_t(slots[at])]->material != item.material ||
                                  looks[std::size_t(slots[at])]->mesh != item.mesh))
            at = (at + 1) & (slots.size() - 1);
        return at;
    };
    std::vector<std::uint32_t> lookOf(opaque_.size());
    for (std::size_t i = 0; i < opaque_.size(); ++i) {
        std::size_t at = find(opaque_[i]);
        if (slots[at] < 0) {
            slots[at] = static_cast<std::int32_t>(looks.size());
            looks.push_back(&opaque_[i]);
            if (2 * looks.size() > slots.size()) {
                slots.assign(2 * slots.size(), -1);
                for (std::size_t k = 0; k < looks.size(); ++k)
                    slots[find(*looks[k])] = static_cast<std::int32_t>(k);
                at = find(opaque_[i]);
            }
        }
        lookOf[i] = static_cast<std::uint32_t>(slots[at]);
    }
    std::vector<std::uint32_t> order(looks.size()), rank(looks.size());
    for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::tie(looks[a]->program, looks[a]->material, looks[a]->mesh) <
               std::tie(looks[b]->program, looks[b]->material, looks[b]->mesh);
    });
    for (std::uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
    // A depth is a distance, never negative: its bits sort as the number does.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keys;
    keys.reserve(opaque_.size());
    for (std::size_t i = 0; i < opaque_.size(); ++i) {
        std::uint32_t depthBits = 0;
        std::memcpy(&depthBits, &opaque_[i].depth, sizeof depthBits);
        keys.push_back(
            {std::uint64_t{rank[lookOf[i]]} << 32 | depthBits, static_cast<std::uint32_t>(i)});
    }
    std::sort(keys.begin(), keys.end());
    std::vector<Item> sorted;
    sorted.reserve(opaque_.size());
    for (const auto& key : keys) sorted.push_back(opaque_[key.second]);
    opaque_.swap(sorted);
}

void Renderer::SetBlend(const Material* m) {
    if (m->doubleSided)
        gl::Disable(GL_CULL_FACE);
    else
        gl::Enable(GL_CULL_FACE);
    if (!m->Transparent()) {
        gl::Disable(GL_BLEND);
        gl::DepthMask(GL_TRUE);
        return;
    }
    gl::Enable(GL_BLEND);
    // Transparent surfaces are still tested against depth but do not write it, so they cannot hide
    // other transparent ones drawn later.
    gl::DepthMask(GL_FALSE);
    // Additive keeps all of the colour behind, alpha blending keeps 1 minus alpha of it. Colour
    // 0.8 at alpha 0.5 over 0.4 gives 0.8 in the first case and 0.6 in the second.
    if (m->blend == BlendMode::Additive)
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::ApplyMaterial(ShaderProgram& p, const Material& m, const FrameView& view) {
    p.Use();
    p.Set("u_viewProj", view.viewProj);
    p.Set("u_extrude", 0.0f);
    p.Set("u_lightDir", view.lightDir);
    p.Set("u_lightColor", view.lightColor);
    p.Set("u_ambient", view.ambient);
    p.Set("u_cameraPos", view.cameraPos);
    p.Set("u_fogColor", view.horizon);
    p.Set("u_time", view.time);
    p.Set("u_color", m.color);
    p.Set("u_shadowMap", kShadowUnit);
    p.Set("u_shadowOn", view.shadows ? 1.0f : 0.0f);
    if (view.shadows) {
        const float texel = 1 / shadowMap_->PixelsPerUnit();
        p.Set("u_shadowLookup", shadowMap_->Lookup());
        p.Set("u_shadowOffset", 1.5f * texel);
        p.Set("u_shadowTexel", 1.0f / float(ShadowMap::kSize));
        p.Set("u_shadowFar", shadowMap_->Distance());
    }
    const ShaderSource* source = ShaderSources::Find(m.shader);
    if (!source) return;
    for (const auto& [property, fallback] : source->floats)
        p.Set(Material::UniformName(property).c_str(),
              m.HasFloat(property) ? m.GetFloat(property) : fallback);
    int unit = 0;
    for (const std::string& property : source->textures) {
        auto it = m.Textures().find(property);
        Material::TextureSlot slot =
            it != m.Textures().end() ? it->second : Material::TextureSlot{};
        gl::ActiveTexture(GL_TEXTURE0 + unit);
        gl::BindTexture(GL_TEXTURE_2D, textures_.Get(slot.texture));
        std::string uniform = Material::UniformName(property);
        p.Set(uniform.c_str(), unit);
        p.Set((uniform + "ST").c_str(),
              Vec4{slot.scale.x, slot.scale.y, slot.offset.x, slot.offset.y});
        ++unit;
    }
    gl::ActiveTexture(GL_TEXTURE0);
}

void Renderer::DrawItems(std::vector<Item>& items, const FrameView& view) {
    const Material* bound = nullptr;
    for (std::size_t i = 0; i < items.size();) {
        // Merges a run of neighbours with the same material and mesh into one call. Four items of
        // one mesh followed by a fifth of another mesh, all with one material, make two calls to
        // DrawInstances but apply the material once. Since only neighbours are merged, the
        // transparent list keeps its far to near order.
        std::size_t j = i + 1;
        while (j < items.size() && items[j].material == items[i].material &&
               items[j].mesh == items[i].mesh && items[j].instance == items[j - 1].instance + 1)
            ++j;
        const Item& first = items[i];
        // The variable is local, so each pass applies its first material afresh, whatever the
        // passes before it left set.
        if (first.material != bound) {
            ApplyMaterial(*first.program, *first.material, view);
            SetBlend(first.material);
            bound = first.material;
        }
        const int count = static_cast<int>(j - i);
        DrawInstances(*first.program, *first.mesh, first.instance, count);
        stats_.instances += count;
        stats_.triangles += first.mesh->indexCount / 3 * count;
        i = j;
    }
}

void Renderer::DrawInstances(ShaderProgram& program, GpuMesh& mesh, std::size_t first, int count) {
    // There are two ways to draw many: if the mesh has its copies laid out one after another, a
    // plain draw of the first n copies does it; otherwise the mesh is drawn with GL instancing. A
    // single item takes the second way with n = 1.
    if (count > 1) GpuMeshes::LayOutCopies(mesh, instancesPerDraw_);
    const bool copied = count > 1 && mesh.copies > 1;
    const int perDraw = copied ? mesh.copies : instancesPerDraw_;
    gl::BindVertexArray(copied ? mesh.copiesVao : mesh.vao);
    // A count of 300 at 128 a draw goes out as 128, 128 and 44.
    for (int done = 0; done < count; done += perDraw) {
        const int n = std::min(perDraw, count - done);
        // Each batch is uploaded to the start of the shader's array, so the shader counts from 0
        // again. The size is in vectors, five an instance. The program must already be in use,
        // which ApplyMaterial or DrawOutlines has seen to.
        program.Set(
            "u_instances",
            instanceData_.data() + (first + std::size_t(done)) * GpuMeshes::kFloatsPerInstance,
            n * GpuMeshes::kFloatsPerInstance / 4);
        if (copied)
            gl::DrawElements(GL_TRIANGLES, mesh.indexCount * n, GL_UNSIGNED_INT, nullptr);
        else
            gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, n);
        ++stats_.drawCalls;
    }
}

void Renderer::DrawOutlines(const FrameView& view) {
    // The inverted hull: back faces pushed out along the normals, in the outline colour.
    ShaderProgram& outline = Program("outline");
    bool any = false;
    for (auto* list : {&opaque_, &transparent_})
        for (const Item& item : *list) {
            if (!item.highlight) continue;
            // The state is set up at the first highlighted item, so a frame without highlights
            // changes nothing. Depth writes are on, so the sky drawn next stays off the outlines,
            // and the object's own front faces hide the hull except around the rim.
            if (!any) {
                outline.Use();
                outline.Set("u_viewProj", view.viewProj);
                gl::Enable(GL_CULL_FACE);
                gl::CullFace(GL_FRONT);
                gl::Disable(GL_BLEND);
                gl::DepthMask(GL_TRUE);
                any = true;
            }
            outline.Set("u_extrude", item.highlight->outlineWidth);
            outline.Set("u_color", item.highlight->outlineColor);
            // One at a time, because width and colour are uniforms of the whole draw and differ
            // between highlights.
            DrawInstances(outline, *item.mesh, item.instance, 1);
        }
    // The other passes count on back faces being culled and do not set the side themselves.
    if (any) gl::CullFace(GL_BACK);
}

void Renderer::CollectDynamic(World& world, const FrameView& view) {
    auto vertexCount = [this] {
        return static_cast<int>(dynamicData_.size() / GpuMeshes::kFloatsPerVertex);
    };

    int start = vertexCount();
    for (BlobShadow* s : world.FindObjectsOfType<BlobShadow>()) {
        if (view.shadows) break;  // the sun casts them
        Vec3 p = s->GetTransform().Position();
        Vec3 c{p.x, s->groundHeight + 0.02f, p.z};
        float r = s->radius;
        Color k{1, 1, 1, s->opacity};
        PushQuad(dynamicData_,
                 {c + Vec3{-r, 0, -r}, c + Vec3{-r, 0, r}, c + Vec3{r, 0, r}, c + Vec3{r, 0, -r}},
                 {k, k, k, k}, {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}});
    }
    // Shadows first, under everything transparent: the depth sorts them to the front.
    if (vertexCount() > start)
        dynamicDraws_.push_back({shadowMaterial_.get(), start, vertexCount() - start, 1e9f});

    for (LineRenderer* line : world.FindObjectsOfType<LineRenderer>()) {
        const Material* m = line->DrawnMaterial();
        std::vector<Vec3> points = line->WorldPositions();
        if (!line->Enabled() || !m || points.size() < 2) continue;
        float total = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
            total += Vec3::Distance(points[i - 1], points[i]);
        if (total <= 0) continue;
        start = vertexCount();
        float along = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const Vec3 &a = points[i - 1], &b = points[i];
            float len = Vec3::Distance(a, b);
            Vec3 side = Vec3::Cross(b - a, view.cameraPos - a).Normalized();
            float t0 = along / total, t1 = (along + len) / total;
            Vec3 sa = side * (Mathf::Lerp(line->startWidth, line->endWidth, t0) / 2);
            Vec3 sb = side * (Mathf::Lerp(line->startWidth, line->endWidth, t1) / 2);
            Color ca = Color::Lerp(line->startColor, line->endColor, t0);
            Color cb = Color::Lerp(line->startColor, line->endColor, t1);
            PushQuad(dynamicData_, {a - sa, a + sa, b + sb, b - sb}, {ca, ca, cb, cb},
                     {Vec2{t0, 0}, Vec2{t0, 1}, Vec2{t1, 1}, Vec2{t1, 0}});
            along += len;
        }
        dynamicDraws_.push_back(
            {m, start, vertexCount() - start, Vec3::Distance(view.cameraPos, points[0])});
    }

    for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
        if (ps->Particles().empty()) continue;
        const Material* m = ps->GetMaterialForDrawing();
        if (!m) m = ps->additive ? particleAdditive_.get() : particleAlpha_.get();
        start = vertexCount();
        for (const auto& p : ps->Particles()) {
            float h = ps->SizeAt(p) / 2;
            Color c = ps->ColorAt(p);
            Vec3 r = view.cameraRight * h, u = view.cameraUp * h;
            PushQuad(
                dynamicData_,
                {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u},
                {c, c, c, c}, {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}});
        }
        dynamicDraws_.push_back({m, start, vertexCount() - start,
                                 Vec3::Distance(view.cameraPos, ps->GetTransform().Position())});
    }
    std::stable_sort(dynamicDraws_.begin(), dynamicDraws_.end(),
                     [](const DynamicDraw& a, const DynamicDraw& b) { return a.depth > b.depth; });
}

void Renderer::DrawDynamic(const FrameView& view) {
    if (dynamicDraws_.empty()) return;
    gl::BindVertexArray(dynamicVao_);
    for (const DynamicDraw& d : dynamicDraws_) {
        ShaderProgram& program = Program(d.material->shader);
        ApplyMaterial(program, *d.material, view);
        // Its vertices are in the world already: the first instance is the identity.
        program.Set("u_instances", instanceData_.data(), GpuMeshes::kFloatsPerInstance / 4);
        SetBlend(d.material);
        // SetBlend may have turned culling on, but ribbons and particles have to show whichever
        // way their corners wind.
        gl::Disable(GL_CULL_FACE);
        gl::DrawArrays(GL_TRIANGLES, d.first, d.count);
        ++stats_.drawCalls;
    }
}

}  // namespace platform
