/*
 * Checks how JSON content becomes live scene objects: placement, references, nested templates,
 * bound button operations, whole scenes, and the errors raised for bad input. A test either hands
 * its JSON straight to Build or stores it under a name with Write and loads that name through the
 * store, so a name has to be written before content using it is loaded. Results are then read from
 * the built objects by child path. Failures are rows of a table run through one parameterised
 * body, which looks for two pieces of text in each error.
 */
#include <gtest/gtest.h>

#include "flow/LevelManager.h"
#include "flow/SpeedAgent.h"
#include "platform/content/ContentError.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"
#include "ui/PopupVictory.h"

using namespace platform;

namespace {
// The path is relative to o, whose own name is not part of it: from Root, "B/Deep" reaches Deep.
// Inactive objects are found as well, which the tests rely on when they look up B and Left/Arm.
SceneObject& Child(SceneObject& o, const std::string& path) {
    Transform* t = o.GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->Owner();
}
}  // namespace

// Build, Write, store and w come from ContentFixture. Protected inheritance is enough, because
// each TEST_F body is a member of a class derived from this one.
class SceneBuilderTest : public ::testing::Test, protected ContentFixture {};

TEST_F(SceneBuilderTest, BuildsTheTreeWithPlacementAndResolvesReferencesAnywhereInIt) {
    // A reference path starts at the object that holds the component. From A, "../B/Deep" goes up
    // to Root, then down through B to Deep. A is listed before B, and its SpeedAgent before the
    // Highlight that "." is meant to find, so references can only be resolved once the objects and
    // components they name exist.
    SceneObject& root = Build(R"({
      "name": "Root", "children": [
        { "name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, "layer": 8, "tag": "OldMan",
          "components": [ { "type": "SpeedAgent", "beamTargetTransf": { "ref": "../B/Deep" },
                            "anim": { "ref": "../B", "component": "Animator" }, "highlight": { "ref": "." } },
                          { "type": "Highlight" } ] },
        { "name": "B", "active": false,
          "components": [ { "type": "Animator", "states": ["Idle"] } ],
          "children": [ { "name": "Deep" } ] } ] })");
    SceneObject& a = Child(root, "A");
    EXPECT_EQ(a.Layer(), 8);
    EXPECT_EQ(a.Tag(), "OldMan");
    EXPECT_NEAR(a.GetTransform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().x, 2);
    EXPECT_FALSE(Child(root, "B").ActiveSelf());
    auto* agent = a.GetComponent<SpeedAgent>();
    EXPECT_EQ(agent->BeamTargetTransf(), &Child(root, "B/Deep"));
}

TEST_F(SceneBuilderTest, TemplatesNestWithOverridesAndEveryInstanceIsFresh) {
    // The template's own values are the baseline for the checks below: z is 5, the Animator speed
    // is 1, and Head is referenced from within the template.
    Write("figure", R"({ "name": "Figure", "position": [0, 0, 5],
        "components": [ { "type": "SpeedAgent", "beamTargetTransf": { "ref": "Head" } },
                        { "type": "Animator", "states": ["Idle", "Walk"], "speed": 1 } ],
        "children": [ { "name": "Head", "position": [0, 1.7, 0] }, { "name": "Arm" } ] })");
    // Left changes its copy in three ways: its Animator entry sets the speed to 0.5, "children"
    // adds Hat, and "overrides" reaches the template's existing Arm by name. Right changes only
    // the name, so it must still show z 5 and speed 1, which proves that Left's changes did not
    // reach the shared template.
    Write("pair", R"({ "name": "Pair", "children": [
        { "prefab": "figure", "name": "Left", "position": [-1, 0, 0],
          "components": [ { "type": "Animator", "speed": 0.5 } ],
          "children": [ { "name": "Hat" } ],
          "overrides": { "Arm": { "active": false } } },
        { "prefab": "figure", "name": "Right" } ] })");
    auto prefab = store.Get<Prefab>("pair");
    // Both instances come from the same loaded Prefab, so state kept in it by mistake would show
    // up as a link between one and two.
    SceneObject& one = prefab->Instantiate(w.world);
    SceneObject& two = prefab->Instantiate(w.world);
    SceneObject& left = Child(one, "Left");
    EXPECT_FLOAT_EQ(left.GetTransform().LocalPosition().x, -1);
    EXPECT_FLOAT_EQ(left.GetComponent<Animator>()->Speed(), 0.5f);
    EXPECT_FALSE(Child(one, "Left/Arm").ActiveSelf());
    EXPECT_NE(left.GetTransform().Find("Hat"), nullptr);
    SceneObject& right = Child(one, "Right");
    EXPECT_FLOAT_EQ(right.GetTransform().LocalPosition().z, 5);
    EXPECT_FLOAT_EQ(right.GetComponent<Animator>()->Speed(), 1);
    // References point into their own instance.
    EXPECT_EQ(left.GetComponent<SpeedAgent>()->BeamTargetTransf(), &Child(one, "Left/Head"));
    // The same reference in the second instance must lead to that instance's Head. A pointer
    // resolved once and then copied would pass for one of the two and fail for the other.
    EXPECT_EQ(Child(two, "Left").GetComponent<SpeedAgent>()->BeamTargetTransf(),
              &Child(two, "Left/Head"));
}

TEST_F(SceneBuilderTest, BoundOperationsCallTheNamedOperationOfTheTarget) {
    // The target reference names just the object above Go, yet the binding is expected to hold a
    // component: Root's PopupVictory, on which Continue is to be called.
    SceneObject& root = Build(R"({ "name": "Root", "components": [ { "type": "PopupVictory" } ],
        "children": [ { "name": "Go", "components": [ { "type": "RectTransform" },
          { "type": "Button", "onClick": [ { "target": { "ref": ".." }, "op": "Continue" } ] } ] } ] })");
    auto* button = Child(root, "Go").GetComponent<Button>();
    // An assertion that ends the test is needed here, since the next lines index element 0.
    ASSERT_EQ(button->onClick.size(), 1u);
    EXPECT_EQ(button->onClick[0].target.Get(), root.GetComponent<PopupVictory>());
    EXPECT_EQ(button->onClick[0].op, "Continue");
}

struct BadContent {
    const char* what;
    const char* json;
    // Text that locates the error. It is often a field such as "Animator.speed", but the layer
    // rows put an object path here, "object 'R/C'".
    const char* field;    // expected in the message
    const char* message;  // expected in the message
};

class SceneBuilderErrors : public SceneBuilderTest,
                           public ::testing::WithParamInterface<BadContent> {};

TEST_P(SceneBuilderErrors, NameTheFileObjectAndFieldAndLeaveNothingBehind) {
    // Written for every row, though only the rows that nest a template use them. "loop" contains
    // itself, so loading it without a check for cycles would never end.
    Write("other", R"({ "name": "Other" })");
    Write("loop", R"({ "name": "Loop", "children": [ { "prefab": "loop" } ] })");
    const BadContent& bad = GetParam();
    // Taken as a baseline, so the check at the end does not depend on the world starting empty.
    std::size_t rootsBefore = w.world.Roots().size();
    try {
        Build(bad.json);
        // Reached only if Build returns normally. FAIL also leaves the function, so the checks
        // after the catch do not run in that case.
        FAIL() << "no error for " << bad.what;
    } catch (const ContentError& e) {
        std::string text = e.what();
        EXPECT_NE(text.find(bad.field), std::string::npos) << text;
        EXPECT_NE(text.find(bad.message), std::string::npos) << text;
    }
    // Destruction may be completed only at the end of a frame, so one is run before the roots are
    // counted.
    w.Step();
    EXPECT_EQ(w.world.Roots().size(), rootsBefore);
}

// Two rows test number conversion. 4294967304 is 2^32 + 8, which cut to 32 bits would become the
// valid layer 8, so the range must be checked before narrowing. 18446744073709551615 is 2^64 - 1,
// too large even for a signed 64-bit integer. The two "anim" rows differ in what is asked for: one
// names a Highlight, which exists but does not fit the field, while the other names no component
// and finds no Animator on the object.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneBuilderErrors,
    ::testing::Values(
        BadContent{"unknown type", R"({"name": "R", "components": [{"type": "Nope"}]})",
                   "field 'Nope'", "unknown component type"},
        BadContent{"unknown field",
                   R"({"name": "R", "components": [{"type": "Animator", "sped": 1}]})",
                   "Animator.sped", "unknown field"},
        BadContent{"wrong value type",
                   R"({"name": "R", "components": [{"type": "Animator", "speed": "fast"}]})",
                   "Animator.speed", "expected a number"},
        BadContent{
            "unresolved reference",
            R"({"name": "R", "components": [{"type": "SpeedAgent", "beamTargetTransf": {"ref": "Missing"}}]})",
            "SpeedAgent.beamTargetTransf", "has no object named 'Missing'"},
        BadContent{
            "reference above the root",
            R"({"name": "R", "components": [{"type": "SpeedAgent", "beamTargetTransf": {"ref": "../X"}}]})",
            "SpeedAgent.beamTargetTransf", "above the root"},
        BadContent{
            "component of the wrong type",
            R"({"name": "R", "components": [{"type": "SpeedAgent", "anim": {"ref": ".", "component": "Highlight"}},
                                                   {"type": "Highlight"}]})",
            "SpeedAgent.anim", "is not a Animator"},
        BadContent{"no fitting component",
                   R"({"name": "R", "components": [{"type": "SpeedAgent", "anim": {"ref": "."}}]})",
                   "SpeedAgent.anim", "has no Animator"},
        BadContent{
            "unknown operation",
            R"({"name": "R", "components": [{"type": "Button", "onClick": [{"target": {"ref": "."}, "op": "Fly"}]}]})",
            "Button.onClick[0]", "no operation 'Fly'"},
        BadContent{"unknown object key", R"({"name": "R", "colour": 3})", "field 'colour'",
                   "unknown object key"},
        BadContent{"layer out of range",
                   R"({"name": "R", "children": [{"name": "C", "layer": 40}]})", "object 'R/C'",
                   "0 to 31"},
        BadContent{"layer that wraps to a valid one in 32 bits",
                   R"({"name": "R", "children": [{"name": "C", "layer": 4294967304}]})",
                   "object 'R/C'", "0 to 31"},
        BadContent{
            "whole number above every signed range",
            R"({"name": "R", "components": [{"type": "CapsuleCollider", "direction": 18446744073709551615}]})",
            "CapsuleCollider.direction", "out of range"},
        BadContent{
            "asset name leaving the content directory",
            R"({"name": "R", "components": [{"type": "LevelManager", "levelSetupTemplates": [{"asset": "../etc/passwd"}]}]})",
            "LevelManager.levelSetupTemplates[0]", "not a valid content name"},
        BadContent{
            "missing asset",
            R"({"name": "R", "components": [{"type": "LevelManager", "levelSetupTemplates": [{"asset": "nowhere"}]}]})",
            "LevelManager.levelSetupTemplates[0]", "cannot be opened"},
        BadContent{"template nesting itself", R"({"name": "R", "children": [{"prefab": "loop"}]})",
                   "prefab", "refers to itself"},
        BadContent{
            "overrides of a missing child",
            R"({"name": "R", "children": [{"prefab": "other", "overrides": {"Nope": {"active": false}}}]})",
            "overrides", "has no object 'Nope'"},
        BadContent{"unknown primitive",
                   R"({"name": "R", "components": [{"type": "MeshFilter", "primitive": "cone"}]})",
                   "MeshFilter.primitive", "unknown primitive 'cone'"},
        BadContent{"abstract type", R"({"name": "R", "components": [{"type": "Popup"}]})", "Popup",
                   "cannot be created"}),
    CaseName());

TEST_F(SceneBuilderTest, ScenesLetReferencesCrossFromOneRootToAnother) {
    // "../World" climbs above the root Managers. In a single tree that is the "above the root"
    // error tested earlier; in a scene the roots count as siblings, so the path goes on to World.
    Write("scene", R"({ "objects": [
        { "name": "Managers", "components": [ { "type": "LevelManager", "worldspaceTransf": { "ref": "../World" } } ] },
        { "name": "World" } ] })");
    auto roots = SceneBuilder::LoadScene(w.world, store, "scene");
    // The roots come back in file order, Managers then World, and the size is asserted before they
    // are indexed.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetComponent<LevelManager>()->WorldspaceTransf(), roots[1]);
}
