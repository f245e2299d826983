// A transform's kept local-to-world matrix follows every change of its own placement, of a
// parent's and of its parents themselves, whatever was read in between.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/TestWorld.h"

using namespace platform;

namespace {
// The matrix made afresh from the chain of parents.
Mat4 Fresh(const Transform& t) {
    Mat4 local = Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    // The parent goes on the left, so for the hand this recursion gives root * arm * hand and ends
    // at the transform without a parent. Nothing kept is read, which makes the result independent
    // of what it is compared with.
    return t.Parent() ? Fresh(*t.Parent()) * local : local;
}

// Root > Arm > Hand is the chain under test, and Other is a separate root to move the arm to.
// Turns on two levels and the arm's uneven scale make a wrong order of multiplication show in the
// hand's matrix.
struct Chain {
    TestWorld w;
    SceneObject& root = w.Create("Root");
    SceneObject& arm = w.Create("Arm", &root);
    SceneObject& hand = w.Create("Hand", &arm);
    SceneObject& other = w.Create("Other");
    Chain() {
        root.GetTransform().SetLocalPosition({1, 2, 3});
        root.GetTransform().SetLocalRotation(Quat::Euler(10, 40, 0));
        arm.GetTransform().SetLocalScale({0.5f, 2, 1});
        arm.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 75));
        hand.GetTransform().SetLocalPosition({0, 0.7f, 0.1f});
        other.GetTransform().SetLocalPosition({-3, 0, 5});
    }
};

struct Change {
    std::string name;
    std::function<void(Chain&)> apply;
};
}  // namespace

TEST(TransformMatrix, EveryChangeUpTheChainReachesTheKeptMatrix) {
    const Change changes[] = {
        {"the root moves",
         [](Chain& c) {
             c.root.GetTransform().SetLocalPosition({-4, 0, 8});
         }},
        {"the middle turns",
         [](Chain& c) { c.arm.GetTransform().SetLocalRotation(Quat::Euler(30, 0, 5)); }},
        {"the middle grows",
         [](Chain& c) {
             c.arm.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"the hand's world position is set",
         [](Chain& c) {
             c.hand.GetTransform().SetPosition({0, 9, 0});
         }},
        {"the middle goes under another root keeping its world pose",
         [](Chain& c) { c.arm.GetTransform().SetParent(&c.other.GetTransform()); }},
        {"the middle goes under another root keeping its local values",
         [](Chain& c) { c.arm.GetTransform().SetParent(&c.other.GetTransform(), false); }},
        {"the middle becomes a root", [](Chain& c) { c.arm.GetTransform().SetParent(nullptr); }},
        {"the root moves twice with only the hand read between",
         [](Chain& c) {
             // Only the hand is read between the two moves, which brings its matrix up to date
             // again. The turn that follows must make it stale a second time, although nobody
             // asked the root or the arm directly.
             c.root.GetTransform().SetLocalPosition({5, 5, 5});
             (void)c.hand.GetTransform().LocalToWorld();
             c.root.GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0));
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Chain c;
        // Read first, so that the matrices are kept before the change.
        for (SceneObject* o : {&c.root, &c.arm, &c.hand, &c.other})
            ASSERT_EQ(o->GetTransform().LocalToWorld(), Fresh(o->GetTransform()));
        change.apply(c);
        // The hand is read first, before its parents, so it cannot profit from their matrices
        // having just been refreshed by this loop.
        for (SceneObject* o : {&c.hand, &c.arm, &c.root, &c.other})
            EXPECT_EQ(o->GetTransform().LocalToWorld(), Fresh(o->GetTransform())) << o->Name();
    }
}

TEST(TransformMatrix, AnUnchangedChainKeepsItsMatrixWhileOtherObjectsMove) {
    Chain c;
    const Mat4* kept = &c.hand.GetTransform().LocalToWorld();
    // A copy is needed beside the pointer: the kept matrix could be rewritten in place, and
    // comparing it with itself would prove nothing.
    const Mat4 before = *kept;
    c.other.GetTransform().SetLocalPosition({7, 7, 7});
    // The same address shows that LocalToWorld hands out the same storage, and the next check that
    // its contents did not change.
    EXPECT_EQ(&c.hand.GetTransform().LocalToWorld(), kept);
    EXPECT_EQ(*kept, before);
}
