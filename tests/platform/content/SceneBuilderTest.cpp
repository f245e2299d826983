/*
 * Checks how JSON content becomes a tree of scene objects, and how faulty content is refused.
 * Tests write named JSON templates through the fixture or pass JSON straight to Build, then make
 * objects by way of Prefab or SceneBuilder::LoadScene and look them up by path. Single tests cover
 * placement, references, nested templates, bound operations and scenes. Two parameterised suites
 * cover refusals: one feeds broken content and expects a ContentError that names the place and the
 * fault, the other pushes size and depth past the loader's limits. The content store and the world
 * come from the fixture, so a template has to be written before the load that names it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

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
// Looks up a descendant by a slash-separated path relative to the given object, such as
// "Left/Arm", and returns the object that owns the found transform. The path is printed when the
// lookup fails, since one test may call this many times.
SceneObject& Child(SceneObject& o, const std::string& path) {
    Transform* t = o.GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->Owner();
}
}  // namespace

// Protected inheritance lets test bodies use the fixture's members, such as Build, Write, store
// and w, directly by name while keeping them out of the class's public interface.
class SceneBuilderTest : public ::testing::Test, protected ContentFixture {};

// A comes before B in the content, yet its SpeedAgent refers to B's child and to B's Animator, and
// its "highlight" refers to a component listed after the agent on the same object. Resolving each
// reference while its field is read would find none of them, so the whole tree has to exist first.
TEST_F(SceneBuilderTest, BuildsTheTreeWithPlacementAndResolvesReferencesAnywhereInIt) {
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
    // The content gives scale as the single number 2, not as a list of three like position.
    EXPECT_FLOAT_EQ(a.GetTransform().LocalScale().x, 2);
    // B is inactive, but that doesn't hide it: the path lookup here and the reference to B/Deep
    // below both go through it.
    EXPECT_FALSE(Child(root, "B").ActiveSelf());
    auto* agent = a.GetComponent<SpeedAgent>();
    EXPECT_EQ(agent->BeamTargetTransf(), &Child(root, "B/Deep"));
}

TEST_F(SceneBuilderTest, TemplatesNestWithOverridesAndEveryInstanceIsFresh) {
    // The template's own reference is "Head", a path relative to the object holding the component.
    // That is what allows it to be resolved anew inside each instance.
    Write("figure", R"({ "name": "Figure", "position": [0, 0, 5],
        "components": [ { "type": "SpeedAgent", "beamTargetTransf": { "ref": "Head" } },
                        { "type": "Animator", "states": ["Idle", "Walk"], "speed": 1 } ],
        "children": [ { "name": "Head", "position": [0, 1.7, 0] }, { "name": "Arm" } ] })");
    // Left changes its instance in four ways: it replaces the position, merges a new speed into
    // the existing Animator, adds a child Hat, and switches off the template's Arm through
    // overrides, which are keyed by the child's name. Right changes just the name, so it shows the
    // template's own values.
    Write("pair", R"({ "name": "Pair", "children": [
        { "prefab": "figure", "name": "Left", "position": [-1, 0, 0],
          "components": [ { "type": "Animator", "speed": 0.5 } ],
          "children": [ { "name": "Hat" } ],
          "overrides": { "Arm": { "active": false } } },
        { "prefab": "figure", "name": "Right" } ] })");
    auto prefab = store.Get<Prefab>("pair");
    SceneObject& one = prefab->Instantiate(w.world);
    SceneObject& two = prefab->Instantiate(w.world);
    SceneObject& left = Child(one, "Left");
    EXPECT_FLOAT_EQ(left.GetTransform().LocalPosition().x, -1);
    EXPECT_FLOAT_EQ(left.GetComponent<Animator>()->Speed(), 0.5f);
    EXPECT_FALSE(Child(one, "Left/Arm").ActiveSelf());
    EXPECT_NE(left.GetTransform().Find("Hat"), nullptr);
    SceneObject& right = Child(one, "Right");
    // Right gives no position, so the template's z of 5 remains; likewise its Animator keeps speed
    // 1, although Left was built from the same template with 0.5.
    EXPECT_FLOAT_EQ(right.GetTransform().LocalPosition().z, 5);
    EXPECT_FLOAT_EQ(right.GetComponent<Animator>()->Speed(), 1);
    // References point into their own instance.
    EXPECT_EQ(left.GetComponent<SpeedAgent>()->BeamTargetTransf(), &Child(one, "Left/Head"));
    // Both trees come from one Prefab object. A pointer carried over from the first instance would
    // show up here as the Head under "one".
    EXPECT_EQ(Child(two, "Left").GetComponent<SpeedAgent>()->BeamTargetTransf(),
              &Child(two, "Left/Head"));
}

TEST_F(SceneBuilderTest, BoundOperationsCallTheNamedOperationOfTheTarget) {
    SceneObject& root = Build(R"({ "name": "Root", "components": [ { "type": "PopupVictory" } ],
        "children": [ { "name": "Go", "components": [ { "type": "RectTransform" },
          { "type": "Button", "onClick": [ { "target": { "ref": ".." }, "op": "Continue" } ] } ] } ] })");
    auto* button = Child(root, "Go").GetComponent<Button>();
    // Fatal on purpose, because the next lines read element 0.
    ASSERT_EQ(button->onClick.size(), 1u);
    // The reference ".." names just the parent object, without a component. The bound target is
    // nevertheless the PopupVictory on it, the component that offers "Continue".
    EXPECT_EQ(button->onClick[0].target.Get(), root.GetComponent<PopupVictory>());
    EXPECT_EQ(button->onClick[0].op, "Continue");
}

// One row of faulty content. Both expected texts are matched as substrings, so a row fixes the
// telling part of the message and leaves the rest of the wording free.
struct BadContent {
    const char* what;
    const char* json;
    // Not necessarily a field: the layer rows look for the object's path, such as object 'R/C',
    // instead.
    const char* field;    // expected in the message
    const char* message;  // expected in the message
};

class SceneBuilderErrors : public SceneBuilderTest,
                           public ::testing::WithParamInterface<BadContent> {};

TEST_P(SceneBuilderErrors, NameTheFileObjectAndFieldAndLeaveNothingBehind) {
    // Two templates for the rows that nest something: "other" is sound, so the fault lies in how
    // the row uses it, while "loop" names itself as its own child.
    Write("other", R"({ "name": "Other" })");
    Write("loop", R"({ "name": "Loop", "children": [ { "prefab": "loop" } ] })");
    const BadContent& bad = GetParam();
    // Taken before the build, so that roots the world already holds don't count as leftovers.
    std::size_t rootsBefore = w.world.Roots().size();
    try {
        Build(bad.json);
        // FAIL returns from the test at once, so the check for leftovers is reached just when a
        // ContentError was caught.
        FAIL() << "no error for " << bad.what;
    } catch (const ContentError& e) {
        std::string text = e.what();
        EXPECT_NE(text.find(bad.field), std::string::npos) << text;
        EXPECT_NE(text.find(bad.message), std::string::npos) << text;
    }
    // The world takes a step before the count, so the comparison sees the roots as they stand
    // after an update and not just right after the throw.
    w.Step();
    EXPECT_EQ(w.world.Roots().size(), rootsBefore);
}

// Two rows guard against narrowing before the range check. Layer 4294967304 is 2^32 + 8, so
// cutting it to 32 bits would give 8, a valid layer. Direction 18446744073709551615 is 2^64 - 1,
// which turns into -1 when converted to a signed 64-bit number. Both must be judged at their full
// value. Indexes in the expected names, such as components[0] or children[1], count from zero.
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
                   "cannot be created"},
        BadContent{"empty type", R"({"name": "R", "components": [{"speed": 1}, {"type": ""}]})",
                   "field 'components[0].type'", "naming its type"},
        BadContent{"component that is no object", R"({"name": "R", "components": [[]]})",
                   "field 'components[0]'", "expected an object"},
        BadContent{"child that is no object", R"({"name": "R", "children": [{"name": "C"}, "D"]})",
                   "object 'Root': field 'children[1]'", "expected an object"},
        BadContent{"override that is no object",
                   R"({"name": "R", "children": [{"prefab": "other", "overrides": {"X": 1}}]})",
                   "field 'overrides.X'", "expected an object"},
        BadContent{
            "instance component without a type",
            R"({"name": "R", "children": [{"prefab": "other", "components": [{"speed": 1}]}]})",
            "field 'components[0].type'", "naming its type"}),
    CaseName());

// A template read for its one instance (a level's) is built once: its first instance finds the
// faults that the check at loading would, with the same words, and leaves nothing behind; a
// template that nests it still checks it where it names it.
TEST_F(SceneBuilderTest, ATemplateReadUncheckedIsCheckedByItsFirstInstance) {
    // The fault sits on a child and not on the root, so it lies deeper in the tree than the object
    // an instance would add to the world's roots.
    Write("faulty", R"({ "name": "Faulty", "children": [ { "name": "Legs",
        "components": [ { "type": "Animator", "speed": 500 } ] } ] })");
    Write("outer", R"({ "name": "Outer", "children": [ { "prefab": "faulty" } ] })");
    // Runs a load and returns the text of its ContentError, or an empty string if none was thrown.
    // This lets the checked and unchecked routes be compared word for word.
    auto message = [](const std::function<void()>& load) {
        try {
            load();
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // A second store over the same directory gives the reference message, keeping this checked
    // load apart from the store used for the unchecked one.
    AssetStore checking(dir.Path().string());
    const std::string atLoad = message([&] { Prefab::LoadAsset(checking, "faulty"); });
    // Guards the comparisons below: if the checked load reported nothing, two empty strings would
    // be equal and prove nothing.
    ASSERT_NE(atLoad.find("speed"), std::string::npos) << atLoad;

    // The second template argument chooses the loading function, here the one that reads the
    // template without checking it, so this line has to succeed despite the fault.
    auto unchecked = store.Get<Prefab, &Prefab::LoadUnchecked>("faulty");
    const std::size_t roots = w.world.Roots().size();
    EXPECT_EQ(message([&] { unchecked->Instantiate(w.world); }), atLoad);
    EXPECT_EQ(w.world.Roots().size(), roots);
    // The failed instance must not count as a passed check: asking for the check afterwards still
    // reports the same fault.
    EXPECT_EQ(message([&] { unchecked->Check(); }), atLoad);
    const std::string nested = message([&] { store.Get<Prefab>("outer"); });
    EXPECT_NE(nested.find("template 'faulty'"), std::string::npos) << nested;
    EXPECT_NE(nested.find("speed"), std::string::npos) << nested;

    // The counterpart without a fault: a template read unchecked gives a usable first instance.
    Write("sound", R"({ "name": "Sound", "children": [ { "name": "Legs",
        "components": [ { "type": "Animator", "speed": 2 } ] } ] })");
    auto sound = store.Get<Prefab, &Prefab::LoadUnchecked>("sound");
    EXPECT_FLOAT_EQ(Child(sound->Instantiate(w.world), "Legs").GetComponent<Animator>()->Speed(),
                    2);
}

TEST_F(SceneBuilderTest, ScenesLetReferencesCrossFromOneRootToAnother) {
    // "../World" climbs from one root and comes down in another. In a single tree the same kind of
    // path is refused as "above the root"; in a scene, the objects of the list act as siblings.
    Write("scene", R"({ "objects": [
        { "name": "Managers", "components": [ { "type": "LevelManager", "worldspaceTransf": { "ref": "../World" } } ] },
        { "name": "World" } ] })");
    auto roots = SceneBuilder::LoadScene(w.world, store, "scene");
    // Roots are returned in the order of the "objects" list, which the indexes below rely on.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetComponent<LevelManager>()->WorldspaceTransf(), roots[1]);
}

TEST_F(SceneBuilderTest, AnInstanceAddingMoreComponentsThanItsTemplateHoldsKeepsThemAll) {
    // The first of each type merges into the template's component of that type; the rest are the
    // instance's own, however many (a list sized before it grew once overran here).
    Write("figure", R"({ "name": "Figure",
        "components": [ { "type": "Animator", "states": ["Idle"], "speed": 1 } ] })");
    nlohmann::json instance = {{"prefab", "figure"}, {"components", nlohmann::json::array()}};
    // Of the 130 Animators, the first merges into the template's one and 129 are added, so the
    // object ends up with 130 and not 131.
    for (int i = 0; i < 130; ++i)
        instance["components"].push_back({{"type", "Animator"}, {"speed", 0.5}});
    // The inner braces around instance make a JSON array with one element, which is the form
    // "children" needs.
    SceneObject& root = Build(nlohmann::json{{"name", "Root"}, {"children", {instance}}}.dump());
    std::vector<Animator*> animators;
    for (const auto& c : Child(root, "Figure").Components())
        if (auto* a = dynamic_cast<Animator*>(c.get())) animators.push_back(a);
    ASSERT_EQ(animators.size(), 130u);
    // The template's states survive the merge, so the front Animator knows "Idle". The last one
    // belongs to the instance alone and was never given any states.
    EXPECT_TRUE(animators.front()->HasState("Idle"));
    EXPECT_FALSE(animators.back()->HasState("Idle"));
    for (const Animator* a : animators) EXPECT_FLOAT_EQ(a->Speed(), 0.5f);
}

namespace {
// A chain of `depth` objects, each the only child of the one before, ending in `leaf`.
std::string Nested(int depth, const std::string& leaf = R"({"name": "Leaf"})") {
    std::string text;
    // Each pass opens two JSON values, an object and its "children" array. Nested(2) therefore
    // gives three objects, N, N and Leaf, but the leaf lies inside four enclosing values. Object
    // depth and value depth have separate limits, so the difference matters to the rows below.
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += leaf;
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// One tree at or past a limit. The content is written by a function because some rows need many
// generated files.
struct Beyond {
    const char* what;
    std::function<void(ContentFixture&)> write;  // writes "tree" and what it needs
    const char* message;                         // expected in the refusal; empty: it builds
};

class SceneBuilderLimits : public SceneBuilderTest, public ::testing::WithParamInterface<Beyond> {};
}  // namespace

TEST_P(SceneBuilderLimits, RefuseATreeBeyondThemByName) {
    // The conversion to ContentFixture& compiles here because the test body belongs to a class
    // derived from SceneBuilderTest, which inherits the fixture as protected.
    GetParam().write(*this);
    try {
        auto prefab = store.Get<Prefab>("tree");
        // Reached when the tree was built, which is right just for a row whose expected message is
        // empty.
        EXPECT_STREQ(GetParam().message, "") << "built";
    } catch (const ContentError& e) {
        // Needed besides the search below, because searching for an empty string succeeds in every
        // text. Without it, a refusal of the row that should build would pass.
        EXPECT_NE(std::string(GetParam().message), "") << e.what();
        // The refusal must name tree.json, the file asked for, even when the limit is crossed in a
        // template further down.
        EXPECT_NE(std::string(e.what()).find("tree.json: object '"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The first row is the accepted case: 250 wrappers and the leaf make 251 objects, within the 256
// allowed, and about 500 nested values, within 1024. With 20000 wrappers the value limit is passed
// long before the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneBuilderLimits,
    ::testing::Values(
        Beyond{"objects 250 deep", [](ContentFixture& f) { f.Write("tree", Nested(250)); }, ""},
        Beyond{"a file nesting values 20000 deep",
               [](ContentFixture& f) { f.Write("tree", Nested(20000)); },
               "field 'children': nests values more than 1024 deep"},
        Beyond{"a field nesting arrays a million deep",
               [](ContentFixture& f) {
                   // The brackets are balanced, so the JSON is well formed and its depth is the
                   // fault. The nesting sits in a component's field, and the message must name
                   // that field.
                   f.Write("tree",
                           R"({"name": "T", "components": [{"type": "Animator", "speed": )" +
                               std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}]}");
               },
               "field 'Animator.speed': nests values more than 1024 deep"},
        Beyond{"templates nesting each other deeper than objects may",
               [](ContentFixture& f) {
                   // Each file is 99 deep; their chain is not.
                   f.Write("t0", R"({"name": "Leaf"})");
                   // Three files of 99 wrappers each put 297 objects above the leaf, past 256. Two
                   // files would give 198 and still fit.
                   for (int i = 1; i <= 3; ++i)
                       f.Write("t" + std::to_string(i),
                               Nested(99, R"({"prefab": "t)" + std::to_string(i - 1) + R"("})"));
                   f.Write("tree", R"({"name": "Tree", "children": [{"prefab": "t3"}]})");
               },
               "nests objects more than 256 deep"},
        Beyond{"a chain of templates longer than a load may follow",
               [](ContentFixture& f) {
                   f.Write("c0", R"({"name": "Leaf"})");
                   // Each of these files is nothing but a reference to the one before, so the
                   // chain adds loads and not levels of objects. That way the limit on nested
                   // assets is met, not the one on object depth.
                   for (int i = 1; i <= 100; ++i)
                       f.Write("c" + std::to_string(i),
                               R"({"prefab": "c)" + std::to_string(i - 1) + R"("})");
                   f.Write("tree", R"({"name": "Tree", "children": [{"prefab": "c100"}]})");
               },
               "more than 64 nested assets"},
        Beyond{"templates that multiply into too many objects",
               [](ContentFixture& f) {
                   // Ten copies of ten copies of ...: small files, a vast tree.
                   f.Write("m0", R"({"name": "Leaf"})");
                   // Each level holds ten copies of the previous one plus its own root: m1 makes
                   // 11 objects, m2 111, m5 111111 and m6 1111111. Six levels are thus the first
                   // to pass 500000, while the tree stays just a few objects deep.
                   for (int i = 1; i <= 6; ++i) {
                       std::string children;
                       for (int k = 0; k < 10; ++k)
                           children += std::string(k ? ", " : "") + R"({"prefab": "m)" +
                                       std::to_string(i - 1) + R"("})";
                       f.Write("m" + std::to_string(i),
                               R"({"name": "M", "children": [)" + children + "]}");
                   }
                   f.Write("tree", R"({"name": "Tree", "children": [{"prefab": "m6"}]})");
               },
               "makes more than 500000 objects"},
        Beyond{"a file larger than content may be",
               [](ContentFixture& f) {
                   // 9 << 20 is 9437184 characters in the tag alone, above the 8388608 bytes of 8
                   // MiB. The tree itself is a single object, so size is the one limit it can
                   // break.
                   f.Write("tree",
                           R"({"name": "Big", "tag": ")" + std::string(9 << 20, 'x') + R"("})");
               },
               "more than the 8 MiB a content file may hold"}),
    CaseName());
