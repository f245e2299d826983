/*
 * Checks how popups are looked up by class and how their open and close hooks are called. SetUp
 * builds a manager whose list holds two counting popups and a victory popup, all hidden at first.
 * The tests ask the manager for a class or open and close the popups, then compare the hook counts
 * and the visible state.
 */
#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "support/ContentFixture.h"
#include "ui/PopupLoss.h"
#include "ui/PopupManager.h"
#include "ui/PopupVictory.h"

using namespace platform;

namespace {
// Counts the hooks a popup receives.
class CountingPopup : public PopupLoss {
public:
    int opened = 0, closed = 0;

protected:
    void OnOpen() override { ++opened; }
    void OnClose() override { ++closed; }
};
}  // namespace

class PopupManagerTest : public ::testing::Test, protected ContentFixture {
protected:
    void SetUp() override {
        // The content below names this type, so it must be registered before Build reads it.
        ComponentRegistry::Global().Add<CountingPopup>("CountingPopup");
        // The order of the list matters: A stands before B, so a lookup that fits both must give
        // A.
        SceneObject& root = Build(R"({ "name": "UI",
            "components": [ { "type": "PopupManager", "popups": [ { "ref": "A" }, { "ref": "B" }, { "ref": "C" } ] } ],
            "children": [ { "name": "A", "active": false, "components": [ { "type": "CountingPopup" } ] },
                          { "name": "B", "active": false, "components": [ { "type": "CountingPopup" } ] },
                          { "name": "C", "active": false, "components": [ { "type": "PopupVictory" } ] } ] })");
        manager = root.GetComponent<PopupManager>();
        a = root.GetTransform().Find("A")->Owner().GetComponent<CountingPopup>();
        b = root.GetTransform().Find("B")->Owner().GetComponent<CountingPopup>();
    }
    PopupManager* manager = nullptr;
    CountingPopup* a = nullptr;
    CountingPopup* b = nullptr;
};

TEST_F(PopupManagerTest, FindsTheFirstEntryOfTheClassOrDerivedFromIt) {
    EXPECT_EQ(manager->GetPopup<CountingPopup>(), a);
    // CountingPopup derives from PopupLoss, so asking for the base class finds the derived popup.
    EXPECT_EQ(manager->GetPopup<PopupLoss>(), a);
    EXPECT_EQ(manager->GetPopup<Popup>(), a);
    EXPECT_NE(manager->GetPopup<PopupVictory>(), nullptr);
}

TEST_F(PopupManagerTest, AMissingClassLogsItsNameAndGivesNone) {
    LogCapture log;
    Build(R"({ "name": "Empty", "components": [ { "type": "PopupManager" } ] })");
    // The fixture's own manager is in the same world; the one just built is taken from the end of
    // the list.
    auto* empty = w.world.FindObjectsOfType<PopupManager>().back();
    EXPECT_EQ(empty->GetPopup<PopupVictory>(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot Find PopupPopupVictory"));
}

TEST_F(PopupManagerTest, OpenAndCloseCallTheirHooksEveryTimeAndHideAllSkipsHiddenOnes) {
    a->Open();
    a->Open();
    EXPECT_EQ(a->opened, 2);
    EXPECT_TRUE(a->IsShowing());
    // Only A is showing, so only its close hook may run; B's count stays 0.
    manager->HideAllPopup();
    EXPECT_EQ(a->closed, 1);
    EXPECT_EQ(b->closed, 0);
    EXPECT_FALSE(a->IsShowing());
    a->Close();
    EXPECT_EQ(a->closed, 2) << "Close on a hidden popup still calls its hook";
}
