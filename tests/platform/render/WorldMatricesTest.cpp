// A frame's world matrices are the transforms' own, made once per frame.
#include <gtest/gtest.h>

#include "platform/render/WorldMatrices.h"
#include "support/TestWorld.h"

using namespace platform;

TEST(WorldMatrices, AreTheTransformsOwnAndFollowAMoveFromTheNextFrame) {
    TestWorld w;
    SceneObject& root = w.Create("Root");
    SceneObject& arm = w.Create("Arm", &root);
    SceneObject& hand = w.Create("Hand", &arm);
    root.GetTransform().SetLocalPosition({1, 2, 3});
    root.GetTransform().SetLocalRotation(Quat::Euler(10, 40, 0));
    arm.GetTransform().SetLocalScale({0.5f, 2, 1});
    arm.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 75));
    // The hand's offset passes through the arm's uneven scale and then both rotations, so a parent
    // that is skipped or applied in the wrong order changes the result.
    hand.GetTransform().SetLocalPosition({0, 0.7f, 0.1f});

    WorldMatrices matrices;
    matrices.NewFrame();
    EXPECT_EQ(matrices.Of(hand.GetTransform()), hand.GetTransform().LocalToWorld());
    EXPECT_EQ(matrices.Of(arm.GetTransform()), arm.GetTransform().LocalToWorld());

    // Only the root moves, yet the hand two levels below must follow. Matrices are kept for a
    // frame, so NewFrame has to come between the move and the question.
    root.GetTransform().SetLocalPosition({-4, 0, 8});
    matrices.NewFrame();
    EXPECT_EQ(matrices.Of(hand.GetTransform()), hand.GetTransform().LocalToWorld());
}
