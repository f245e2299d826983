/*
 * Checks the ribbon that a trail draws behind a flying bullet by comparing its recorded sections
 * with the mesh made from them. Each test calls Make once, since bullet and trail are null until
 * then, and moves the bullet with Fly, which steps the world after every move. The sections run
 * from the far end at the front of the list to the head at the back, and section k owns vertices
 * 2k and 2k + 1. What the trail keeps depends on distance flown and not on time, so the tests
 * count in units travelled: 20 frames at the default 0.05 make 1 unit.
 */
#include <gtest/gtest.h>

#include "fx/TrajectoryTrail.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
// A bullet flying along +Z with its markers 0.2 apart across it.
struct Trails : ::testing::Test {
    TestWorld w;
    SceneObject* bullet = nullptr;
    TrajectoryTrail* trail = nullptr;
    // Created through w, which therefore has to stay declared above it.
    SceneObject* camera = &w.Create("Main Camera");

    Trails() {
        // The trail records nothing without a main camera, so every test starts with one.
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
    }
    // The bullet stays inactive while it is put together, so the trail wakes with its markers,
    // colours and sizes already set. Without colours the ribbon fades from white to clear.
    void Make(std::vector<Color> colors = {}, std::vector<float> sizes = {}) {
        bullet = &w.Create("Bullet");
        bullet->SetActive(false);
        // The markers are children so that they travel with the bullet; the order of creation
        // makes this one child 0 and endPoint0.
        w.Create("L", bullet).GetTransform().SetLocalPosition({-0.1f, 0, 0});
        w.Create("R", bullet).GetTransform().SetLocalPosition({0.1f, 0, 0});
        trail = bullet->AddComponent<TrajectoryTrail>();
        trail->endPoint0 = &bullet->GetTransform().GetChild(0).Owner();
        trail->endPoint1 = &bullet->GetTransform().GetChild(1).Owner();
        trail->colors = std::move(colors);
        trail->sizes = std::move(sizes);
        bullet->SetActive(true);
    }
    // The world steps once per move, so the trail sees every position in between and not one long
    // jump.
    void Fly(int frames, float perFrame = 0.05f) {
        for (int i = 0; i < frames; ++i) {
            bullet->GetTransform().SetPosition(bullet->GetTransform().Position() +
                                               Vec3{0, 0, perFrame});
            w.Step();
        }
    }
    const Mesh& M() { return *trail->TrailMesh(); }
    float Z() { return bullet->GetTransform().Position().z; }
};
}  // namespace

TEST_F(Trails, SteadyFlightKeepsAboutTenSectionsFadingToTheFarEnd) {
    Make();
    Fly(100);
    const auto& points = trail->Points();
    EXPECT_GE(points.size(), 9u);
    EXPECT_LE(points.size(), 11u);
    // After 5 units of flight the oldest section is still no more than 1 unit behind, so older
    // ones must have been dropped.
    float behind = Z() - points.front().position0.z;
    EXPECT_GT(behind, 0.85f);
    EXPECT_LE(behind, 1.0f);
    ASSERT_EQ(M().vertices.size(), 2 * points.size());
    // Alpha falls from 1 at the head to 0 at 1 unit behind, so a section more than 0.85 behind has
    // less than 0.15.
    EXPECT_LT(M().colors.front().a, 0.15f);
    EXPECT_GT(M().colors.back().a, 0.85f);
    EXPECT_EQ(M().colors.back().r, M().colors.back().a);  // white fading to clear black
}

TEST_F(Trails, MeshIsTheStripOfQuadsInWorldSpace) {
    Make({}, {1});
    Fly(8);  // 0.4 travelled: sections at z 0.15, 0.3 and the head following the bullet
    const auto& points = trail->Points();
    const std::size_t n = points.size();
    // The twelve indices compared below are two quads, which need three sections.
    ASSERT_GE(n, 3u);
    ASSERT_EQ(M().triangles.size(), 6 * (n - 1));
    EXPECT_EQ(std::vector<std::uint32_t>(M().triangles.begin(), M().triangles.begin() + 12),
              (std::vector<std::uint32_t>{0, 1, 2, 3, 2, 1, 2, 3, 4, 5, 4, 3}));
    // Size 1 widens each section by half its length beyond each marker.
    EXPECT_NEAR(M().vertices[0].x, -0.2f, 1e-5f);
    EXPECT_NEAR(M().vertices[1].x, 0.2f, 1e-5f);
    EXPECT_NEAR(M().vertices[0].z, points[0].position0.z, 1e-6f);
    // The coordinate along the ribbon is k / n and so stays short of 1: with three sections the
    // head has 2/3.
    EXPECT_FLOAT_EQ(M().uv[2 * (n - 1)].x, static_cast<float>(n - 1) / static_cast<float>(n));
    EXPECT_FLOAT_EQ(M().uv[1].y, 1);
    EXPECT_NEAR(M().vertices[2 * (n - 1)].z, Z(), 1e-5f) << "the head follows the bullet";
}

TEST_F(Trails, StandingStillChangesNothingAndTheHeadFollowsTheMarkers) {
    Make();
    Fly(20);
    // A copy, so that the later comparison is with the old state and not of the list with itself.
    auto before = trail->Points();
    std::vector<Vec3> mesh = M().vertices;
    w.Step(30);
    EXPECT_EQ(trail->Points().size(), before.size());
    EXPECT_EQ(M().vertices, mesh);
    bullet->GetTransform().GetChild(1).SetLocalPosition({0.3f, 0, 0});  // markers open up
    w.Step();
    EXPECT_EQ(trail->Points().size(), before.size());
    // The head is moved to the markers without a new section being added, as the count above
    // shows.
    EXPECT_NEAR(trail->Points().back().position1.x, 0.3f, 1e-6f);
}

TEST_F(Trails, SlowMovementRecordsOnceTheTotalPassesTheMinimumDistance) {
    Make();
    // The distance has to add up over frames: checked frame by frame, steps of 0.03 would never
    // reach the minimum.
    Fly(4, 0.03f);  // 0.12 in all, each frame below 0.1
    EXPECT_EQ(trail->Points().size(), 1u);
    Fly(4, 0.03f);
    EXPECT_EQ(trail->Points().size(), 2u);
}

TEST_F(Trails, WithoutEmissionTheRibbonShortensFromItsFarEndOnlyAsTheObjectMovesOn) {
    Make();
    Fly(40);
    trail->SetEmit(false);
    std::size_t kept = trail->Points().size();
    // Ten frames at rest remove nothing, which shows that sections do not expire with time.
    w.Step(10);
    EXPECT_EQ(trail->Points().size(), kept);
    Fly(4);
    EXPECT_LT(trail->Points().size(), kept);
    EXPECT_GT(trail->Points().size(), 1u);
}

TEST_F(Trails, OneSectionKeepsTheLastRibbonAndNoneClearsIt) {
    Make();
    Fly(40);
    trail->SetEmit(false);
    while (trail->Points().size() > 1) Fly(1);
    EXPECT_FALSE(M().vertices.empty()) << "one point: the mesh keeps what it had";
    // These 1.25 units exceed the ribbon's length of 1, so even the last section falls out of
    // range.
    Fly(25);
    EXPECT_TRUE(trail->Points().empty());
    EXPECT_TRUE(M().vertices.empty());
}

TEST_F(Trails, SingleEntryGradientsApplyAlongTheWholeRibbon) {
    Make({Color{1, 0, 0, 0.5f}}, {0.5f});
    Fly(30);
    for (const Color& c : M().colors) EXPECT_EQ(c, (Color{1, 0, 0, 0.5f}));
    // The markers are 0.2 apart and size 0.5 adds half of that: 0.2 x 1.5 = 0.3.
    EXPECT_NEAR(M().vertices[1].x - M().vertices[0].x, 0.3f, 1e-5f);
}

TEST_F(Trails, GradientsBlendNeighbouringEntriesByDistanceBehind) {
    Make({Color::White(), Color{0, 0, 1, 1}, Color::Clear()}, {0, 2});
    Fly(100);
    const auto& points = trail->Points();
    for (std::size_t k = 0; k < points.size(); ++k) {
        // The ribbon is 1 unit long, so r runs from 0 at the head to 1 at the far end and the
        // middle colour sits at 0.5. At r = 0.25, halfway from white to blue, red is 0.5 and blue
        // 1; at r = 0.75 blue has faded to 0.5.
        float r = (Z() - points[k].position0.z) / 1.0f;
        const Color& c = M().colors[2 * k];
        if (r <= 0.5f) {
            EXPECT_NEAR(c.r, 1 - 2 * r, 1e-4f) << k;
            EXPECT_NEAR(c.b, 1, 1e-4f) << k;
        } else {
            EXPECT_NEAR(c.b, 2 - 2 * r, 1e-4f) << k;
            EXPECT_NEAR(c.r, 0, 1e-4f) << k;
        }
        float width = M().vertices[2 * k + 1].x - M().vertices[2 * k].x;
        // Sizes 0 and 2 blend to 2r, so halfway along the section is twice the marker distance,
        // 0.4.
        EXPECT_NEAR(width, 0.2f * (1 + 2 * r), 1e-4f) << k;
    }
}

TEST_F(Trails, WithoutAMainCameraNothingIsRecorded) {
    // Removed before Make, so the trail never sees a camera; its mesh still exists but stays
    // empty.
    w.world.DestroyImmediate(*camera);
    Make();
    Fly(20);
    EXPECT_TRUE(trail->Points().empty());
    EXPECT_TRUE(M().vertices.empty());
}

TEST_F(Trails, DisablingDestroysTheRibbonAndEnablingStartsAfresh) {
    Make();
    Fly(20);
    SceneObject* first = trail->TrailObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Trail");
    // The ribbon has no parent, so its world-space vertices are not moved along with the bullet.
    EXPECT_EQ(first->GetTransform().Parent(), nullptr);
    EXPECT_EQ(M().name, "BulletTrailMesh");
    // The Ref turns false once the object is destroyed, which the plain pointer could not show.
    Ref<SceneObject> old = first;
    bullet->SetActive(false);
    w.Step();
    EXPECT_FALSE(old);
    bullet->SetActive(true);
    EXPECT_TRUE(trail->Points().empty());
    EXPECT_NE(trail->TrailObject(), nullptr);
}

TEST_F(Trails, AutoDestructRemovesTrailAndCarrierOnceTheRibbonIsGone) {
    Make();
    trail->autoDestruct = true;
    Fly(20);
    trail->SetEmit(false);
    Ref<SceneObject> carrier = bullet;
    Ref<SceneObject> ribbon = trail->TrailObject();
    // Fly uses the bare bullet pointer, so the loop must stop as soon as the carrier is gone. The
    // limit of 40 frames is 2 units, twice the ribbon's length.
    for (int i = 0; i < 40 && carrier; ++i) Fly(1);
    EXPECT_FALSE(carrier);
    EXPECT_FALSE(ribbon);
}
