// The interface's share of the primary pointer: an element that heard a press hears its end
// wherever and whenever the pointer lifts; a click needs the element shown and the pointer on it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/content/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIEvents.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"

using namespace platform;

namespace {
// Counts the operations the elements call.
class Recorder : public Behaviour {
public:
    int downs = 0;
    int ups = 0;
    int clicks = 0;
    // These names are what the canvas text calls by "op"; its ref ".." leads from each element to
    // the Canvas, where the recorder sits.
    void Bind(FieldBinder& b) override {
        b.Op("Down", [this] { ++downs; });
        b.Op("Up", [this] { ++ups; });
        b.Op("Click", [this] { ++clicks; });
    }
};

// The two squares lie apart, 300 units to either side, so a press on one cannot reach the other.
// Both carry a CanvasGroup because every case is run on both, and one of them switches the group's
// interactable.
const char* const kCanvas = R"({ "name": "Canvas",
  "components": [ { "type": "Canvas" }, { "type": "TestRecorder" } ], "children": [
  { "name": "Held", "components": [
    { "type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 200] },
    { "type": "CanvasGroup" },
    { "type": "PointerEvents", "onPointerDown": [ { "target": { "ref": ".." }, "op": "Down" } ],
      "onPointerUp": [ { "target": { "ref": ".." }, "op": "Up" } ] } ] },
  { "name": "Clicked", "components": [
    { "type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 200] },
    { "type": "CanvasGroup" },
    { "type": "Button", "onClick": [ { "target": { "ref": ".." }, "op": "Click" } ] } ] } ] })";

struct DuringPress {
    const char* what;
    std::function<void(SceneObject& element)> change;
    bool clicks;  // whether releasing the Button after the change still clicks
};

class UIEventsTest : public ::testing::TestWithParam<DuringPress>, protected ContentFixture {
protected:
    // The recorder's type must be registered before Build, which creates components by the type
    // names in the text.
    void SetUp() override {
        ComponentRegistry::Global().Add<Recorder>("TestRecorder");
        canvas = &Build(kCanvas);
        rec = canvas->GetComponent<Recorder>();
    }
    // One frame in the order the interface needs: the input is fed after BeginFrame and before
    // Process, which acts on it. Press and release go into separate frames, so each is processed
    // by itself.
    void Frame(const std::function<void()>& input) {
        Input::BeginFrame();
        input();
        ui.Process();
        w.Step();
    }
    SceneObject& Element(const char* name) { return canvas->GetTransform().Find(name)->Owner(); }
    // Presses on the element, applies the change, then lets go wherever the pointer is.
    void PressChangeRelease(const char* name) {
        // Asked for before the change, while the element is certainly still shown.
        Vec2 on = *ui.ElementCentre(name);
        Frame([&] { Input::PressPointer(on); });
        // The change falls between two frames, so the interface first meets it while processing
        // the release.
        GetParam().change(Element(name));
        Frame([] { Input::ReleasePointer(); });
    }

    UIEvents ui{w.world};
    SceneObject* canvas = nullptr;
    Recorder* rec = nullptr;
};
}  // namespace

TEST_P(UIEventsTest, AHeldElementHearsTheEndOfItsPressOnce) {
    PressChangeRelease("Held");
    EXPECT_EQ(rec->downs, 1);
    EXPECT_EQ(rec->ups, 1);
    // An element still wrongly held from the first press would hear this release too and count a
    // second up.
    Frame([] { Input::PressPointer({5, 5}); });  // a later press on nothing
    Frame([] { Input::ReleasePointer(); });
    EXPECT_EQ(rec->ups, 1) << "the ended press is not heard again";
}

TEST_P(UIEventsTest, AClickNeedsTheElementShownAndInteractable) {
    // The same four cases as for the held element, but here the change matters: only the untouched
    // Button clicks, while the held element hears its release in all of them.
    PressChangeRelease("Clicked");
    EXPECT_EQ(rec->clicks, GetParam().clicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UIEventsTest,
    ::testing::Values(DuringPress{"nothing", [](SceneObject&) {}, true},
                      DuringPress{"pointer moved off",
                                  [](SceneObject&) {
                                      // The release carries no position, so it happens where this
                                      // leaves the pointer: off the element.
                                      Input::MovePointer({5, 5});
                                  },
                                  false},
                      DuringPress{"deactivated", [](SceneObject& e) { e.SetActive(false); }, false},
                      DuringPress{"made not interactable",
                                  [](SceneObject& e) {
                                      e.GetComponent<CanvasGroup>()->interactable = false;
                                  },
                                  false}),
    CaseName());
