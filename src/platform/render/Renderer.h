// Draws a world with its main camera into the bound framebuffer: with shadows on, first the sun's
// shadow map from every opaque mesh that can cast into the view; then the sky, opaque meshes
// batched by material and mesh into instanced draws, outlines of highlighted objects, blob
// shadows (with shadows off), then transparent meshes, lines and particles from back to front.
// Meshes wholly out of view are left out, and meshes small on screen drawn with their coarser
// versions where they have them. Needs a current GL context.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Frustum.h"
#include "platform/render/GpuMeshes.h"
#include "platform/render/GpuTextures.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/ShadowMap.h"

namespace platform {

class Camera;
class Highlight;
class Material;
class MeshFilter;
class MeshRenderer;
class Skeleton;

class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;  // meshes drawn, counted once per material slot
        int triangles = 0;  // of those meshes
        int culled = 0;     // meshes left out, wholly out of view
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Whether every built-in shader compiled.
    bool Valid() const { return valid_; }
    // width x height: the framebuffer's size in pixels. The same as Prepare, then Submit.
    void Draw(World& world, int width, int height);
    // Gathers what the frame shows, sorted and batched (uploading meshes that changed).
    void Prepare(World& world, int width, int height);
    // Issues the GL calls for the frame last prepared.
    void Submit();
    const Stats& LastFrame() const { return stats_; }
    // The sun's shadow map (the high tier), or blob shadows under the objects that have them.
    void SetShadows(bool on) { shadowsOn_ = on; }

private:
    struct Item;
    // The shadow casters of one mesh: their matrices, then where they start among the frame's
    // instances.
    struct CastBatch {
        GpuMesh* mesh = nullptr;
        std::vector<const Mat4*> models;
        std::size_t instance = 0;
    };
    // What every draw of the frame shares.
    struct FrameView {
        Mat4 viewProj;
        Frustum frustum;
        Vec4 depthRow;                // a world point's distance in front of the camera
        float pixelsAtUnitDepth = 0;  // the pixels a unit covers one unit in front of it
        Vec3 cameraPos;
        Vec3 cameraRight;
        Vec3 cameraUp;
        Vec3 lightDir;
        Color lightColor;
        Color ambient;
        Color horizon;  // also the fog's colour
        Color zenith;
        float time = 0;
        bool shadows = false;  // the shadow map was fitted for this frame
    };
    struct Drawable;
    ShaderProgram& Program(const std::string& shader);
    void RefreshDrawables(const World& world);
    void RefreshShown(const World& world);
    void RefreshLooks();
    void FindHighlighted(const World& world);
    void Collect(World& world, const FrameView& view);
    void SortOpaque();
    void CollectDynamic(World& world, const FrameView& view);
    void DrawSky(const FrameView& view);
    void DrawShadowMap();
    bool CastsIntoView(const FrameView& view, const Vec3& centre, float radius, bool seen) const;
    void DrawItems(std::vector<Item>& items, const FrameView& view);
    // `count` instances of a mesh from instance `first` on, in as few draws as it takes.
    void DrawInstances(ShaderProgram& program, GpuMesh& mesh, std::size_t first, int count);
    void DrawOutlines(const FrameView& view);
    void DrawDynamic(const FrameView& view);
    void ApplyMaterial(ShaderProgram& program, const Material& material, const FrameView& view);
    void SetBlend(const Material* material);

    bool valid_ = true;
    std::unordered_map<std::string, std::unique_ptr<ShaderProgram>> programs_;
    int instancesPerDraw_ = 1;
    unsigned emptyVao_ = 0;
    unsigned dynamicVao_ = 0;
    unsigned dynamicVbo_ = 0;
    GpuMeshes meshes_;
    GpuTextures textures_;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<CastBatch> castBatches_;  // kept from frame to frame; the first `casts_` in use
    std::size_t casts_ = 0;
    std::uint64_t frame_ = 0;
    std::unique_ptr<ShadowMap> shadowMap_;
    bool shadowsOn_ = false;
    std::vector<float> instanceData_;
    std::vector<float> dynamicData_;
    struct DynamicDraw;
    std::vector<DynamicDraw> dynamicDraws_;
    std::shared_ptr<const Material> particleAdditive_, particleAlpha_, shadowMaterial_;
    // Every mesh renderer with a mesh filter beside it, made again when the world's components
    // change; each with the GL copy of the mesh it showed last.
    std::vector<Drawable> drawables_;
    const World* drawablesWorld_ = nullptr;
    std::uint64_t drawablesVersion_ = 0;
    std::unordered_map<const Component*, std::size_t> drawableOf_;  // a renderer's place
    // The places of the drawables whose object is active and whose renderer is enabled, made
    // again when the world's activity changes: a crowd's ragdolls wait unseen and unread.
    std::vector<std::uint32_t> shown_;
    std::uint64_t shownActivity_ = ~std::uint64_t{0};
    // Each drawable's materials with their programs, read again when any renderer's change.
    struct Look {
        const Material* material;
        ShaderProgram* program;
    };
    std::vector<Look> looks_;
    std::uint64_t looksChanges_ = ~std::uint64_t{0};
    // The skeletons that keep the matrices of drawables, each once: made again at each frame's
    // start, so that a figure's parts read their matrices side by side.
    std::vector<const Skeleton*> skeletons_;
    // The highlight each drawable shows this frame (mostly none), and the places set.
    std::vector<const Highlight*> highlightOf_;
    std::vector<std::size_t> highlighted_;
    int width_ = 0, height_ = 0;
    int culled_ = 0;
    Stats stats_;
    FrameView view_;
    bool hasView_ = false;
};

}  // namespace platform
