/*
 * Checks two ways of keeping one object of a kind. SingletonMono, seen through LevelManager,
 * searches for an active instance and stores it until it is destroyed; GlobalData lets the first
 * object of a name live and destroys later ones at once. Objects are watched through Ref, which
 * turns false when its target is gone.
 */
#include <gtest/gtest.h>

#include "flow/GlobalData.h"
#include "flow/LevelManager.h"
#include "support/TestWorld.h"

using namespace platform;

TEST(SingletonMono, KeepsTheFirstFoundUntilItIsDestroyedThenSearchesAgain) {
    TestWorld w;
    auto* first = w.Create("first").AddComponent<LevelManager>();
    auto* second = w.Create("second").AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::Instance(), first);
    // Being active matters only to the search: the stored instance stays although it is now
    // inactive. Its destruction is what triggers the next search.
    first->Owner().SetActive(false);
    EXPECT_EQ(LevelManager::Instance(), first) << "a stored instance is kept while it lives";
    w.world.DestroyImmediate(first->Owner());
    EXPECT_EQ(LevelManager::Instance(), second);
}

TEST(SingletonMono, IsNoneWhenNoActiveObjectHasTheClass) {
    TestWorld w;
    auto& hidden = w.Create("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<LevelManager>();
    EXPECT_EQ(LevelManager::Instance(), nullptr);
}

TEST(GlobalData, ALaterObjectOfATakenNameIsDestroyedAtOnceEvenAfterTheFirstIsGone) {
    TestWorld w;
    auto& first = w.Create("Music");
    first.AddComponent<GlobalData>();
    Ref<SceneObject> firstRef(&first);
    auto& second = w.Create("Music");
    Ref<SceneObject> secondRef(&second);
    // The object is destroyed inside this call, so second refers to nothing afterwards and only
    // secondRef may be asked.
    second.AddComponent<GlobalData>();
    EXPECT_FALSE(secondRef) << "destroyed immediately, not at the end of the frame";
    EXPECT_TRUE(firstRef);
    // The name stays taken after its first owner is gone, so the third object is destroyed as
    // well.
    w.world.DestroyImmediate(first);
    auto& third = w.Create("Music");
    Ref<SceneObject> thirdRef(&third);
    third.AddComponent<GlobalData>();
    EXPECT_FALSE(thirdRef);
    auto& other = w.Create("Other");
    other.AddComponent<GlobalData>();
    EXPECT_EQ(GlobalData::Cache().count("Other"), 1u);
    // A root object with the guard survives the unloading of the scene.
    w.world.UnloadScene();
    EXPECT_TRUE(Ref<SceneObject>(&other));
}
