// Hostile content, as a careless designer or a player editing files would make it: every mutant
// of the shipped content is either refused by the content check and by a run (exit 3, the message
// naming file, object and field) or plays to a clean end; none crashes, hangs, or passes the check
// only to fail in the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TempDir.h"
#include "support/WholeRun.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The files whose fields are mutated, relative to the content directory; each field (a
// component's or an object's, per kind) is tried once, where it first occurs.
const std::vector<std::string> kFiles = {"main.scene.json",
                                         "scene/game.json",
                                         "player/player.json",
                                         "player/beam_fast.json",
                                         "ui/cash_icon.json",
                                         "characters/character.json",
                                         "characters/humanoid.json",
                                         "characters/humanoid_ragdoll.json",
                                         "anim/Aim.json",
                                         "materials/ground.json",
                                         "materials/laser_fast.json",
                                         "redlight/runner.json",
                                         "redlight/bullet.json",
                                         "redlight/blood.json",
                                         "levels/oldman.json",
                                         "levels/bandit.json",
                                         "levels/fire.json",
                                         "levels/running.json",
                                         "levels/redlight.json"};

// The levels in the order of the main scene's list, with the script a run of each plays.
const std::vector<std::string> kLevels = {"oldman", "bandit", "fire", "running", "redlight"};

// What a number of a field is replaced by: the usual small mistakes and an angle or speed far
// too large, which each field's own range must refuse; beyond the float range and beyond a
// whole number's range, which the reader of any field must.
const std::vector<std::string> kRangeNumbers = {"-1", "0", "1e10"};
const std::vector<std::string> kBeyondNumbers = {"1e39", "-1e39", "2147483648"};

const std::string kLongText(5000, 'x');
const std::string kLongTextRaw = '"' + kLongText + '"';

// Values that play but make no sense, so that the check must refuse them: speeds that would stop,
// reverse or finish a level at once, angles beyond a turn (a view turning to 1e10 degrees never
// gets there), animation states that do not exist. Keys of component fields, with their values.
const std::map<std::string, std::vector<std::string>> kMustRefuse = {
    {"speedLow", {"-1", "0", "1e10"}},
    {"speedHigh", {"-1", "0", "1e10"}},
    {"movingSpeed", {"-1", "0", "1e10"}},
    {"runningSpeed", {"-1", "1e10"}},
    {"flyingSpeed", {"-1", "0", "1e10"}},
    {"fallSpeed", {"-1", "0", "1e10"}},
    {"rotationSpeed", {"-1", "0", "1e10"}},
    {"playerRotationSpeed", {"-1", "0", "1e10"}},
    {"rotX", {"1e10"}},
    {"rotXMin", {"1e10"}},
    {"rotXMax", {"1e10"}},
    {"rotY0", {"1e10"}},
    {"rotY1", {"1e10"}},
    {"rotYMin", {"1e10"}},
    {"rotYMax", {"1e10"}},
    {"rotYMin2", {"1e10"}},
    {"rotYMax2", {"1e10"}},
    {"rotXEnd", {"1e10"}},
    {"rotYEnd", {"1e10"}},
    {"cam2RotY", {"1e10"}},
    {"rotYBeforeJump", {"1e10"}},
    // Names of animation states: a long text names none.
    {"defaultState", {kLongTextRaw}},
    {"runAimName", {kLongTextRaw}},
    {"fallAnimName", {kLongTextRaw}}};

bool MustRefuse(const std::string& field, const std::string& raw) {
    auto it = kMustRefuse.find(field);
    return it != kMustRefuse.end() &&
           std::find(it->second.begin(), it->second.end(), raw) != it->second.end();
}

// A value of the wrong type for each type of value.
std::string SwappedType(const Json& value) {
    if (value.is_number()) return "\"7\"";
    if (value.is_string()) return "7";
    if (value.is_boolean()) return "\"yes\"";
    if (value.is_array()) return "{}";
    if (value.is_object()) return "[]";
    return "0";
}

// An asset of another kind than the one a reference names, and one that does not exist.
std::vector<std::pair<std::string, std::string>> BadAssets(const std::string& name) {
    const std::string other = name.rfind("sounds/", 0) == 0 ? "materials/toon" : "sounds/tap";
    return {{"of another kind", other},
            {"that is an animation", "anim/Idle"},
            {"that is missing", "levels/nowhere"}};
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Edit {
    std::string file;  // relative to the content directory
    std::string text;
};

struct Mutant {
    std::string what;
    std::string level;                         // the level a run plays
    std::function<std::vector<Edit>()> edits;  // made when the mutant runs: some files are large
    // A fault of the file's text as a whole (empty, not an object): the message names the file
    // and its object, but no field.
    bool wholeFile = false;
    bool mustRefuse = false;  // a value that plays, but wrongly
};

// A field of the content and where its value is.
struct Site {
    std::string file;
    Json::json_pointer at;
    std::string kind;   // the component type, or "object" for what is not a component's
    std::string field;  // the key path within it, e.g. "mass" or "player.ref"
};

// The last key of a field path.
std::string LastKey(const std::string& field) { return field.substr(field.rfind('.') + 1); }

// Keys read by one piece of code wherever they are: a reference's parts and a component's type.
bool IsShared(const std::string& field) {
    const std::string key = LastKey(field);
    return key == "ref" || key == "component" || key == "type";
}
bool IsAsset(const std::string& field) {
    const std::string key = LastKey(field);
    return key == "asset" || key == "prefab";
}

// Keys whose values hold objects or components rather than a field's value.
bool HoldsNodes(const std::string& key) {
    return key == "children" || key == "components" || key == "objects" || key == "tracks";
}

// Every field of a tree: kind is the component type or "object", field the key path within it
// (the entries of a field's list are the field, not fields of their own).
void Walk(const Json& value, const Json::json_pointer& at, const std::string& kind,
          const std::string& field, const std::string& file, std::vector<Site>& out,
          bool entry = false) {
    if (!field.empty() && !entry) out.push_back({file, at, kind, field});
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            Walk(value[i], at / i, kind, HoldsNodes(field) ? "" : field, file, out,
                 !HoldsNodes(field));
        return;
    }
    if (!value.is_object()) return;
    const bool component = value.contains("type") && value["type"].is_string();
    const std::string ownKind = component ? value["type"].get<std::string>() : kind;
    for (const auto& [key, child] : value.items()) {
        if (HoldsNodes(key)) {
            Walk(child, at / key, ownKind, key, file, out);
        } else if (key == "overrides") {
            for (const auto& [name, node] : child.items())
                Walk(node, at / key / name, "object", "", file, out);
        } else {
            Walk(child, at / key, ownKind, field.empty() || component ? key : field + "." + key,
                 file, out);
        }
    }
}

// The file's text with the value at `at` replaced by raw JSON text (which may be beyond what a
// parsed document can hold, such as 1e999).
std::string Replace(const Json& doc, const Json::json_pointer& at, const std::string& raw) {
    const std::string marker = "@@mutant@@";
    Json copy = doc;
    copy[at] = marker;
    std::string text = copy.dump(1);
    text.replace(text.find('"' + marker + '"'), marker.size() + 2, raw);
    return text;
}

std::string LevelOf(const std::string& file, std::size_t index) {
    for (const auto& level : kLevels)
        if (file == "levels/" + level + ".json") return level;
    if (file.rfind("redlight/", 0) == 0) return "redlight";
    return kLevels[index % kLevels.size()];  // shared files: tried in every level in turn
}

class MutantTable {
public:
    explicit MutantTable(const fs::path& content) : content_(content) {
        for (const auto& file : kFiles) docs_[file] = Json::parse(Read(content / file));
        FieldMutants();
        FileMutants();
        TemplateMutants();
    }
    const std::vector<Mutant>& Mutants() const { return mutants_; }

private:
    void Add(std::string what, const std::string& level, std::function<std::vector<Edit>()> edits,
             bool wholeFile = false, bool mustRefuse = false) {
        mutants_.push_back({std::move(what), level, std::move(edits), wholeFile, mustRefuse});
    }
    void AddValue(const Site& site, const std::string& what, const std::string& raw,
                  const Json::json_pointer& at) {
        const Json& doc = docs_.at(site.file);
        Add(
            site.file + " " + site.kind + "." + site.field + " " + what,
            LevelOf(site.file, mutants_.size()),
            [&doc, file = site.file, at, raw] {
                return std::vector<Edit>{{file, Replace(doc, at, raw)}};
            },
            false, site.kind != "object" && MustRefuse(site.field, raw));
    }

    // The range values go to every numeric field, as each component has its own limits. What a
    // component's field reader refuses alike for all its fields (a number beyond float or whole
    // number range, a value of the wrong type, a long text) goes to the first component field of
    // each shape and to every field read by code of its own (an object's keys, clips, materials,
    // scene files); a number beyond the JSON reader's range, once a file.
    void FieldMutants() {
        std::set<std::string> seen;
        for (const auto& file : kFiles) {
            const Json& doc = docs_[file];
            std::vector<Site> sites;
            Walk(doc, Json::json_pointer(), "object", "", file, sites);
            bool beyondParser = false;
            for (const auto& site : sites) {
                const Json& value = doc[site.at];
                const bool own = site.kind == "object";
                Json::json_pointer leaf = site.at;
                while (doc[leaf].is_array() && !doc[leaf].empty()) leaf = leaf / 0;
                const bool number = doc[leaf].is_number();
                const std::string shape =
                    std::string(value.type_name()) + (number ? " of numbers" : "");
                const std::string name =
                    IsShared(site.field) ? LastKey(site.field) : site.kind + "." + site.field;
                if (!seen.insert(name + "/" + shape).second) continue;
                const bool generic = own || seen.insert("any component/" + shape).second;
                if (generic)
                    AddValue(site, "as " + SwappedType(value), SwappedType(value), site.at);
                if (number) {
                    for (const auto& n : kRangeNumbers) AddValue(site, "= " + n, n, leaf);
                    if (generic)
                        for (const auto& n : kBeyondNumbers) AddValue(site, "= " + n, n, leaf);
                    if (!std::exchange(beyondParser, true))
                        AddValue(site, "= 1e999", "1e999", leaf);
                }
                if (value.is_string() && (generic || !IsShared(site.field)))
                    AddValue(site, "of 5000 characters", kLongTextRaw, site.at);
                if (value.is_string() && IsAsset(site.field))
                    for (const auto& [why, asset] : BadAssets(value.get<std::string>()))
                        AddValue(site, "naming an asset " + why, Json(asset).dump(), site.at);
            }
        }
    }

    // Faults of a file's text: cut short, empty, not an object, a key given twice.
    void FileMutants() {
        struct TextFault {
            const char* what;
            std::string (*text)(const std::string& original, const Json& doc);
            bool wholeFile;
        };
        static const TextFault kFaults[] = {
            {"cut in half",
             [](const std::string& t, const Json&) { return t.substr(0, t.size() / 2); }, false},
            {"with its first key twice",
             [](const std::string&, const Json& doc) {
                 std::string text = doc.dump(1);
                 const auto first = doc.begin();
                 return text.insert(1, Json(first.key()).dump() + ": " + first->dump() + ",");
             },
             false},
            {"empty", [](const std::string&, const Json&) { return std::string(); }, true},
            {"an array", [](const std::string&, const Json&) { return std::string("[]"); }, true},
        };
        for (const auto& file : kFiles)
            for (const auto& fault : kFaults)
                Add(
                    file + " " + fault.what, LevelOf(file, mutants_.size()),
                    [this, file, &fault] {
                        return std::vector<Edit>{
                            {file, fault.text(Read(content_ / file), docs_.at(file))}};
                    },
                    fault.wholeFile);
    }

    // Level templates that would build themselves: the game scene, the main scene, a level
    // nesting itself, and two levels nesting each other.
    void TemplateMutants() {
        const Json::json_pointer templates(
            "/objects/0/overrides/Managers/components/0/levelSetupTemplates/0");
        for (const std::string name : {"scene/game", "main"}) {
            Add("the level list naming " + name, "oldman", [this, templates, name] {
                return std::vector<Edit>{
                    {"main.scene.json",
                     Replace(docs_["main.scene.json"], templates, Json{{"asset", name}}.dump())}};
            });
        }
        auto nesting = [this](const std::string& level, const std::string& nested) {
            Json doc = docs_["levels/" + level + ".json"];
            doc["children"].push_back({{"prefab", "levels/" + nested}});
            return Edit{"levels/" + level + ".json", doc.dump(1)};
        };
        Add("a level nesting itself", "oldman",
            [nesting] { return std::vector<Edit>{nesting("oldman", "oldman")}; });
        Add("two levels nesting each other", "oldman", [nesting] {
            return std::vector<Edit>{nesting("oldman", "bandit"), nesting("bandit", "oldman")};
        });
        Add("a character nesting itself", "oldman", [this] {
            Json doc = docs_["characters/character.json"];
            doc["children"].push_back({{"prefab", "characters/character"}});
            return std::vector<Edit>{{"characters/character.json", doc.dump(1)}};
        });
    }

    fs::path content_;
    std::map<std::string, Json> docs_;
    std::vector<Mutant> mutants_;
};

struct Figures {
    std::atomic<int> refused{0}, accepted{0}, crashes{0}, hangs{0};
    std::mutex mutex;
    std::vector<std::string> faults;

    void Fault(const Mutant& m, const std::string& why, const std::string& output) {
        std::lock_guard lock(mutex);
        faults.push_back(m.what + ": " + why + "\n" + output.substr(0, 600));
    }
};

bool IsCrash(int status) { return status >= 128 && status != 124; }

// One worker's copy of the content: each mutant's files are written over it, then put back.
class Worker {
public:
    Worker() { fs::copy(SPEEDGAME_CONTENT_DIR, dir_.File("content"), fs::copy_options::recursive); }

    void Try(const Mutant& m, Figures& figures) {
        std::vector<Edit> edits = m.edits();
        for (const auto& e : edits) std::ofstream(dir_.File("content/" + e.file)) << e.text;
        try {
            Judge(m, figures);
        } catch (const std::exception& e) {  // e.g. a trace cut off mid-line
            figures.Fault(m, std::string("its run could not be read: ") + e.what(), "");
        }
        for (const auto& e : edits)
            fs::copy_file(fs::path(SPEEDGAME_CONTENT_DIR) / e.file, dir_.File("content/" + e.file),
                          fs::copy_options::overwrite_existing);
    }

private:
    void Judge(const Mutant& m, Figures& figures) {
        const std::string content = dir_.File("content");
        // A hang ends at the guard's limit with 124; a crash shows as 128 and the signal.
        const std::string guard = "timeout -k 5 30";
        WholeRun::Result check = WholeRun::Shell(guard + " " + SPEEDGAME_BINARY +
                                                 " --check-content --content " + content + " 2>&1");
        fs::remove_all(dir_.File("data"));
        WholeRun::Result run =
            WholeRun{.script = WholeRun::Solution(m.level + ".win.script"),
                     .content = content,
                     .seconds = 25,
                     .options = "--level " + std::to_string(LevelNumber(m.level)),
                     .guard = guard}
                .Play(dir_);
        if (check.status == 124 || run.status == 124) ++figures.hangs;
        if (IsCrash(check.status) || IsCrash(run.status)) ++figures.crashes;
        if (check.status == 3) {
            ++figures.refused;
            // A fault of the whole text has no field to name; any other names its field.
            const bool named = check.output.find(".json: object '") != std::string::npos &&
                               (m.wholeFile || check.output.find("field '") != std::string::npos);
            if (!named)
                figures.Fault(m, "refused without naming file, object and field", check.output);
            if (run.status != 3 && run.status != 0)
                figures.Fault(m, "the run ended with " + std::to_string(run.status), run.output);
        } else if (check.status == 0) {
            ++figures.accepted;

            if (m.mustRefuse)
                figures.Fault(m, "the check accepted a value that makes no sense", "");
            if (run.status != 0)
                figures.Fault(m,
                              "the check said OK, the run ended with " + std::to_string(run.status),
                              run.output);
        } else {
            figures.Fault(m, "the check ended with " + std::to_string(check.status), check.output);
        }
    }

    static int LevelNumber(const std::string& level) {
        for (std::size_t i = 0; i < kLevels.size(); ++i)
            if (kLevels[i] == level) return static_cast<int>(i) + 1;
        return 1;
    }

    TempDir dir_;
};
}  // namespace

TEST(ContentMutation, EveryMutantIsRefusedByNameOrPlaysToACleanEnd) {
    MutantTable table(SPEEDGAME_CONTENT_DIR);
    const auto& mutants = table.Mutants();
    Figures figures;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            Worker worker;
            for (std::size_t m; (m = next++) < mutants.size();) worker.Try(mutants[m], figures);
        });
    for (auto& w : workers) w.join();

    std::ostringstream line;
    line << "mutants " << mutants.size() << ", refused " << figures.refused << ", accepted "
         << figures.accepted << ", crashes " << figures.crashes << ", hangs " << figures.hangs;
    std::cout << line.str() << "\n";
    RecordProperty("figures", line.str());
    EXPECT_EQ(figures.crashes, 0);
    EXPECT_EQ(figures.hangs, 0);
    for (const auto& fault : figures.faults) ADD_FAILURE() << fault;
}
