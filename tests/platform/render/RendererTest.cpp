// A small known scene drawn offscreen, checked at chosen pixels: placement and handedness,
// materials and their colour, blending, the highlight's outline, lines and particles.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuMeshes.h"
#include "platform/render/Highlight.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenGL.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
// Every test here compares pixels with constants, so the material takes the unlit shader: the
// colour given is the colour expected on screen, whatever the scene's light.
std::shared_ptr<const Material> Flat(const Color& color, BlendMode blend = BlendMode::Opaque) {
    auto m = std::make_shared<Material>();
    m->shader = "unlit";
    m->color = color;
    m->blend = blend;
    return m;
}

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Draws small scenes in front of one fixed camera. The GL context is opened by the base's
// SetUpTestSuite, which runs before a fixture object is made, so it is there when the renderer
// member is constructed. A test fills the world, calls Draw and then reads pixels or the frame's
// counts.
class RendererTest : public OffscreenGL {
protected:
    TestWorld w;
    Renderer renderer;
    Camera* camera = nullptr;

    RendererTest() {
        SceneObject& eye = w.Create("Eye");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0, 0, -5});
        camera = eye.AddComponent<Camera>();
        // Both colours are the same mid grey, so a pixel that nothing covers reads 127 in each
        // channel whichever of the two fills it. Grey also leaves room for a change either way:
        // brighter under a beam, darker or tinted under a blend.
        camera->backgroundColor = camera->skyColor = Color{0.5f, 0.5f, 0.5f, 1};
    }

    // Boxes given the same pointer share one material object; the move only hands on this
    // function's own copy of it. The returned reference lets a test change the object before
    // drawing, for instance to swap its mesh.
    SceneObject& Box(const std::string& name, const Vec3& at, std::shared_ptr<const Material> m) {
        SceneObject& o = w.Create(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<MeshFilter>()->primitive = "box";
        o.AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
        return o;
    }

    // Screen, framebuffer and renderer must be given the same size, or the pixel positions worked
    // out in the tests no longer hold. At reads what End stored, so it shows the last Draw only; a
    // test comparing two draws has to keep its pixels from the first.
    void Draw(int size = 64) {
        Begin(size, size);
        renderer.Draw(w.world, size, size);
        End();
    }
};
}  // namespace

TEST_F(RendererTest, AllShadersBuild) { EXPECT_TRUE(renderer.Valid()); }

TEST_F(RendererTest, ObjectsAppearWhereTheCameraSeesThemWithXToTheRightAndYUp) {
    // Looking along +Z from z = -5: +X is on the right of the picture, +Y at its top.
    Box("Right", {1.5f, 0, 0}, Flat(kRed));
    Box("Left", {-1.5f, 0, 0}, Flat(kGreen));
    Box("Top", {0, 1.5f, 0}, Flat(kBlue));
    Draw();
    // The view is 0.577 units to each side per unit of depth. The box's front face is 4.5 ahead,
    // where that makes 2.6 units for 32 pixels, so its span from x = 1 to 2 covers pixels 44 to
    // 57.
    EXPECT_TRUE(At(50, 32).Near(kRed)) << At(50, 32);
    EXPECT_TRUE(At(14, 32).Near(kGreen)) << At(14, 32);
    EXPECT_TRUE(At(32, 50).Near(kBlue)) << At(32, 50);
    EXPECT_TRUE(At(32, 14).Near({0.5f, 0.5f, 0.5f, 1})) << "nothing below the centre: sky";
    EXPECT_TRUE(At(1, 62).Near({0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(RendererTest, TheNearerObjectHidesTheFartherOneWhateverTheOrder) {
    Box("Far", {0, 0, 3}, Flat(kGreen));
    Box("Near", {0, 0, 0}, Flat(kRed));
    Draw();
    EXPECT_TRUE(At(32, 32).Near(kRed)) << At(32, 32);
}

TEST_F(RendererTest, APrivateMaterialChangesOnlyItsOwnObject) {
    auto shared = Flat(kRed);
    SceneObject& a = Box("A", {-1.5f, 0, 0}, shared);
    Box("B", {1.5f, 0, 0}, shared);
    // GetMaterial gives this renderer a material of its own to write to, while B goes on using the
    // one both were given. If the write reached the shared one, B would turn blue as well.
    a.GetComponent<MeshRenderer>()->GetMaterial()->color = kBlue;
    Draw();
    EXPECT_TRUE(At(14, 32).Near(kBlue)) << At(14, 32);
    EXPECT_TRUE(At(50, 32).Near(kRed)) << At(50, 32);
}

TEST_F(RendererTest, HalfTransparentBlendsOverWhatIsBehind) {
    Box("Behind", {0, 0, 2}, Flat(kRed));
    Box("Glass", {0, 0, 0}, Flat({0, 0, 1, 0.5f}, BlendMode::Alpha));
    Box("GlassOverTheSky", {-1.5f, 0, 0}, Flat({0, 0, 1, 0.5f}, BlendMode::Alpha));
    Draw();
    // Half of the blue plus half of what is behind: red gives (0.5, 0, 0.5), the grey sky gives
    // (0.25, 0.25, 0.75). Each box may blend only once here; a second layer from its back side
    // would give (0.25, 0, 0.75) over the red.
    EXPECT_TRUE(At(32, 32).Near({0.5f, 0, 0.5f, 1}, 16)) << At(32, 32);
    EXPECT_TRUE(At(14, 32).Near({0.25f, 0.25f, 0.75f, 1}, 16)) << At(14, 32);
}

TEST_F(RendererTest, AHighlightedObjectGetsAnOutlineOnlyWhileItIsOn) {
    SceneObject& box = Box("Agent", {0, 0, 0}, Flat(kRed));
    auto* highlight = box.AddComponent<Highlight>();
    highlight->outlineColor = kGreen;
    highlight->outlineWidth = 0.25f;
    // Just outside the box's right edge: the unit box spans pixels 26 to 38 at this distance,
    // its outline reaches 41.
    Draw();
    // Kept as a copy, since the next Draw replaces the picture that At reads. With the outline the
    // half-width is 0.75 units, and 0.75 / 2.6 * 32 is 9 pixels from the centre, so column 40 lies
    // in the ring between box and sky.
    Pixel off = At(40, 32);
    highlight->SetOn(true);
    Draw();
    Pixel on = At(40, 32);
    EXPECT_TRUE(off.Near({0.5f, 0.5f, 0.5f, 1})) << off;
    EXPECT_TRUE(on.Near(kGreen)) << on;
}

TEST_F(RendererTest, ALineIsDrawnBetweenItsTwoPointsOnly) {
    SceneObject& o = w.Create("Beam");
    auto* line = o.AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-3, 0, 0});
    line->SetPosition(1, {0, 0, 0});
    line->startWidth = line->endWidth = 0.4f;
    line->SetSharedMaterial(Flat(kRed));
    Draw();
    // Five units ahead one unit is 11 pixels, so the line runs from beyond the left border to
    // column 32 and is about 4 pixels thick around row 32. Columns 20 and 48 are well to either
    // side of its end.
    EXPECT_TRUE(At(20, 32).Near(kRed)) << At(20, 32);
    EXPECT_TRUE(At(48, 32).Near({0.5f, 0.5f, 0.5f, 1})) << "past the end point" << At(48, 32);
    line->SetEnabled(false);
    Draw();
    EXPECT_TRUE(At(20, 32).Near({0.5f, 0.5f, 0.5f, 1})) << "a disabled line is not drawn";
}

TEST_F(RendererTest, TheLaserMaterialLightsUpItsBeamWithItsTwoTextures) {
    auto laser = std::make_shared<Material>();
    laser->shader = "laser";
    laser->blend = BlendMode::Additive;
    laser->color = {1, 0.3f, 0.1f, 1};
    laser->SetTexture("_MainTex", Texture::Generate("beam"));
    laser->SetTexture("_Noise", Texture::Generate("noise"));
    laser->SetTextureScale("_MainTex", {3, 1});
    SceneObject& o = w.Create("Beam");
    auto* line = o.AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-3, 0, 0});
    line->SetPosition(1, {3, 0, 0});
    line->startWidth = line->endWidth = 0.6f;
    line->SetSharedMaterial(laser);
    Draw();
    Pixel core = At(32, 32);
    // Adding can only brighten, so the sky's 127 is the floor and the beam has to bring more than
    // 43 of red. Blue stays below red because the material's colour has 0.1 of it against 1.
    EXPECT_GT(core.r, 170) << "added onto the grey sky: " << core;
    EXPECT_LT(core.b, core.r);
    EXPECT_TRUE(At(32, 50).Near({0.5f, 0.5f, 0.5f, 1})) << "above the beam";
}

TEST_F(RendererTest, ABlobShadowDarkensTheGroundUnderItsObjectOnly) {
    camera->GetTransform().SetPosition({0, 6, 0});
    camera->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
    SceneObject& ground = w.Create("Ground");
    ground.AddComponent<MeshFilter>()->primitive = "plane";
    ground.AddComponent<MeshRenderer>()->SetSharedMaterial(Flat(Color::White()));
    SceneObject& figure = w.Create("Figure");
    figure.GetTransform().SetPosition({0, 1, 0});
    figure.AddComponent<BlobShadow>()->radius = 1;
    Draw();
    // The figure has no mesh, so only its shadow can darken the white ground. From 6 units up one
    // unit is about 9 pixels: the shadow's radius of 1 ends near column 23, while column 4 is 3
    // units from the centre.
    EXPECT_LT(At(32, 32).r, 200) << At(32, 32);
    EXPECT_TRUE(At(4, 32).Near(Color::White())) << At(4, 32);
}

TEST_F(RendererTest, PlayingParticlesAreDrawnAtTheEmitter) {
    SceneObject& o = w.Create("Sparks");
    auto* ps = o.AddComponent<ParticleSystem>();
    // Without speed the particles stay on the emitter, at the centre of the picture. Nothing steps
    // the world between Play and Draw, so the burst has to be there without any time passing.
    ps->startSpeed = 0;
    ps->startSize = ps->endSize = 1.5f;
    ps->startColor = ps->endColor = kGreen;
    ps->burstCount = 5;
    ps->additive = false;
    ps->Play();
    Draw();
    EXPECT_GT(At(32, 32).g, 200) << At(32, 32);
    EXPECT_LT(At(32, 32).r, 160) << At(32, 32);
}

TEST_F(RendererTest, SameMeshAndMaterialAreDrawnTogether) {
    auto red = Flat(kRed), green = Flat(kGreen);
    // Red fills the rows y = 0 and 1, green the rows y = -2 and -1, with x from -2 to 2. At this
    // depth the view reaches 4.9 units to each side, so no box is culled and all twenty count as
    // instances.
    for (int i = 0; i < 10; ++i)
        Box("R" + std::to_string(i), {float(i % 5) - 2, float(i / 5), 4}, red);
    for (int i = 0; i < 10; ++i)
        Box("G" + std::to_string(i), {float(i % 5) - 2, float(i / 5) - 2, 4}, green);
    Draw();
    // The sky, then one instanced draw per material.
    EXPECT_EQ(renderer.LastFrame().drawCalls, 3);
    EXPECT_EQ(renderer.LastFrame().instances, 20);
}

// Instances of a small mesh are drawn from copies of it laid out in one buffer, those of a big
// one by instancing; either way each instance stands where its own object is, past the most
// that one draw takes.
TEST_F(RendererTest, EveryInstanceOfASmallOrABigMeshStandsWhereItsObjectIs) {
    auto big = std::make_shared<Mesh>(*Primitives::Box());
    // A box of more vertices than copies may take: the extra ones stack on a corner.
    big->vertices.resize(GpuMeshes::kCopiesVertices, big->vertices.front());
    // The vertices were edited directly, so the mesh has to be told. No triangle uses the added
    // ones, which leaves the shape an ordinary box.
    big->MarkChanged();
    auto red = Flat(kRed);
    constexpr int kSide = 16;
    // The two kinds are mixed over the grid: 86 boxes get the big mesh and 170 keep the small one.
    // The outermost sides lie at 2.79 units, just within the view's 2.84, so every box is drawn
    // and counted.
    for (int i = 0; i < kSide * kSide; ++i) {
        SceneObject& o = Box("B" + std::to_string(i), {0, 0, 0}, red);
        o.GetTransform().SetPosition({(i % kSide - 7.5f) * 0.36f, (i / kSide - 7.5f) * 0.36f, 0});
        o.GetTransform().SetLocalScale({0.18f, 0.18f, 0.18f});
        if (i % 3 == 0) o.GetComponent<MeshFilter>()->mesh = big;
    }
    Draw(128);
    EXPECT_LT(renderer.LastFrame().drawCalls, 12);
    EXPECT_EQ(renderer.LastFrame().instances, kSide * kSide);
    // A box is 4 pixels wide, 8 pixels from the next.
    for (int i = 0; i < kSide * kSide; ++i) {
        // The step of 7.98 is the spacing of 0.36 units times 22.17 pixels per unit, 5 units ahead
        // in a 128-pixel picture.
        int x = int(std::lround(64 + (i % kSide - 7.5f) * 7.98f));
        int y = int(std::lround(64 + (i / kSide - 7.5f) * 7.98f));
        ASSERT_TRUE(At(x, y).Near(kRed)) << "box " << i << ": " << At(x, y);
        // Halfway to the next box towards the middle, where no side of a box shows.
        int between = x + (i % kSide < kSide / 2 ? 4 : -4);
        // Stepping towards the middle also keeps the sample in the picture: the last column stands
        // at x = 124, and 4 further out would be 128, one past the edge.
        ASSERT_TRUE(At(between, y).Near({0.5f, 0.5f, 0.5f, 1})) << "beside box " << i;
    }
}

TEST_F(RendererTest, MeshesWhollyOutOfViewAreLeftOutAndOnesPartlyInViewDrawn) {
    Box("Behind", {0, 0, -8}, Flat(kGreen));
    Box("FarLeft", {-40, 0, 0}, Flat(kGreen));
    Box("BeyondTheFarPlane", {0, 0, 600}, Flat(kGreen));
    // Five units ahead the view's left side is at x = -2.89: this box straddles it.
    Box("AtTheLeftEdge", {-2.9f, 0, 0}, Flat(kRed));
    Draw();
    EXPECT_EQ(renderer.LastFrame().culled, 3);
    EXPECT_EQ(renderer.LastFrame().instances, 1);
    // The box's centre is outside the view, so a test of the centre alone would drop it. Its front
    // face spans x = -3.4 to -2.4 where the view begins at -2.6, which leaves about two columns of
    // red at the left border.
    EXPECT_TRUE(At(1, 32).Near(kRed)) << At(1, 32);
}

TEST_F(RendererTest, AnOutlineComesFromTheNearestHighlightUpTheParents) {
    SceneObject& agent = w.Create("Agent");
    auto* highlight = agent.AddComponent<Highlight>();
    highlight->outlineColor = kGreen;
    highlight->outlineWidth = 0.25f;
    highlight->SetOn(true);
    SceneObject& body = Box("Body", {0, 0, 0}, Flat(kRed));
    // The highlight is on the parent and the mesh on the child, so the outline appears only if the
    // renderer looks up the parents from the mesh.
    body.GetTransform().SetParent(&agent.GetTransform());
    Draw();
    EXPECT_TRUE(At(40, 32).Near(kGreen)) << At(40, 32);
    // A highlight of its own that is off hides the one above it.
    body.AddComponent<Highlight>();
    Draw();
    EXPECT_TRUE(At(40, 32).Near({0.5f, 0.5f, 0.5f, 1})) << At(40, 32);
}

// What a renderer shows is read again each frame: a mesh swapped or emptied, a filter added
// later, a renderer destroyed.
TEST_F(RendererTest, EachFrameDrawsTheMeshesAsTheyAreNow) {
    const int boxTriangles = int(Primitives::Box()->triangles.size() / 3);
    SceneObject& a = Box("A", {-1, 0, 0}, Flat(kRed));
    Draw();
    EXPECT_EQ(renderer.LastFrame().triangles, boxTriangles);

    auto own = std::make_shared<Mesh>(*Primitives::Box());
    own->MarkChanged();
    a.GetComponent<MeshFilter>()->mesh = own;
    Draw();
    EXPECT_EQ(renderer.LastFrame().triangles, boxTriangles);
    own->Clear();
    Draw();
    EXPECT_EQ(renderer.LastFrame().instances, 0);

    SceneObject& late = w.Create("Late");
    late.GetTransform().SetPosition({1, 0, 0});
    late.AddComponent<MeshRenderer>()->SetSharedMaterial(Flat(kGreen));
    Draw();
    EXPECT_EQ(renderer.LastFrame().instances, 0);
    late.AddComponent<MeshFilter>()->primitive = "box";
    Draw();
    EXPECT_EQ(renderer.LastFrame().instances, 1);
    EXPECT_TRUE(At(40, 32).Near(kGreen)) << At(40, 32);

    w.world.DestroyImmediate(late);
    Draw();
    EXPECT_EQ(renderer.LastFrame().instances, 0);
}

// The renderer keeps what it shows between frames: each change of activity, of a renderer's
// enabled flag or of its materials shows in the next frame.
TEST_F(RendererTest, EachFrameShowsTheObjectsAndMaterialsAsTheyAreNow) {
    SceneObject& parent = w.Create("Parent");
    SceneObject& a = Box("A", {-1, 0, 0}, Flat(kRed));
    a.GetTransform().SetParent(&parent.GetTransform());
    MeshRenderer* r = a.GetComponent<MeshRenderer>();
    auto drawnAs = [&](int instances, const Color& colour) {
        Draw();
        EXPECT_EQ(renderer.LastFrame().instances, instances);
        if (instances > 0) {
            EXPECT_TRUE(At(20, 32).Near(colour)) << At(20, 32);
        }
    };
    drawnAs(1, kRed);
    parent.SetActive(false);
    drawnAs(0, kRed);
    parent.SetActive(true);
    drawnAs(1, kRed);
    r->SetEnabled(false);
    drawnAs(0, kRed);
    r->SetEnabled(true);
    drawnAs(1, kRed);
    r->SetSharedMaterial(Flat(kGreen));
    drawnAs(1, kGreen);
    r->GetMaterial()->color = kBlue;
    drawnAs(1, kBlue);
    r->SetSharedMaterials({Flat(kRed), Flat(kGreen, BlendMode::Alpha)});
    drawnAs(2, kGreen);
    r->SetSharedMaterials({});
    drawnAs(0, kRed);
}

// A figure's parts are drawn from its animator's skeleton, where their transforms put them, and
// from their transforms again once the animator is gone.
TEST_F(RendererTest, AFiguresPartsAreDrawnWhereTheirTransformsPutThem) {
    SceneObject& figure = w.Create("Figure");
    SceneObject& part = Box("Part", {}, Flat(kRed));
    part.GetTransform().SetParent(&figure.GetTransform(), false);
    auto* animator = figure.AddComponent<Animator>();
    ASSERT_NE(animator->Bones(), nullptr);
    EXPECT_EQ(part.GetTransform().KeptBy(), animator->Bones());
    auto drawnAt = [&](int x, const std::string& when) {
        Draw();
        EXPECT_TRUE(At(x, 32).Near(kRed)) << when << ": " << At(x, 32);
        EXPECT_FALSE(At(64 - x, 32).Near(kRed)) << when << ": " << At(64 - x, 32);
    };
    figure.GetTransform().SetPosition({-1, 0, 0});
    drawnAt(20, "the figure moved left");
    part.GetTransform().SetLocalPosition({2, 0, 0});
    drawnAt(44, "its part moved right");
    w.world.Destroy(*animator);
    w.Step();
    figure.GetTransform().SetPosition({-3, 0, 0});
    drawnAt(20, "without its animator");
}

// A sphere drawn with the shared mesh, which has coarser versions, or with a copy of it that
// has none; the pictures of both and the triangles drawn.
class RendererDetailTest : public RendererTest {
protected:
    static constexpr int kSize = 256;
    MeshFilter* Sphere(const Vec3& at) {
        SceneObject& o = Box("Sphere", at, Flat(kRed));
        MeshFilter* filter = o.GetComponent<MeshFilter>();
        // Replaces the box set by the helper before anything is drawn.
        filter->primitive = "sphere";
        return filter;
    }
    // Copies the picture so that it outlives the next Draw. Rows follow each other from the
    // bottom, so pixel (x, y) is at y * kSize + x, which the comparison relies on.
    std::vector<Pixel> Picture() {
        std::vector<Pixel> out;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) out.push_back(At(x, y));
        return out;
    }
    std::shared_ptr<Mesh> WithoutDetails() {
        auto copy = std::make_shared<Mesh>(*Primitives::Shared("sphere", Color::White()));
        // The coarser versions count only for the mesh version they were made for; marking the
        // copy as changed sets them aside.
        copy->MarkChanged();
        return copy;
    }
    const int fullTriangles = int(Primitives::Sphere()->triangles.size() / 3);
};

TEST_F(RendererDetailTest, AFarSphereIsDrawnCoarserAndLooksTheSame) {
    MeshFilter* sphere = Sphere({0.3f, 0.2f, 20});
    Draw(kSize);
    std::vector<Pixel> coarse = Picture();
    int coarseTriangles = renderer.LastFrame().triangles;
    sphere->mesh = WithoutDetails();
    Draw(kSize);
    std::vector<Pixel> full = Picture();
    EXPECT_EQ(renderer.LastFrame().triangles, fullTriangles) << "a changed mesh is drawn in full";
    EXPECT_LT(coarseTriangles * 4, fullTriangles);
    // The coarse sphere strays less than a pixel: the pictures differ only along the outline.
    auto red = [](const std::vector<Pixel>& picture, int x, int y) {
        // The tolerance is wide because the question is only sphere or sky: grey is about 128 away
        // from red in every channel.
        return picture[std::size_t(y * kSize + x)].Near(kRed, 40);
    };
    int covered = 0, differing = 0, inside = 0;
    // The border is left out so that all eight neighbours of a pixel exist.
    for (int y = 1; y + 1 < kSize; ++y)
        for (int x = 1; x + 1 < kSize; ++x) {
            covered += red(full, x, y);
            if (red(full, x, y) == red(coarse, x, y)) continue;
            ++differing;
            // A differing pixel is on the outline if one of its neighbours in the full picture is
            // of the other kind. One without such a neighbour would be a hole in the sphere or a
            // stray spot in the sky, and none is allowed.
            bool onOutline = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    onOutline = onOutline || red(full, x + dx, y + dy) != red(full, x, y);
            inside += !onOutline;
        }
    // At 25 units the sphere's radius is about 4.4 pixels, some 60 pixels in all. The lower bound
    // keeps the comparison from passing on an empty picture.
    EXPECT_GT(covered, 40);
    EXPECT_LT(differing, covered / 4) << "of " << covered << " pixels";
    EXPECT_EQ(inside, 0);
}

TEST_F(RendererDetailTest, ANearSphereIsDrawnInFull) {
    // Two units ahead one unit is about 111 pixels, against 9 for the far sphere, so the same
    // error in the surface would show twelve times as large.
    Sphere({0, 0, -3});
    Draw(kSize);
    EXPECT_EQ(renderer.LastFrame().triangles, fullTriangles);
}
