// Laps through the level list: which lap a level number is in, how a lap table changes a
// template's values when the level is made, and the faults of a table, each refused by name.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "app/ContentCheck.h"
#include "app/Game.h"
#include "flow/LevelManager.h"
#include "platform/io/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/ParticleSystem.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "support/Trace.h"

namespace {
// A template with a few numbers to change: two shadows, a nested box and a burst of particles;
// the box's size and the set-up's speedHigh are fractions authored as whole numbers.
const char* const kLapsLevel = R"({
  "name": "Level-laps",
  "components": [
    { "type": "LevelSetup", "player": { "ref": "Player" }, "speedLow": 0.25, "speedHigh": 2 } ],
  "children": [
    { "name": "Player", "position": [0, 1.6, -8],
      "components": [ { "type": "Player", "movespeed": 60, "anim": { "ref": "." } },
                      { "type": "Animator", "states": ["Idle", "Cast"], "defaultState": "Idle" },
                      { "type": "Camera" } ] },
    { "name": "A", "components": [ { "type": "BlobShadow", "radius": 0.5 },
                                   { "type": "ParticleSystem", "burstCount": 3 } ],
      "children": [ { "name": "Inner", "components": [ { "type": "BoxCollider", "size": [1, 2, 4] } ] } ] },
    { "name": "B", "components": [ { "type": "BlobShadow", "radius": 0.25 } ] } ]
})";

// Laps 2 and 3 of levels/laps; the list's second template keeps its values.
const char* const kTable = R"([ { "template": "levels/laps", "values": [
    { "component": "BlobShadow", "field": "radius", "perLap": [2, 3] },
    { "object": "A/Inner", "component": "BoxCollider", "field": "size", "perLap": [0.5, 0.25] },
    { "object": "A", "component": "ParticleSystem", "field": "burstCount", "perLap": [1.5, 1.26] },
    { "component": "LevelSetup", "field": "speedHigh", "perLap": [1.2, 1.5] } ] } ])";

// Writes a small content folder for each test and starts games on it. Content() must come before
// Start() or a content check, since it writes the main scene that names the templates and holds
// the lap table.
class Laps : public ::testing::Test {
protected:
    TempDir dir;

    // The main scene plays levels/laps, then the fixtures' levels/second, with this lap table.
    void Content(const std::string& laps) {
        // Only the template and the main scene are written here; the scene/game prefab and
        // levels/second come from the folders that Dirs() lists after this one. The table is
        // pasted in as raw JSON, so a test can also pass one of the wrong shape.
        std::filesystem::create_directories(dir.File("content/levels"));
        std::ofstream(dir.File("content/levels/laps.json")) << kLapsLevel;
        std::ofstream(dir.File("content/main.scene.json"))
            << R"({ "objects": [ { "prefab": "scene/game", "overrides": { "Managers": {
                 "components": [ { "type": "LevelManager", "levelSetupTemplates": [
                   { "asset": "levels/laps" }, { "asset": "levels/second" } ], "laps": )"
            << laps << " } ] } } } ] }";
    }
    // This test's folder stands first, so that its main scene is the one used.
    std::string Dirs() const {
        return dir.File("content") + ":" + SPEEDGAME_TEST_DIR +
               "/fixtures/content:" + SPEEDGAME_CONTENT_DIR;
    }
    // Gives null when the content or the level is refused. Each level number has a data folder of
    // its own, so a record saved by one game of a test is not read by a game started at another
    // level.
    std::unique_ptr<Game> Start(int level) {
        return Game::Start({.contentDir = Dirs(),
                            .dataDir = dir.File("data-" + std::to_string(level)),
                            .level = level,
                            .seed = 1});
    }
    // The path starts below the level's root object and must exist. It looks in the level of the
    // game now alive, so the game from Start() has to be kept while this is used.
    static platform::SceneObject& Obj(const std::string& path) {
        return LevelManager::Instance()->GetLevelSetup()->GetTransform().Find(path)->Owner();
    }
};

struct LapOf {
    int level;
    int lap;
    bool beginsLap;
};

class LapNumbers : public Laps, public ::testing::WithParamInterface<LapOf> {};

TEST_P(LapNumbers, ALevelsLapIsItsPassThroughTheListCountedFromOne) {
    // An empty table is enough: laps are counted from the length of the template list, not from
    // the tables.
    Content("[]");
    auto game = Start(1);
    ASSERT_TRUE(game);
    const LevelManager& levels = *LevelManager::Instance();
    // With two templates the lap is (level - 1) / 2 + 1, so level 5 gives 4 / 2 + 1 = 3. Numbers
    // below 1 count as lap 1, and INT_MIN is there because taking 1 from it would overflow.
    EXPECT_EQ(levels.Lap(GetParam().level), GetParam().lap);
    // True for the first level of a lap from lap 2 on: level 3 begins lap 2, but level 1 begins
    // none, as no lap was finished before it.
    EXPECT_EQ(levels.BeginsLap(GetParam().level), GetParam().beginsLap);
}

// Two templates: levels 1-2 are lap 1, 3-4 lap 2; a record may hold any number.
INSTANTIATE_TEST_SUITE_P(Levels, LapNumbers,
                         ::testing::Values(LapOf{1, 1, false}, LapOf{2, 1, false},
                                           LapOf{3, 2, true}, LapOf{4, 2, false}, LapOf{5, 3, true},
                                           LapOf{0, 1, false}, LapOf{-3, 1, false},
                                           LapOf{INT_MIN, 1, false},
                                           LapOf{INT_MAX, INT_MAX / 2 + 1, true}));

// What one level should show once made. The lap goes on counting past the end of the table: level
// 7 is lap 4, yet has the values of lap 3.
struct Played {
    int level;
    int lap;  // as the trace tells it
    float radiusA, radiusB, sizeZ, speedHigh;
    int burst;
};

// Multipliers apply to the authored value and do not build on the lap before: on lap 3 the radius
// of A is 0.5 * 3 = 1.5, not 0.5 * 2 * 3. An entry without an object reaches each such component
// in the template, here the shadows of both A and B.
TEST_F(Laps, ALapMultipliesTheAuthoredValuesWhenTheLevelIsMadeAndTheLastLapStays) {
    Content(kTable);
    for (const Played& p : {Played{1, 1, 0.5f, 0.25f, 4, 2, 3}, Played{3, 2, 1, 0.5f, 2, 2.4f, 5},
                            Played{5, 3, 1.5f, 0.75f, 1, 3, 4}, Played{7, 4, 1.5f, 0.75f, 1, 3, 4},
                            Played{-3, 1, 0.5f, 0.25f, 4, 2, 3}}) {
        SCOPED_TRACE("level " + std::to_string(p.level));
        std::ostringstream trace;
        // The level's event is written while the game starts, so the stream is attached before and
        // detached right after; it lives only for this pass and must not stay behind as the
        // trace's target.
        platform::Trace::Attach(&trace);
        auto game = Start(p.level);
        platform::Trace::Attach(nullptr);
        ASSERT_TRUE(game);
        auto level = Find(ParseTrace(trace.str()), "level");
        EXPECT_EQ(level["lap"], p.lap);
        EXPECT_EQ(level["template"], "levels/laps");
        EXPECT_FLOAT_EQ(Obj("A").GetComponent<platform::BlobShadow>()->radius, p.radiusA);
        EXPECT_FLOAT_EQ(Obj("B").GetComponent<platform::BlobShadow>()->radius, p.radiusB);
        const platform::Vec3 size = Obj("A/Inner").GetComponent<platform::BoxCollider>()->size;
        // One multiplier scales the parts of a vector alike: the authored size is [1, 2, 4], so x
        // stays a quarter of z. On lap 2 they are 0.5 and 2.
        EXPECT_FLOAT_EQ(size.x, p.sizeZ / 4);
        EXPECT_FLOAT_EQ(size.z, p.sizeZ);
        // Lap 2 gives 3 * 1.5 = 4.5 and so 5, lap 3 gives 3 * 1.26 = 3.78 and so 4; cutting off
        // the fraction would give 4 and 3.
        EXPECT_EQ(Obj("A").GetComponent<platform::ParticleSystem>()->burstCount, p.burst)
            << "a whole number stays whole, rounded";
        EXPECT_FLOAT_EQ(LevelManager::Instance()->GetLevelSetup()->SpeedHigh(), p.speedHigh);
    }
}

TEST_F(Laps, ATemplateWithoutATableAndEveryLevelOfLapOnePlayAsAuthored) {
    Content(kTable);
    // Even numbers fall on the second template, here in laps 1, 2 and 5. It has no table, so its
    // speedHigh is the same in each.
    for (int level : {2, 4, 10}) {
        SCOPED_TRACE(level);
        auto game = Start(level);
        ASSERT_TRUE(game);
        EXPECT_EQ(LevelManager::Instance()->GetLevelSetup()->Name(), "Level-second");
        EXPECT_FLOAT_EQ(LevelManager::Instance()->GetLevelSetup()->SpeedHigh(), 2.5f);
    }
}

struct Fault {
    const char* what;
    const char* laps;
    // 0: refused when the content loads; else the first level that plays the faulty lap (the
    // levels before it play) and the content check refuses the table too.
    int level;
    // Looked for both in the content check's output and in the log of the refused start, so the
    // two must word the fault alike.
    const char* message;
};

class LapFaults : public Laps, public ::testing::WithParamInterface<Fault> {};

// Runs each faulty table through the content check first, which finds a fault of any lap without
// playing, and then through real starts, which fail only at the level that needs the faulty lap.
TEST_P(LapFaults, AreRefusedByNameAtLoadOrWhenTheLapIsFirstPlayed) {
    const Fault& f = GetParam();
    Content(f.laps);
    std::ostringstream check;
    EXPECT_EQ(CheckContent(Dirs(), check), 3);
    EXPECT_NE(check.str().find(f.message), std::string::npos) << check.str();
    // The table is written in the main scene, so that is the file to be named, even where the
    // fault shows only against the template.
    EXPECT_NE(check.str().find("main.scene.json"), std::string::npos) << check.str();
    if (f.level > 1) {
        // Two levels back is the same template one lap earlier, as the list has two. For level 5
        // that is level 3, whose lap 2 makes speedLow 0.25 * 2 = 0.5 and is accepted.
        EXPECT_TRUE(Start(f.level - 2)) << "the lap before plays";
        EXPECT_TRUE(Start(1));
    }
    // Made after the starts that succeed, so it holds only what the refused one logs.
    LogCapture log;
    // A fault found at load has level 0 and stops any level, so level 1 stands for them.
    EXPECT_FALSE(Start(std::max(f.level, 1)));
    EXPECT_TRUE(log.Contains(f.message)) << (log.lines.empty() ? "" : log.lines.back());
}

// Faults with level 0 show from the table, the template list and the component types alone. Those
// with level 3 need the template's own objects and values, and come up at lap 2, the first that a
// table changes. The last one passes on lap 2 and fails on lap 3, where speedLow becomes 0.25 * 5
// = 1.25.
INSTANTIATE_TEST_SUITE_P(
    Tables, LapFaults,
    ::testing::Values(
        Fault{"a template not in the list", R"([ { "template": "levels/first", "values": [] } ])",
              0, "'levels/first' is not in levelSetupTemplates"},
        Fault{"two tables for one template",
              R"([ { "template": "levels/laps", "values": [] }, { "template": "levels/laps" } ])",
              0, "'levels/laps' has a lap table already"},
        Fault{"a multiplier of 0",
              R"([ { "template": "levels/laps", "values": [
                 { "component": "BlobShadow", "field": "radius", "perLap": [1, 0] } ] } ])",
              0, "multipliers must be above 0"},
        Fault{"values that end on different laps",
              R"([ { "template": "levels/laps", "values": [
                 { "component": "BlobShadow", "field": "radius", "perLap": [1, 2] },
                 { "component": "LevelSetup", "field": "speedHigh", "perLap": [1] } ] } ])",
              0, "LevelManager.laps[0].values[1].perLap': must give as many laps"},
        Fault{"an unknown component type",
              R"([ { "template": "levels/laps", "values": [
                 { "component": "Shadow", "field": "radius", "perLap": [2] } ] } ])",
              0, "'Shadow' is not a component type"},
        Fault{"a key a value does not have",
              R"([ { "template": "levels/laps", "values": [
                 { "component": "BlobShadow", "fild": "radius", "perLap": [2] } ] } ])",
              0, "LevelManager.laps[0].values[0].fild': unknown field"},
        Fault{"a table that is not a list", R"({ "template": "levels/laps" })", 0,
              "LevelManager.laps': expected an array of objects"},
        Fault{"a component its object lacks",
              R"([ { "template": "levels/laps", "values": [
                 { "object": "B", "component": "BoxCollider", "field": "size", "perLap": [2] } ] } ])",
              3, "lap 2 of 'levels/laps': values[0]: no BoxCollider on 'B' in the template"},
        Fault{"a value the template does not give",
              R"([ { "template": "levels/laps", "values": [
                 { "component": "BlobShadow", "field": "opacity", "perLap": [2] } ] } ])",
              3, "BlobShadow of 'A' gives no 'opacity'"},
        Fault{"a field that is not a number",
              R"([ { "template": "levels/laps", "values": [
                 { "component": "LevelSetup", "field": "winningButton", "perLap": [2] } ] } ])",
              0, "LevelSetup has no number field 'winningButton'"},
        Fault{"a lap whose value a component check refuses",
              R"([ { "template": "levels/laps", "values": [
                 { "component": "LevelSetup", "field": "speedLow", "perLap": [2, 5] } ] } ])",
              5, "lap 3 of 'levels/laps': "}),
    CaseName());

// Takes the last table above and checks that the report points to both ends of the fault: the
// table entry that asked for the lap, and the template's object and field that the multiplied
// value no longer suits.
TEST_F(Laps, ARefusedLapNamesTheFieldItsCheckRefused) {
    Content(R"([ { "template": "levels/laps", "values": [
                 { "component": "LevelSetup", "field": "speedLow", "perLap": [2, 5] } ] } ])");
    std::ostringstream check;
    EXPECT_EQ(CheckContent(Dirs(), check), 3);
    EXPECT_NE(check.str().find("field 'LevelManager.laps[0]': lap 3 of 'levels/laps': "),
              std::string::npos)
        << check.str();
    EXPECT_NE(
        check.str().find("levels/laps.json: object 'Level-laps': field 'LevelSetup.speedLow'"),
        std::string::npos)
        << check.str();
}
}  // namespace
