// A skeleton's matrices are the transforms' own, bit for bit, after any change of a node or of
// the parents above its root, before its first reading or after; a change of its shape stops it
// for good, and it never reads a transform it no longer keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Skeleton.h"
#include "support/TestWorld.h"

using namespace platform;

namespace {
// The tree is Above > Figure > Hips, with Shape and Leg under Hips and Foot under Leg; Elsewhere
// is a second root. Member order matters: w comes first because the references are made from it,
// and skeleton comes last so that it is destroyed while the transforms it keeps still exist.
struct Figure {
    TestWorld w;
    SceneObject& above = w.Create("Above");
    SceneObject& root = w.Create("Figure", &above);
    SceneObject& hips = w.Create("Hips", &root);
    SceneObject& shape = w.Create("Shape", &hips);
    SceneObject& leg = w.Create("Leg", &hips);
    SceneObject& foot = w.Create("Foot", &leg);
    SceneObject& elsewhere = w.Create("Elsewhere");
    // Above and Elsewhere are left out because the skeleton starts at Figure: each object listed
    // here must report the skeleton as its keeper.
    std::vector<SceneObject*> parts{&root, &hips, &shape, &leg, &foot};
    std::unique_ptr<Skeleton> skeleton;

    Figure() {
        above.GetTransform().SetLocalPosition({0, 0, 3});
        root.GetTransform().SetLocalRotation(Quat::Euler(0, 30, 0));
        hips.GetTransform().SetLocalPosition({0, 1, 0});
        shape.GetTransform().SetLocalScale({0.3f, 0.2f, 0.3f});
        leg.GetTransform().SetLocalRotation(Quat::Euler(20, 0, 5));
        foot.GetTransform().SetLocalPosition({0, -0.5f, 0.1f});
        elsewhere.GetTransform().SetLocalPosition({5, 0, 0});
        skeleton = std::make_unique<Skeleton>(root.GetTransform());
    }
    // Each part's world matrix in the skeleton, against its transform's.
    void ExpectTheTransformsOwn(const std::string& after) {
        // Refresh comes before any World call, since it brings the skeleton's matrices up to date.
        // A failed ASSERT leaves only this helper, so the calling test goes on to its next step.
        ASSERT_TRUE(skeleton->Refresh()) << after;
        for (SceneObject* part : parts) {
            const Transform& t = part->GetTransform();
            // The keeper is checked before NodeInSkeleton is used, because that number is an index
            // into this skeleton and would mean nothing in another.
            ASSERT_EQ(t.KeptBy(), skeleton.get()) << after;
            // Comparing bytes is stricter than comparing floats: a last-place rounding difference
            // fails, and so does 0 against -0. The skeleton therefore has to reach the same result
            // as the transform, not just a close one.
            EXPECT_EQ(std::memcmp(skeleton->World(t.NodeInSkeleton()).m, t.LocalToWorld().m,
                                  sizeof(Mat4::m)),
                      0)
                << part->Name() << " after " << after;
        }
    }
};

struct Change {
    std::string name;
    std::function<void(Figure&)> apply;
};
}  // namespace

TEST(Skeleton, KeepsEveryPartsMatrixAsItsTransformMakesIt) {
    const Change changes[] = {
        {"nothing", [](Figure&) {}},
        {"a bone turning",
         [](Figure& f) { f.leg.GetTransform().SetLocalRotation(Quat::Euler(-40, 10, 0)); }},
        {"a bone moving and growing",
         [](Figure& f) {
             f.hips.GetTransform().SetLocalPosition({0.1f, 0.9f, 0});
             f.hips.GetTransform().SetLocalScale({1, 1.2f, 1});
         }},
        {"a leaf moving",
         [](Figure& f) {
             // This sets a world position, unlike the local setters in the other rows, so the
             // foot's local value depends on where the leg is at that moment.
             f.foot.GetTransform().SetPosition({1, 0, 2});
         }},
        {"the root moving",
         [](Figure& f) {
             f.root.GetTransform().SetLocalPosition({2, 0, 0});
         }},
        {"the parent above moving",
         [](Figure& f) { f.above.GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0)); }},
        {"the root taken elsewhere",
         [](Figure& f) { f.root.GetTransform().SetParent(&f.elsewhere.GetTransform(), false); }},
        {"the root made a root of the world",
         [](Figure& f) { f.root.GetTransform().SetParent(nullptr); }},
    };
    // Each change gets two fresh figures, one changed before its skeleton was ever refreshed and
    // one after, so no row inherits the state of another.
    for (const Change& change : changes) {
        // Not read yet, a skeleton takes nothing: its first reading takes everything.
        Figure unread;
        change.apply(unread);
        unread.ExpectTheTransformsOwn(change.name + " before the first reading");
        Figure f;
        f.ExpectTheTransformsOwn("taking");
        change.apply(f);
        f.ExpectTheTransformsOwn(change.name);
        // The second time, a row that sets fixed local values writes what is already there. The
        // leg's turn after it is a real change, which the skeleton must still notice.
        change.apply(f);
        f.leg.GetTransform().SetLocalRotation(Quat::Euler(5, 5, 5));
        f.ExpectTheTransformsOwn(change.name + " twice and a bone turning");
    }
}

TEST(Skeleton, StopsForGoodWhenItsShapeChanges) {
    const Change changes[] = {
        {"a part destroyed", [](Figure& f) { f.w.world.DestroyImmediate(f.leg); }},
        {"a part destroyed at the frame's end",
         [](Figure& f) {
             // Destroy leaves the foot in place until the frame ends, so the Step below is needed
             // before the skeleton can be expected to have stopped.
             f.w.world.Destroy(f.foot);
             f.w.Step();
         }},
        {"a part taken elsewhere",
         [](Figure& f) { f.leg.GetTransform().SetParent(&f.elsewhere.GetTransform()); }},
        {"a part moved under another part",
         [](Figure& f) { f.foot.GetTransform().SetParent(&f.shape.GetTransform()); }},
        {"its subtree taken by another skeleton",
         [](Figure& f) { Skeleton other(f.hips.GetTransform()); }},
        {"broken by its owner", [](Figure& f) { f.skeleton->Break(); }},
    };
    for (const Change& change : changes) {
        Figure f;
        // A refresh that succeeds first shows that the later refusal comes from the change and not
        // from a skeleton that never worked.
        ASSERT_TRUE(f.skeleton->Refresh());
        change.apply(f);
        EXPECT_FALSE(f.skeleton->Intact()) << change.name;
        EXPECT_FALSE(f.skeleton->Refresh()) << change.name;
        // Leg and Foot are not looked at, because the first row destroys them and their references
        // would dangle. The second skeleton in the table lives only inside its lambda, so Hips and
        // Shape have no keeper left by now either.
        for (SceneObject* part : {&f.root, &f.hips, &f.shape})
            EXPECT_EQ(part->GetTransform().KeptBy(), nullptr) << change.name;
        // The transforms go on alone.
        f.root.GetTransform().SetLocalPosition({1, 1, 1});
        // Hips is written after the skeleton is freed, so a transform that still pointed to it
        // would touch dead memory here.
        f.skeleton.reset();
        f.hips.GetTransform().SetLocalPosition({0, 2, 0});
        // The root's height 1 plus the hips' local 2 gives 3; Above adds no height, and the root's
        // turn about the vertical axis leaves y alone.
        EXPECT_FLOAT_EQ(f.hips.GetTransform().Position().y, 3) << change.name;
    }
}

TEST(Skeleton, GoneItLeavesItsTransformsToThemselves) {
    Figure f;
    f.skeleton.reset();
    for (SceneObject* part : f.parts) EXPECT_EQ(part->GetTransform().KeptBy(), nullptr);
    f.leg.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 90));
    f.w.world.DestroyImmediate(f.root);
    // Figure hangs below Above, so destroying it takes its subtree but no root: Above and
    // Elsewhere remain.
    EXPECT_EQ(f.w.world.Roots().size(), 2u);
}
