// The game goes on after the last template: a fresh record played through levels 1-7 by the
// committed win scripts, each shifted to the moment its level starts, wins every level, and
// levels 6 and 7 are the first two templates' second lap.
#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <sstream>

#include "support/LevelList.h"
#include "support/TempDir.h"
#include "support/Trace.h"
#include "support/WholeRun.h"

namespace {
// The main scene's templates by name ("oldman"), in level order.
std::vector<std::string> TemplateNames() {
    std::ifstream in(std::string(SPEEDGAME_CONTENT_DIR) + "/main.scene.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& entry : *level_list::FindTemplates(scene))
        names.push_back(entry.value("asset", "").substr(std::string("levels/").size()));
    return names;
}

// The script's lines with their times shifted by `start`; `next` gets the time of its last
// line (the panel's button, which starts the next level).
std::string Shifted(const std::string& file, double start, double& next) {
    std::ifstream in(file);
    std::ostringstream out;
    out << std::fixed << std::setprecision(3);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        double t = 0;
        std::string command;
        if (!(words >> t) || !std::getline(words >> std::ws, command)) continue;
        out << start + t << " " << command << "\n";
        next = start + t;
    }
    return out.str();
}
}  // namespace

TEST(LapsRun, AFreshRecordWinsLevelsOneToSevenAndTheSixthAndSeventhAreLapTwo) {
    const std::vector<std::string> names = TemplateNames();
    ASSERT_EQ(names.size(), 5u) << "levels 6 and 7 begin the second lap of five templates";
    std::string script;
    double start = 0;
    for (int level = 1; level <= 7; ++level) {
        const std::string& name = names[static_cast<std::size_t>(level - 1) % names.size()];
        script += Shifted(WholeRun::Solution(name + ".win.script"), start, start);
    }
    TempDir dir;
    WholeRun::Result run =
        WholeRun{.scriptText = script, .seconds = start + 1, .seed = 11}.Play(dir);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto levels = Events(run.trace, "level");
    ASSERT_EQ(levels.size(), 8u);
    for (int level = 1; level <= 8; ++level) {
        const auto& e = levels[static_cast<std::size_t>(level - 1)];
        EXPECT_EQ(e["level"], level);
        EXPECT_EQ(e["lap"], level <= 5 ? 1 : 2);
        EXPECT_EQ(e["template"],
                  "levels/" + names[static_cast<std::size_t>(level - 1) % names.size()]);
    }
    const auto ends = Events(run.trace, "endgame");
    ASSERT_EQ(ends.size(), 7u);
    for (const auto& end : ends) EXPECT_EQ(end["victory"], true);
    EXPECT_EQ(Events(run.trace, "save").back()["level"], 8);
}
