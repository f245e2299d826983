// Content missing what the player, the gun, the beam or the joystick cannot work without is
// refused when it is loaded, naming the object and the field, instead of failing at run time.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ContentCheck.h"
#include "platform/content/ContentError.h"
#include "support/CaseName.h"
#include "support/ContentFixture.h"

using namespace platform;

namespace {
// The line renderer sits on the same object as the beam. The "beam without line renderer" case
// below moves it to a child, and that is enough for a refusal.
const char* const kBeam =
    R"({ "name": "Beam", "components": [ { "type": "LaserBeam" }, { "type": "LineRenderer" } ] })";
// A complete gun: its fire point refers to the child "Muzzle" and it lists two beam templates. One
// case also uses it as an asset that loads but is no beam.
const char* const kGun =
    R"({ "name": "Gun", "components": [ { "type": "LaserGun", "firePoint": { "ref": "Muzzle" },
    "beamTemplates": [ { "asset": "beam" }, { "asset": "beam" } ] } ],
    "children": [ { "name": "Muzzle" } ] })";

// One faulty file and the error expected from it.
struct BadContent {
    const char* what;
    const char* text;
    // Slash-separated path from the file's root object down to the faulty one, as in
    // "Figure/Eyes".
    const char* objectPath;
    // Component type and field joined by a dot, with an index when a single list element is at
    // fault, as in "LaserGun.beamTemplates[1]".
    const char* field;
};

class AimingContent : public ::testing::TestWithParam<BadContent>, protected ContentFixture {
protected:
    // The beam and the gun are written for every case, even one that refers to neither, so the
    // directory always holds the same three files. The file count checked further down depends on
    // that.
    void SetUp() override {
        Write("beam", kBeam);
        Write("gun", kGun);
        Write("bad", GetParam().text);
    }
};
}  // namespace

// Only a ContentError is caught. Any other exception leaves the test body and is reported by the
// framework as a failure.
TEST_P(AimingContent, IsRefusedWithObjectAndField) {
    try {
        store.Get<Prefab>("bad");
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.ObjectPath(), GetParam().objectPath) << e.what();
        EXPECT_EQ(e.Field(), GetParam().field) << e.what();
    }
}

// The level written here is the fourth file. It has no fault of its own and fails only through the
// prefab it nests.
TEST_P(AimingContent, FailsTheContentCheckAndAnyFileNestingIt) {
    Write("level", R"({ "name": "Level", "children": [ { "prefab": "bad" } ] })");
    std::ostringstream out;
    EXPECT_EQ(CheckContent(dir.Path().string(), out), 3);
    EXPECT_NE(out.str().find(std::string("field '") + GetParam().field + "'"), std::string::npos)
        << out.str();
    // Inside the nesting file the path starts at that file's root, so "Gun" is reported as
    // 'Level/Gun'. The text searched for stops after the slash because the rest differs from case
    // to case.
    EXPECT_NE(out.str().find((dir.Path() / "level.json").string() + ": object 'Level/"),
              std::string::npos)
        << "the nesting file is named\n"
        << out.str();
    // The two are the bad file and the level that nests it; the beam and the gun pass.
    EXPECT_NE(out.str().find("2 of 4 content files have errors"), std::string::npos) << out.str();
}

// Each entry spoils one thing and fills in the rest, so the reported field can only be the
// intended one. The guns with faulty beam lists, for instance, have a firePoint.
INSTANTIATE_TEST_SUITE_P(
    Cases, AimingContent,
    ::testing::Values(
        BadContent{"player without camera",
                   R"({ "name": "Figure",
                 "children": [ { "name": "Eyes", "components": [ { "type": "Player" } ] } ] })",
                   "Figure/Eyes", "Player.cam"},
        BadContent{"gun without muzzle",
                   R"({ "name": "Gun", "components": [ { "type": "LaserGun",
                        "beamTemplates": [ { "asset": "beam" }, { "asset": "beam" } ] } ] })",
                   "Gun", "LaserGun.firePoint"},
        BadContent{
            "gun with one beam",
            R"({ "name": "Gun", "components": [ { "type": "LaserGun", "firePoint": { "ref": "." },
                        "beamTemplates": [ { "asset": "beam" } ] } ] })",
            "Gun", "LaserGun.beamTemplates"},
        BadContent{
            "gun whose beam template is no beam",
            R"({ "name": "Gun", "components": [ { "type": "LaserGun", "firePoint": { "ref": "." },
                        "beamTemplates": [ { "asset": "beam" }, { "asset": "gun" } ] } ] })",
            "Gun", "LaserGun.beamTemplates[1]"},
        BadContent{"beam without line renderer",
                   R"({ "name": "Beam", "components": [ { "type": "LaserBeam" } ],
                        "children": [ { "name": "Line",
                                        "components": [ { "type": "LineRenderer" } ] } ] })",
                   "Beam", "LaserBeam.Laser"},
        BadContent{"joystick without radius",
                   R"({ "name": "Canvas", "children": [ { "name": "Stick",
                        "components": [ { "type": "Joystick", "radius": 0 } ] } ] })",
                   "Canvas/Stick", "Joystick.radius"},
        BadContent{
            "joystick with negative radius",
            R"({ "name": "Stick", "components": [ { "type": "Joystick", "radius": -90 } ] })",
            "Stick", "Joystick.radius"}),
    CaseName());

// Runs the same check over the game's own content, where the expected result is 0. The report is
// printed on failure, so the faulty object and field can be read from the test output.
TEST(AimingContentOfTheGame, PassesTheContentCheck) {
    std::ostringstream out;
    EXPECT_EQ(CheckContent(SPEEDGAME_CONTENT_DIR, out), 0) << out.str();
}
