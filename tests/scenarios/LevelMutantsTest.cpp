// Mutants of the shipped levels, each refused by the content check and by a run naming file,
// object and field, or played through the headless runner to an end within the level's bound:
// of their shape (width, depth, components an instance adds, size), which must hold in any
// build, the sanitizers' included; and of what each level needs to be able to end (its agents,
// their colliders, tags and states, the counts and references its rules use, how long its parts
// take), whose plays are longer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/ContentCheck.h"
#include "app/HeadlessRunner.h"
#include "platform/content/ContentError.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Braces pick the string constructor that takes an iterator pair, and binary mode keeps the bytes
// as they are on disk. A file that can't be opened reads as an empty string, which the JSON parser
// then rejects by throwing.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The levels in the order of the main scene's list.
int LevelNumber(const std::string& level) {
    // The position in this array plus one is the number handed to the runner, so the order has to
    // follow the scene's list: "fire" is at index 2 and plays as level 3. A level added here also
    // needs the loop's bound of 5 raised.
    const char* const kLevels[] = {"oldman", "bandit", "fire", "running", "redlight"};
    for (int i = 0; i < 5; ++i)
        if (level == kLevels[i]) return i + 1;
    // A name outside the list falls back to level 1 without an error.
    return 1;
}

// The object at a path of child names below a tree's root ("Traffic/CarA1").
Json& At(Json& root, const std::string& path) {
    // A pointer, because it moves down the tree one name at a time and a reference can't be
    // rebound. For "GirlSpot/Girl" it goes from the root to GirlSpot and then to Girl; an empty
    // path leaves it on the root.
    Json* node = &root;
    std::istringstream names(path);
    for (std::string name; std::getline(names, name, '/');) {
        Json* next = nullptr;
        // On a mutable object, operator[] adds a null "children" where there is none, and looping
        // over null does nothing, so a leaf ends in the throw below. There is no break: of several
        // children with one name, the last is taken.
        for (auto& child : (*node)["children"])
            if (child.value("name", "") == name) next = &child;
        // Throwing fails the case at once when a level's objects are renamed, rather than letting
        // an unchanged level pass for a mutant.
        if (!next) throw std::runtime_error("the content has no object '" + path + "'");
        node = next;
    }
    return *node;
}
// Gives the first component of the type, as a reference into the document, so writing through it
// changes the mutant. Adding to or erasing from that components array afterwards can leave the
// reference dangling.
Json& Component(Json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " on '" + object.value("name", "?") + "'");
}
// Takes away the first component of the type and leaves any later one. Unlike Component it doesn't
// throw when there is none: the document then stays as it was, and the case fails because the
// expected refusal doesn't come.
void Remove(Json& object, const std::string& type) {
    auto& list = object["components"];
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)["type"] == type) {
            // Erasing invalidates the iterator, so the function has to return here and not go
            // round the loop again.
            list.erase(it);
            return;
        }
}
// An animator's clips without one of them.
Json ClipsWithout(const Json& clips, const std::string& clip) {
    // Made an array from the start, so that a list with nothing kept is written as [] and not as
    // null.
    Json kept = Json::array();
    for (const auto& c : clips)
        if (c["asset"] != "anim/" + clip) kept.push_back(c);
    return kept;
}
Json HumanoidClips() {
    // Reads the clips by position, so the file's first component must be the one that holds them.
    // The return value is copied out before the parsed temporary is destroyed.
    return Json::parse(Read(fs::path(SPEEDGAME_CONTENT_DIR) /
                            "characters/humanoid.json"))["components"][0]["clips"];
}

// A chain of objects `depth` deep, as text (too deep for a parsed document to be written back).
std::string Nested(int depth) {
    // Each level nests two JSON values, an object and its array. So 300 levels are about 600
    // values, past the limit of 256 objects but within that of 1024 values, while 20000 levels
    // pass the value limit. That is why the two cases expect different messages.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}
// A level file with `children` (JSON text) put first among its root's children.
std::string WithChildren(const std::string& level, const std::string& children) {
    std::string text = Read(fs::path(SPEEDGAME_CONTENT_DIR) / ("levels/" + level + ".json"));
    // The search is on plain text, so the level file has to spell the key with exactly this
    // spacing, and its first occurrence has to be the root's. The ", " added after the new
    // children also needs at least one child to follow them.
    const std::string key = "\"children\": [";
    return text.insert(text.find(key) + key.size(), children + ", ");
}

// One case of the tables below. The cases fill it by position, so a new field belongs at the end
// with a default; one put in between would shift the values of the cases already written.
struct Mutant {
    const char* what;
    const char* level;  // the level a run plays
    const char* file;   // the file changed, under the content directory
    // The changed file's text, from its parsed document (a no-op for text of its own).
    std::function<std::string(Json&)> text;
    // What the refusal names right after the file ("object '...': field '...'") and, further
    // on, why; both empty: the check accepts the mutant and its play must end within its bound.
    const char* named;
    // Looked for from the place where `named` was found. Left empty, it matches at once and asks
    // for nothing more.
    const char* why = "";
    double bound =
        120;  // the level's bound of play (its playLimit, else 120 s), as the mutant leaves it
    // A level template, which a run loads only when it plays it, is named by the run from its
    // own file.
    const char* runFile = nullptr;
    bool byTheGuard = false;  // nothing in the level can end it: the guard must
    // Zero means that LevelNumber(level) decides. The case with a sixth template sets 6, as no
    // name in that list stands for it.
    int levelNumber = 0;      // the level a run plays when it is not the named one's
};

// Turns a change of the parsed document into a function that gives the file's text. The change is
// captured by copy because the returned function is kept in the test's parameter and outlives this
// call.
std::function<std::string(Json&)> Edit(std::function<void(Json&)> edit) {
    return [edit](Json& doc) {
        edit(doc);
        return doc.dump(1);
    };
}
// For files written as raw text. The text is built when the case runs and not when the tables are
// set up, so the parameters don't hold megabytes of JSON.
std::function<std::string(Json&)> Text(std::function<std::string()> text) {
    return [text](Json&) { return text(); };
}

// Shared by the three suites below: one Run writes the mutant, puts it through the content check,
// plays it and compares both results with what the case expects.
class Mutants : public ::testing::TestWithParam<Mutant> {
protected:
    void Run() {
        const Mutant& m = GetParam();
        // The mutant keeps its relative path under a content directory of its own, so it can stand
        // in for the shipped file of that path.
        const fs::path changed = dir.Path() / "content" / m.file;
        fs::create_directories(changed.parent_path());
        // Parsed for raw-text cases too, which ignore it.
        Json doc = Json::parse(Read(fs::path(SPEEDGAME_CONTENT_DIR) / m.file));
        // The stream is a temporary that closes at the end of the statement, so the whole file is
        // on disk before the check reads it.
        std::ofstream(changed, std::ios::binary) << m.text(doc);
        // Two directories joined by a colon, the mutant's first: it holds just the changed file,
        // and the rest of the content comes from the shipped directory.
        const std::string content = dir.File("content") + ":" + SPEEDGAME_CONTENT_DIR;

        std::ostringstream checked;
        const int check = CheckContent(content, checked);
        // The first character of an empty `named` is the terminating zero, which reads as false:
        // the mutant is then expected to be accepted.
        const bool refused = *m.named;
        auto named = [&](const std::string& said, const char* file) {
            // Builds, for example, "levels/oldman.json: object 'OldManLevel/OldMan': field 'tag'".
            // The inner brackets make the first addition one with a std::string, since two C
            // strings can't be added.
            const auto at = said.find(file + (": " + std::string(m.named)));
            // Searching on from `at` keeps the reason from being matched in a message that came
            // before the named one.
            return at != std::string::npos && said.find(m.why, at) != std::string::npos;
        };
        if (refused) {
            EXPECT_EQ(check, 3) << checked.str();
            EXPECT_TRUE(named(checked.str(), m.file)) << checked.str();
        } else {
            EXPECT_EQ(check, 0) << checked.str();
        }
        Options o;
        o.headless = true;
        o.dataDir = dir.File("data");
        o.contentDir = content;
        // The number picks the template by its place in the scene's list, while the script below
        // is still chosen by name.
        o.level = m.levelNumber ? m.levelNumber : LevelNumber(m.level);
        // The bandit's losing script has a number in its name, "bandit.lose1.script"; the others
        // are of the form "oldman.lose.script". Wrapping "bandit" in a std::string compares the
        // characters and not two pointers.
        o.script =
            WholeRun::Solution(std::string(m.level) +
                               (m.level == std::string("bandit") ? ".lose1" : ".lose") + ".script");
        o.trace = dir.File("trace.jsonl");
        // A coarse step keeps long plays cheap: the default bound of 120 s plus 5 is 2500 steps of
        // 0.05 s.
        o.dt = 0.05;
        o.seconds = m.bound + 5;  // the bound, then the longest end delay
        o.seed = 3;
        // A template loaded in the middle of a run throws out of it; main reports that alike.
        int run = 3;
        std::string said;
        try {
            run = RunHeadless(o);
        } catch (const platform::ContentError& e) {
            // On this path `run` keeps its initial 3, so a thrown refusal and a returned one go
            // through the same expectations below.
            said = e.what();
        }
        // A run refused early may leave no trace file, which then counts as an empty trace.
        const TraceLines trace = fs::exists(*o.trace) ? ReadTrace(*o.trace) : TraceLines{};
        // Adds the logged messages to the exception's text, so a refusal is found whichever way it
        // was reported.
        for (const auto& log : Events(trace, "log")) said += log["msg"].get<std::string>() + "\n";
        if (refused) {
            EXPECT_EQ(run, 3) << said;
            // With runFile set, the check and the run name different files: for the sixth template
            // the check points at main.scene.json and the run at character.json. `named` would
            // look for the scene's file and object, so only the run's file and the reason are
            // asked for.
            if (m.runFile) {
                EXPECT_NE(said.find(std::string(m.runFile) + ": "), std::string::npos) << said;
            }
            EXPECT_TRUE(m.runFile ? said.find(m.why) != std::string::npos : named(said, m.file))
                << said;
            // Refused cases end here, as the expectations below need a finished play.
            RecordProperty("outcome", "refused");
            return;
        }
        // A fatal assertion returns from the function it stands in, which has to be void. Here
        // that skips the reading of an ending that may not exist.
        ASSERT_EQ(run, 0) << said;
        const auto end = Find(trace, "endgame");
        ASSERT_FALSE(end.is_null()) << "the level never ended";
        // One second of slack over the bound. The run itself lasts 5 s longer, so with a bound of
        // 40 an end at 43 s is reported as late, not as missing.
        EXPECT_LE(TimeOf(end), m.bound + 1) << "it ended beyond its bound";
        // The trace shows the guard by its log message alone, so rewording that message means
        // changing the text searched for here.
        bool guarded = false;
        for (const auto& log : Events(trace, "log"))
            guarded = guarded || log["msg"].get<std::string>().find("still undecided after") !=
                                     std::string::npos;
        if (guarded) {
            EXPECT_EQ(end["victory"], false) << "the guard ends a level as a loss";
        }
        // Holds one way only: a case marked byTheGuard must be ended by the guard, while an
        // unmarked one may end either way, and the recorded property tells which.
        EXPECT_TRUE(guarded || !m.byTheGuard) << "ended by itself";
        RecordProperty("outcome", guarded ? "ended by the guard" : "ended");
    }

    // Google Test makes a new fixture for each case, so no mutant sees the content, saved data or
    // trace of another.
    TempDir dir;
};

// A class of its own gives these cases a suite name of their own, by which a test run can include
// or leave them out.
class StructureMutants : public Mutants {};
// Too slow for the sanitizers' build: half a million objects made before the refusal.
class WideMutants : public Mutants {};
class LevelNeedMutants : public Mutants {};
}  // namespace

TEST_P(StructureMutants, AreRefusedByNameOrPlayToAnEnd) { Run(); }

// Several limits are tried from both sides: 200 nested objects are accepted and 300 refused. The
// size case pads with 9 << 20 = 9437184 spaces, over the 8388608 bytes of 8 MiB; as they are only
// white space, no other limit is involved.
INSTANTIATE_TEST_SUITE_P(
    Cases, StructureMutants,
    ::testing::Values(
        // Width (beyond the limit: WideMutants).
        Mutant{"two thousand more objects side by side", "oldman", "levels/oldman.json", Text([] {
                   // One object here and 1999 from the loop make 2000, far below the limit of
                   // 500000.
                   std::string many = "{}";
                   for (int i = 1; i < 2000; ++i) many += ", {}";
                   return WithChildren("oldman", many);
               }),
               ""},
        // Depth.
        Mutant{"objects nested 200 deep", "oldman", "levels/oldman.json",
               Text([] { return WithChildren("oldman", Nested(200)); }), ""},
        Mutant{"objects nested 300 deep", "oldman", "levels/oldman.json",
               Text([] { return WithChildren("oldman", Nested(300)); }),
               "object 'OldManLevel/N/N/N", "field 'children': objects nest more than 256 deep"},
        Mutant{"objects nested 20000 deep", "oldman", "levels/oldman.json",
               Text([] { return WithChildren("oldman", Nested(20'000)); }),
               "object 'OldManLevel/N/N/N", "field 'children': nests values more than 1024 deep"},
        Mutant{"a value nested a million arrays deep", "oldman", "levels/oldman.json",
               [](Json& doc) {
                   // A marker that is swapped for the deep value once the document is text, so
                   // that the JSON library never has to hold or write a million nested arrays.
                   Component(doc, "LevelSetupOldMan")["rotX"] = "@@";
                   std::string text = doc.dump(1);
                   // The 4 characters replaced are the two signs and their quotes, so the arrays
                   // stand as a value and not inside a string.
                   return text.replace(text.find("\"@@\""), 4,
                                       std::string(1'000'000, '[') + std::string(1'000'000, ']'));
               },
               "object 'OldManLevel': field 'LevelSetupOldMan.rotX'",
               "nests values more than 1024 deep"},
        // Components an instance adds to its template's.
        Mutant{"an instance adding 130 components its template lacks", "oldman",
               "levels/oldman.json", Edit([](Json& doc) {
                   // Repeats of one type are added to the instance, and the empty `named` says
                   // that this must load and play to an end.
                   for (int i = 0; i < 130; ++i)
                       At(doc, "Player")["components"].push_back({{"type", "FaceChangeScript"}});
               }),
               ""},
        Mutant{"an instance adding 1000 components its template lacks", "oldman",
               "levels/oldman.json", Edit([](Json& doc) {
                   for (int i = 0; i < 1000; ++i)
                       At(doc, "Player")["components"].push_back({{"type", "GirlAnimScript"}});
               }),
               ""},
        // Size.
        Mutant{"a level file of 9 MiB", "oldman", "levels/oldman.json",
               Text([] { return WithChildren("oldman", std::string(9 << 20, ' ') + "{}"); }),
               "object 'levels/oldman': is", "more than the 8 MiB a content file may hold"}),
    CaseName());

TEST_P(WideMutants, AreRefusedByName) { Run(); }

INSTANTIATE_TEST_SUITE_P(
    Cases, WideMutants,
    ::testing::Values(Mutant{
        "six hundred thousand objects side by side", "oldman", "levels/oldman.json", Text([] {
            // 600000 objects take 2 + 599999 * 3 = 1799999 bytes, well under the 8 MiB limit, so
            // it is the count of objects that refuses the file and not its size.
            std::string many = "{}";
            for (int i = 1; i < 600'000; ++i) many += ",{}";
            return WithChildren("oldman", many);
        }),
        "object 'OldManLevel/#", "field 'children': the file makes more than 500000 objects"}),
    CaseName());

TEST_P(LevelNeedMutants, AreRefusedByNameOrPlayToAnEndWithinTheBound) { Run(); }

namespace {
// The level set-up's component of a level file.
Json& SetUp(Json& doc) { return doc["components"][0]; }
}  // namespace

// Nearly all of these break one need and expect the message to name it. The two with an empty
// `named` are valid content that must end in time. Edits that use an index, such as erase(1) or
// guns[0], depend on the order in the shipped files.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelNeedMutants,
    ::testing::Values(
        // The level list.
        Mutant{
            "a level list naming a template without a level setup", "oldman", "main.scene.json",
            Edit([](Json& doc) {
                // The new entry follows the five shipped ones, so it is index 5 in the refusal and
                // level 6 in the run.
                doc["objects"][0]["overrides"]["Managers"]["components"][0]["levelSetupTemplates"]
                    .push_back({{"asset", "characters/character"}});
            }),
            "object 'Game/Managers': field 'LevelManager.levelSetupTemplates[5]'",
            "has no level set-up on its root", 120, "character.json", false, 6},
        Mutant{"a second level setup in a level", "redlight", "levels/redlight.json",
               Edit([](Json& doc) {
                   At(doc, "Robot")["components"].push_back({{"type", "LevelSetup"}});
               }),
               "object 'RedLightLevel': field 'LevelSetupSquidGame.type'",
               "a second level set-up, on 'Robot'"},
        // What every level has: the player's hand and the characters' ragdolls.
        Mutant{"a player hand that cannot cast", "oldman", "player/player.json",
               Edit([](Json& doc) {
                   // The clip is removed by position: the expected message holds only while the
                   // second clip is the one behind the state 'Cast'.
                   Json& animator = Component(doc, "Animator");
                   animator["clips"].erase(1);
               }),
               "object 'Player': field 'Player.anim'", "no state 'Cast'"},
        Mutant{"a character without its ragdoll", "oldman", "characters/character.json",
               Edit([](Json& doc) { Component(doc, "RagdollHumanoid").erase("ragdollTransf"); }),
               "object 'Character': field 'RagdollHumanoid.ragdollTransf'", "must be set"},
        Mutant{"a ragdoll posed from a figure of another shape", "oldman",
               "characters/character.json", Edit([](Json& doc) {
                   // Only one of the two references moves, so the ragdoll and the figure it is
                   // posed from no longer match in shape.
                   Component(doc, "RagdollHumanoid")["animTransf"] = {{"ref", "Figure/Hips"}};
               }),
               "object 'Character': field 'RagdollHumanoid.ragdollTransf'",
               "must have the shape of animTransf"},
        // The old man.
        Mutant{"an old man without his tag", "oldman", "levels/oldman.json",
               Edit([](Json& doc) { At(doc, "OldMan").erase("tag"); }),
               "object 'OldManLevel/OldMan': field 'tag'", "must be \"OldMan\""},
        Mutant{"an old man without his collider", "oldman", "levels/oldman.json",
               Edit([](Json& doc) { Remove(At(doc, "OldMan"), "BoxCollider"); }),
               "object 'OldManLevel/OldMan': field 'components'", "needs an enabled collider"},
        Mutant{"a level without its old man", "oldman", "levels/oldman.json",
               Edit([](Json& doc) { SetUp(doc)["oldMan"] = nullptr; }),
               "object 'OldManLevel': field 'LevelSetupOldMan.oldMan'", "crossing"},
        Mutant{"an old man left out of the speed agents", "oldman", "levels/oldman.json",
               Edit([](Json& doc) { SetUp(doc)["speedAgents"] = Json::array(); }),
               "object 'OldManLevel': field 'LevelSetupOldMan.oldMan'", "speedAgents"},
        Mutant{"a crossing longer than the bound of its level", "oldman", "levels/oldman.json",
               Edit([](Json& doc) {
                   // The limit goes down along with the speed, and the case's own bound of 20
                   // repeats it.
                   SetUp(doc)["playLimit"] = 20;
                   Component(At(doc, "OldMan"), "SpeedAgentOldMan")["movingSpeed"] = 0.1;
               }),
               "object 'OldManLevel': field 'LevelSetupOldMan.oldMan'", "playLimit", 20},
        Mutant{"a bystander without a horror state", "oldman", "levels/oldman.json",
               Edit([](Json& doc) {
                   // The override gives this one bystander a full clip list less a single clip, so
                   // the missing state is the one thing to refuse and the other characters keep
                   // theirs. The braces around the pairs make an array of one component.
                   At(doc, "Bystanders/Bystander1/Character")["overrides"]["Figure"] = {
                       {"components",
                        {{{"type", "Animator"},
                          {"clips", ClipsWithout(HumanoidClips(), "Horror03")}}}}};
               }),
               "object 'OldManLevel/Bystanders/Bystander1': field 'Extra.anim'",
               "no state 'Horror03'"},
        // The bandit.
        Mutant{"fewer chasers than the hits that win", "bandit", "levels/bandit.json",
               Edit([](Json& doc) { SetUp(doc)["chasers"].erase(2); }),
               "object 'BanditLevel': field 'LevelSetupBandit.chasers'", "at least"},
        Mutant{"a bullet without its tag", "bandit", "levels/bandit.json",
               Edit([](Json& doc) { At(doc, "Bullet").erase("tag"); }),
               "object 'BanditLevel/Bullet': field 'tag'", "LevelBanditBullet"},
        Mutant{"a bullet without its collider", "bandit", "levels/bandit.json",
               Edit([](Json& doc) { Remove(At(doc, "Bullet"), "SphereCollider"); }),
               "object 'BanditLevel/Bullet': field 'components'", "collider"},
        Mutant{"a knife bandit without his trigger", "bandit", "levels/bandit.json",
               Edit([](Json& doc) { Remove(At(doc, "KnifeBandit"), "BoxCollider"); }),
               "object 'BanditLevel/KnifeBandit': field 'components'", "trigger collider"},
        Mutant{"a girl without her dodge", "bandit", "levels/bandit.json", Edit([](Json& doc) {
                   Json& animator = Component(At(doc, "GirlSpot/Girl"), "Animator");
                   // ClipsWithout returns a new array before the assignment starts, so the list
                   // can be read and replaced in one statement.
                   animator["clips"] = ClipsWithout(animator["clips"], "Dodge");
               }),
               "object 'BanditLevel/GirlSpot/Girl': field 'SpeedAgentGirl.anim'",
               "no state 'Dodge'"},
        // The gunman's line runs along X through the girl and the knife bandit: turned a
        // quarter, it meets neither, and the bound the level states (playLimit 40) ends it.
        Mutant{"a bullet aimed past the girl and the knife bandit", "bandit", "levels/bandit.json",
               Edit([](Json& doc) {
                   // The case has to spell out the null runFile to reach the byTheGuard flag
                   // behind it. The play must then end as a loss, through the guard, by 41 s.
                   At(doc, "AimPoint")["position"] = {-3.4, 1.4, 40};
               }),
               "", "", 40, nullptr, true},
        // The fire.
        Mutant{"a level without its girl", "fire", "levels/fire.json",
               Edit([](Json& doc) { SetUp(doc)["girl"] = nullptr; }),
               "object 'FireLevel': field 'LevelSetupFire.girl'", "her fall decides"},
        Mutant{"a falling girl without her trigger", "fire", "levels/fire.json",
               Edit([](Json& doc) { Remove(At(doc, "Girl"), "BoxCollider"); }),
               "object 'FireLevel/Girl': field 'components'", "trigger collider"},
        Mutant{"a level without ground", "fire", "levels/fire.json",
               Edit([](Json& doc) { At(doc, "Scenery/Ground").erase("tag"); }),
               "object 'FireLevel': field 'LevelSetupFire.girl'", "\"Ground\""},
        Mutant{"a mattress without its tag", "fire", "levels/fire.json",
               Edit([](Json& doc) { At(doc, "FireFighterTeam/Matress").erase("tag"); }),
               "object 'FireLevel/FireFighterTeam': field 'FireFighterTeam.matressObj'",
               "\"Matress\""},
        Mutant{"a fall longer than the bound of its level", "fire", "levels/fire.json",
               Edit([](Json& doc) {
                   // As with the slow crossing, the limit and the speed change together, and the
                   // bound of 5 matches the new limit.
                   SetUp(doc)["playLimit"] = 5;
                   Component(At(doc, "Girl"), "Girl")["fallSpeed"] = 0.1;
               }),
               "object 'FireLevel': field 'LevelSetupFire.girl'", "playLimit", 5},
        // The race.
        Mutant{"a race of one runner", "running", "levels/running.json",
               Edit([](Json& doc) { SetUp(doc)["runners"].erase(1); }),
               "object 'RunningLevel': field 'LevelSetupRunning.runners'", "two different"},
        Mutant{"a main runner left out of the speed agents", "running", "levels/running.json",
               Edit([](Json& doc) { SetUp(doc)["speedAgents"].erase(0); }),
               "object 'RunningLevel': field 'LevelSetupRunning.runners[0]'", "speedAgents"},
        Mutant{"a runner at a tenth of a running speed", "running", "levels/running.json",
               Edit([](Json& doc) {
                   // Here the level's limit is left alone: the rival's speed by itself makes the
                   // race too long.
                   Component(At(doc, "Rival"), "SpeedAgentRunner")["runningSpeed"] = 0.1;
               }),
               "object 'RunningLevel': field 'LevelSetupRunning.runners[1]'", "playLimit"},
        // Red light.
        Mutant{"a level without its main character", "redlight", "levels/redlight.json",
               Edit([](Json& doc) { SetUp(doc)["mc"] = nullptr; }),
               "object 'RedLightLevel': field 'LevelSetupSquidGame.mc'", "ends the level"},
        Mutant{"a main character left out of the speed agents", "redlight", "levels/redlight.json",
               Edit([](Json& doc) { SetUp(doc)["speedAgents"] = Json::array(); }),
               "object 'RedLightLevel': field 'LevelSetupSquidGame.mc'", "speedAgents"},
        Mutant{"bullets from a template without a bullet", "redlight", "levels/redlight.json",
               Edit([](Json& doc) {
                   SetUp(doc)["bulletTemplate"] = {{"asset", "redlight/blood"}};
               }),
               "object 'RedLightLevel': field 'LevelSetupSquidGame.bulletTemplate'",
               "has no Bullet on its root"},
        Mutant{"two extras of one player index", "redlight", "levels/redlight.json",
               Edit([](Json& doc) {
                   // Gives Runner4 an index that another extra already has; the refusal points at
                   // the later of the two in the list.
                   Component(At(doc, "Runner4"), "SquidGameExtra")["playerIndex"] = 3;
               }),
               "object 'RedLightLevel': field 'LevelSetupSquidGame.extras[4]'",
               "has playerIndex 3"},
        Mutant{"an extra with a player index beyond the extras", "redlight", "levels/redlight.json",
               Edit([](Json& doc) {
                   Component(At(doc, "Runner4"), "SquidGameExtra")["playerIndex"] = 100000;
               }),
               "object 'RedLightLevel': field 'LevelSetupSquidGame.extras[4]'",
               "has playerIndex 100000"},
        Mutant{"a gun that is not of the level", "redlight", "levels/redlight.json",
               Edit([](Json& doc) {
                   Component(At(doc, "GuardL16/Gun"), "Gun")["squidGame"] = nullptr;
               }),
               "object 'RedLightLevel': field 'LevelSetupSquidGame.guns[0]'", "its squidGame"},
        Mutant{"a robot that sees all around", "redlight", "levels/redlight.json",
               Edit([](Json& doc) {
                   // The bound of 30 repeats this limit, so the run lasts 35 s and the end must
                   // come by 31 s. byTheGuard stays false, so the case passes whether the robot's
                   // sight or the guard ends the level.
                   SetUp(doc)["playLimit"] = 30;
                   // The arc and the field of view each have an angle of their own, so both are
                   // opened to the full circle to keep them in step.
                   Component(At(doc, "Robot/Head/VisionArc"), "ArcFOV")["viewAngle"] = 360;
                   Component(At(doc, "Robot/Head/FieldOfView"), "FieldOfView")["viewAngle"] = 360;
               }),
               "", "", 30}),
    CaseName());
