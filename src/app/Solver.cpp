/*
 * Finds out how a level can be won and lost by playing it many times with planned presses. Search
 * goes stage by stage: it plays with nothing pressed, then every agent, button, press time and
 * hold of a grid, then pairs of presses, and uses the first plan that reaches the next stage to go
 * on there. The grids are shared out over processes that answer only in text, so the totals are
 * added up afterwards from the answers. Summarise replays one winning and one losing plan to get
 * their scripts. RunSolve joins this to the command line, prints the report and writes the
 * scripts.
 */
#include "app/Solver.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "app/ForkedMap.h"
#include "app/Game.h"

using Outcome = BotPlay::Outcome;
using Button = BotPlay::Button;
using Press = BotPlay::Press;
using Plan = BotPlay::Plan;

namespace {
// As a hold: the button is not let go before the play ends.
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}
std::string Hold(double s) {
    if (!std::isfinite(s)) return "to the end";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

// The plan of the stages before stage k with these presses in stage k.
Plan With(const Plan& before, std::size_t k, std::vector<Press> presses) {
    Plan plan = before;
    // Stages that `before` leaves out become stages without presses, and ones after k are cut off.
    // With one stage in `before` and k = 2, stage 0 keeps its presses, stage 1 gets none and stage
    // 2 gets these.
    plan.resize(k + 1);
    plan[k] = std::move(presses);
    return plan;
}

// SearchStage uses this as an index into a play's aimedAt, where the presses of earlier stages
// come first: with two earlier presses, the new one is entry 2.
std::size_t PressCount(const Plan& plan) {
    std::size_t n = 0;
    for (const auto& stage : plan) n += stage.size();
    return n;
}

// One search of a level; its plays are counted in the report.
class Search {
public:
    // The setup is copied, since its seconds change from stage to stage. The limits and the report
    // are only referred to and must outlive the search.
    Search(const BotPlay::Setup& setup, const Solver::Limits& limits, Solver::Report& report)
        : setup_(setup), limits_(limits), report_(report) {}

    void Run() {
        BotPlay::Result base = Play({});
        report_.agents = base.agents;
        report_.levelTemplate = base.levelTemplate;
        report_.lap = base.lap;
        report_.nothing = base.outcome;
        report_.nothingEnd = base.endTime;
        report_.nothingLoses = base.outcome == Outcome::Loss;
        nothingScript_ = base.script;
        CapPlays(base);
        Plan before;
        // `base` is the play that presses nothing from stage k on. It is replaced at the end of
        // each pass, so the loop's bound and the stage's times come from the newest play.
        for (std::size_t k = 0; k < base.stageStarts.size(); ++k) {
            Solver::Stage stage;
            stage.start = base.stageStarts[k];
            stage.end = base.stageEnds[k];
            stage.before = before;
            // A plan of this stage that reaches the next one: doing nothing, if that does.
            std::optional<Plan> onwards;
            if (base.stageStarts.size() > k + 1) onwards = With(before, k, {});
            // Fills `onwards` when doing nothing did not reach the next stage but some press does.
            SearchStage(k, base.outcome, stage, onwards);
            report_.stages.push_back(std::move(stage));
            // With no way on, this is the last stage the report holds, whatever the level has
            // after it.
            if (!onwards) break;
            before = *onwards;
            // The limit found for the last stage could cut this play short, so it gets the full
            // time; CapPlays then sets a new limit from it.
            setup_.seconds = fullSeconds_;
            base = Play(before);
            CapPlays(base);
            if (base.stageStarts.size() <= k + 1) break;
        }
        Summarise();
    }

private:
    // A press rarely stretches a level more than threefold (or by ten seconds) beyond the play
    // that does nothing from the stage on, unless the level states a limit of its own; a play
    // still undecided by then is taken as undecided (a level that stalls while a button is
    // held), which keeps such plays from taking a whole minute each.
    void CapPlays(const BotPlay::Result& base) {
        // With limits_.longer at 10, a play that ends at 4 s allows max(12, 14) = 14 s and one
        // that ends at 12 s allows max(36, 22) = 36 s, neither beyond the full time. When the play
        // itself is undecided, the seconds stay as they are.
        if (base.playLimit > 0)
            setup_.seconds = std::min(fullSeconds_, base.playLimit);
        else if (base.outcome != Outcome::Undecided)
            setup_.seconds =
                std::min(fullSeconds_, std::max(3 * base.endTime, base.endTime + limits_.longer));
        // The report keeps the longest limit of all stages, the one Print names.
        report_.playSeconds = std::max(report_.playSeconds, setup_.seconds);
    }

    // For plays made here, one at a time. Those made through Branches do not pass this counter;
    // SearchStage and TwoPresses add them from the answers.
    BotPlay::Result Play(const Plan& plan) {
        ++report_.plays;
        return BotPlay::Play(setup_, plan);
    }

    // First a probe finds when each agent can be pressed, then the step between press times is
    // chosen, the rows are played, and their answers are counted in the order of the rows. Press
    // times in a plan run from the stage's start, while those in a Grid run from the level's
    // start; the conversions below add or take off stageStart.
    void SearchStage(std::size_t k, Outcome baseOutcome, Solver::Stage& stage,
                     std::optional<Plan>& onwards) {
        const double length = stage.end - stage.start;
        const std::size_t earlier = PressCount(stage.before);
        std::vector<std::pair<int, double>> aimable;  // agent, first press time in the stage
        for (int a = 0; a < static_cast<int>(report_.agents.size()); ++a) {
            // A press due after the stage's end: the play tells when the agent was aimed at.
            BotPlay::Result probe =
                Play(With(stage.before, k, {{a, Button::Slow, length + 1, kInf}}));
            // The probe's press added no entry of its own, so this agent was never under the aim
            // in the stage.
            if (probe.aimedAt.size() <= earlier) {
                stage.unreachable.push_back(report_.agents[static_cast<std::size_t>(a)]);
                continue;
            }
            aimable.push_back({a, probe.aimedAt[earlier] - stage.start});
        }
        // The step that keeps the stage within its plays.
        double span = 0;
        // Twice, for the two buttons. An agent first aimed at after the stage's length adds
        // nothing rather than a negative time.
        for (auto [agent, aimed] : aimable) span += 2 * std::max(0.0, length - aimed);
        // In a stage of 10 s with agents aimed at from 2 s and 4 s, the span is 16 + 12 = 28 s.
        // With 8 holds and 1000 plays allowed, the step is 28 * 8 / 1000 = 0.224 s, unless
        // limits_.step is larger.
        stage.step = std::max(limits_.step, span * static_cast<double>(limits_.holds.size()) /
                                                std::max(1, limits_.stagePlays));
        // Every press time of every agent and button is a row of holds; rows play apart.
        struct Row {
            std::size_t grid;
            double at;
        };
        std::vector<Row> rows;
        for (auto [agent, aimed] : aimable) {
            for (Button button : {Button::Slow, Button::Fast}) {
                Solver::Grid grid;
                grid.stageStart = stage.start;
                grid.agent = agent;
                grid.button = button;
                grid.aimedAt = stage.start + aimed;
                grid.holds = limits_.holds;
                // An agent aimed at only from the stage's end on gets a grid without press times.
                for (double at = aimed; at < length; at += stage.step) {
                    grid.times.push_back(stage.start + at);
                    // The grid is added after this loop, so the present size is the index it will
                    // have.
                    rows.push_back({stage.grids.size(), at});
                }
                stage.grids.push_back(std::move(grid));
            }
        }
        const std::vector<std::string> played =
            Branches(k, stage.before, rows.size(), [&](const PlayFn& play, std::size_t i) {
                const Solver::Grid& grid = stage.grids[rows[i].grid];
                return PlayRow(k, stage, {grid.agent, grid.button, rows[i].at, 0}, play);
            });
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Solver::Grid& grid = stage.grids[rows[i].grid];
            // An answer reads like "WLLL 0 2": a letter for each hold, the first hold that reached
            // the next stage, and the plays it took.
            std::istringstream in(played[i]);
            std::string cells;
            int onwardsHold = -1, plays = 0;
            in >> cells >> onwardsHold >> plays;
            report_.plays += plays;
            std::vector<Outcome> row;
            // Each cell counts as a press, also one that PlayRow copied without playing, so the
            // report's presses can outnumber its plays.
            for (char c : cells) row.push_back(Count(grid, c, baseOutcome));
            grid.outcomes.push_back(std::move(row));
            // Rows are taken by index, so the first in agent, button and time order is chosen,
            // whichever process finished first.
            if (!onwards && onwardsHold >= 0)
                onwards = With(stage.before, k,
                               {{grid.agent, grid.button, rows[i].at,
                                 grid.holds[static_cast<std::size_t>(onwardsHold)]}});
        }
        // Needs the finished outcomes, and plays on through Play to find the exact ends.
        for (Solver::Grid& grid : stage.grids) Widest(k, stage, grid);
        TwoPresses(k, aimable, length, stage);
    }

    using PlayFn = std::function<BotPlay::Result(const Plan&)>;

    // Plays that agree before stage k, shared out over the processes: each process plays the
    // shared part once (a trunk) and every play on from there.
    std::vector<std::string> Branches(
        std::size_t k, const Plan& before, std::size_t count,
        const std::function<std::string(const PlayFn&, std::size_t)>& work) {
        // Made at the first play and not here, so each process builds its own and one without work
        // builds none.
        std::optional<BotPlay::Trunk> trunk;
        bool noTrunk = false;
        const PlayFn play = [&](const Plan& plan) {
            if (!trunk && !noTrunk) {
                trunk.emplace(setup_, before, k);
                // When the shared presses don't get as far as stage k there is nothing to branch
                // from. noTrunk remembers that, and every plan is then played from the beginning.
                if (!trunk->Reached()) {
                    trunk.reset();
                    noTrunk = true;
                }
            }
            return trunk ? trunk->Branch(plan) : BotPlay::Play(setup_, plan);
        };
        return ForkedMap::Run(count, limits_.processes,
                              [&](std::size_t i) { return work(play, i); });
    }

    // A play's outcome for stage k: reaching the next stage wins the stage.
    static char Cell(const BotPlay::Result& r, std::size_t k) {
        // The order matters: a play that could not press as planned says nothing about the stage,
        // whatever its outcome, and one that reached the next stage and lost there still wins this
        // one.
        if (!r.feasible) return 'X';
        if (r.outcome == Outcome::Win || r.stageStarts.size() > k + 1) return 'W';
        return r.outcome == Outcome::Loss ? 'L' : 'U';
    }

    // One press time with every hold: the outcome of each as a letter, the first hold whose
    // play reached the next stage (-1: none) and the number of plays. A press still held when
    // its play ended plays the same with any longer hold.
    std::string PlayRow(std::size_t k, const Solver::Stage& stage, Press press,
                        const PlayFn& play) const {
        std::string cells;
        int onwardsHold = -1, plays = 0;
        // Once set, the outcome of a press that was still down when its play ended. This relies on
        // the holds being in rising order. With holds 0.5, 1, 2 and endless and a play that ends
        // 0.8 s after the press, 0.5 and 1 are played and the other two copy the outcome of 1.
        std::optional<char> held;
        for (std::size_t j = 0; j < limits_.holds.size(); ++j) {
            if (held) {
                cells += *held;
                continue;
            }
            press.hold = limits_.holds[j];
            ++plays;
            BotPlay::Result r = play(With(stage.before, k, {press}));
            // A play that wins the level outright does not count here, as it has no next stage to
            // lead to.
            if (onwardsHold < 0 && r.feasible && r.stageStarts.size() > k + 1)
                onwardsHold = static_cast<int>(j);
            if (r.feasible && r.heldToEnd) held = Cell(r, k);
            cells += Cell(r, k);
        }
        return cells + " " + std::to_string(onwardsHold) + " " + std::to_string(plays);
    }

    // Turns a letter into an outcome and adds it to the grid's and the report's totals. 'X' is
    // stored as undecided so that the row keeps its length, but it is counted only as not playable
    // and not among the presses.
    Outcome Count(Solver::Grid& grid, char cell, Outcome baseOutcome) {
        if (cell == 'X') {
            ++grid.notPlayable;
            return Outcome::Undecided;
        }
        const Outcome outcome = cell == 'W'   ? Outcome::Win
                                : cell == 'L' ? Outcome::Loss
                                              : Outcome::Undecided;
        ++report_.presses;
        if (outcome == Outcome::Win) {
            ++grid.wins;
            ++report_.wins;
        } else if (outcome == Outcome::Loss) {
            ++grid.losses;
            report_.pressCanLose = true;
        } else {
            ++grid.undecided;
            ++report_.undecided;
        }
        // One cell that differs from the play without a press is enough to show that the button
        // matters; the flag is not cleared again.
        if (outcome != baseOutcome)
            (grid.button == Button::Slow ? report_.slowMatters : report_.fastMatters) = true;
        return outcome;
    }

    // The widest run of press times that win with some hold, its ends found to the frame.
    void Widest(std::size_t k, const Solver::Stage& stage, Solver::Grid& grid) {
        // The first hold that wins at press time i. Neighbouring times belong to one run even when
        // different holds win at them.
        auto winningHold = [&](std::size_t i) -> std::optional<double> {
            for (std::size_t j = 0; j < grid.holds.size(); ++j)
                if (grid.outcomes[i][j] == Outcome::Win) return grid.holds[j];
            return std::nullopt;
        };
        std::optional<std::pair<std::size_t, std::size_t>> best;
        for (std::size_t i = 0; i < grid.times.size(); ++i) {
            if (!winningHold(i)) continue;
            std::size_t j = i;
            while (j + 1 < grid.times.size() && winningHold(j + 1)) ++j;
            // Only a wider run replaces the best, so of equal ones the earliest stays.
            if (!best ||
                grid.times[j] - grid.times[i] > grid.times[best->second] - grid.times[best->first])
                best = {i, j};
            // With the loop's ++i this continues behind the run.
            i = j;
        }
        if (!best) return;
        auto wins = [&](double at, double hold) {
            BotPlay::Result r = Play(
                With(stage.before, k, {{grid.agent, grid.button, at - grid.stageStart, hold}}));
            return Cell(r, k) == 'W';
        };
        // Between a winning and a losing press time, halve until a frame apart.
        auto edge = [&](double win, double lose, double hold) {
            // `win` and `lose` may lie either way round. In frames from the stage's start, with a
            // win at 120 and a loss at 128: 124 wins, 126 loses, 125 wins, and the next middle
            // rounds to 125 or 126, so 125 is returned. Rounding to whole frames is what makes the
            // search stop.
            for (;;) {
                double mid =
                    grid.stageStart +
                    std::round(((win + lose) / 2 - grid.stageStart) / setup_.dt) * setup_.dt;
                if (std::abs(mid - win) < setup_.dt / 2 || std::abs(mid - lose) < setup_.dt / 2)
                    return win;
                (wins(mid, hold) ? win : lose) = mid;
            }
        };
        auto [from, to] = *best;
        grid.widestFrom = grid.times[from];
        grid.widestTo = grid.times[to];
        // The first and the last press time of the grid have no losing neighbour beyond them, so a
        // run that touches one ends there.
        if (from > 0)
            grid.widestFrom = edge(grid.times[from], grid.times[from - 1], *winningHold(from));
        if (to + 1 < grid.times.size())
            grid.widestTo = edge(grid.times[to], grid.times[to + 1], *winningHold(to));
        // A run of a single press time is 0 wide before its ends are refined.
        grid.widest = grid.widestTo - grid.widestFrom;
    }

    // Uses a press grid of its own, apart from the one for single presses, since every pair of its
    // entries is a possible plan. The pairs may join different agents and buttons.
    void TwoPresses(std::size_t k, const std::vector<std::pair<int, double>>& aimable,
                    double length, Solver::Stage& stage) {
        if (limits_.twoPressPlays <= 0) return;
        std::vector<Press> singles;
        for (auto [agent, aimed] : aimable)
            for (Button button : {Button::Slow, Button::Fast})
                for (double at = aimed; at < length; at += limits_.twoPressStep)
                    for (double hold : limits_.twoPressHolds)
                        singles.push_back({agent, button, at, hold});
        // The second press comes after the first is let go (and a grid step later).
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (std::size_t i = 0; i < singles.size(); ++i) {
            // A press that is never let go leaves no room for a second one.
            if (!std::isfinite(singles[i].hold)) continue;
            for (std::size_t j = 0; j < singles.size(); ++j)
                if (singles[j].at >= singles[i].at + singles[i].hold + limits_.twoPressStep / 2)
                    pairs.push_back({i, j});
        }
        // A budget smaller than the pairs is spread evenly over them.
        const double budget = limits_.twoPressPlays;
        // 1000 pairs with a budget of 400 give a stride of 2.5, which picks pairs 0, 2, 5, 7 and
        // so on up to the end, instead of the first 400, which would all start with the earliest
        // entries.
        const double stride = static_cast<double>(pairs.size()) > budget
                                  ? static_cast<double>(pairs.size()) / budget
                                  : 1.0;
        std::vector<Plan> plans;
        for (double x = 0; x < static_cast<double>(pairs.size()); x += stride) {
            auto [i, j] = pairs[static_cast<std::size_t>(x)];
            plans.push_back(With(stage.before, k, {singles[i], singles[j]}));
        }
        const std::vector<std::string> played =
            Branches(k, stage.before, plans.size(), [&](const PlayFn& play, std::size_t i) {
                return std::string(1, Cell(play(plans[i]), k));
            });
        report_.plays += static_cast<int>(plans.size());
        for (std::size_t i = 0; i < plans.size(); ++i) {
            // An empty answer is passed over like a pair that could not be played.
            const char cell = played[i].empty() ? 'X' : played[i][0];
            if (cell == 'X') continue;
            ++stage.twoPressTried;
            if (cell == 'W') {
                ++stage.twoPressWins;
                // The first one found in any stage is kept, for Summarise to fall back on.
                if (!twoPressWin_) twoPressWin_ = plans[i];
            } else if (cell == 'L') {
                ++stage.twoPressLosses;
                if (!twoPressLoss_) twoPressLoss_ = plans[i];
            } else {
                ++stage.twoPressUndecided;
                // Two-press plays add to the report's undecided plays but not to its presses, so
                // they don't change the share of presses that win.
                ++report_.undecided;
            }
        }
    }

    // Counts stages from 1 for the reader and gives press times from the stage's start, as the
    // plan holds them. An endless hold reads "held to the end", without a unit.
    std::string Describe(const Plan& plan) const {
        std::string text;
        for (std::size_t s = 0; s < plan.size(); ++s)
            for (const Press& p : plan[s]) {
                if (!text.empty()) text += ", then ";
                text += "stage " + std::to_string(s + 1) + ": " +
                        report_.agents[static_cast<std::size_t>(p.agent)] + " " +
                        BotPlay::ButtonName(p.button) + " " + Seconds(p.at) +
                        " s after its start, held " + Hold(p.hold) +
                        (std::isfinite(p.hold) ? " s" : "");
            }
        return text.empty() ? "nothing pressed" : text;
    }

    void Keep(const Plan& plan, Outcome wanted, std::string& script, std::string& what) {
        BotPlay::Result r = Play(plan);
        // A cell marked 'W' may only mean that the next stage was reached. The plan is played
        // again to its end, and nothing is kept unless the whole level ends as wanted.
        if (!r.feasible || r.outcome != wanted) return;
        script = r.script;
        what = Describe(plan);
    }

    void Summarise() {
        // The win to write: the middle of the widest window; the loss: a press that loses.
        const Solver::Stage* bestStage = nullptr;
        const Solver::Grid* best = nullptr;
        std::optional<Plan> loss;
        // Every stage has to be won: the level's window is its narrowest stage's widest.
        for (std::size_t k = 0; k < report_.stages.size(); ++k) {
            double widest = 0;
            for (const auto& grid : report_.stages[k].grids) widest = std::max(widest, grid.widest);
            // With stages whose widest windows are 1.2 s and 0.4 s, the level's is 0.4 s. The
            // first stage sets the value, since a minimum with the initial one would say nothing.
            report_.widest = k == 0 ? widest : std::min(report_.widest, widest);
        }
        for (std::size_t k = 0; k < report_.stages.size(); ++k) {
            const Solver::Stage& stage = report_.stages[k];
            for (const auto& grid : stage.grids) {
                // A win of the level comes from its last stage (earlier ones lead on to it).
                if (k + 1 == report_.stages.size() && grid.wins > 0 &&
                    (!best || grid.widest > best->widest)) {
                    best = &grid;
                    bestStage = &stage;
                }
                // The conditions on `loss` end both loops at the first losing cell in the order of
                // stage, grid, time and hold.
                for (std::size_t i = 0; i < grid.times.size() && !loss; ++i)
                    for (std::size_t j = 0; j < grid.holds.size() && !loss; ++j)
                        if (grid.outcomes[i][j] == Outcome::Loss)
                            loss = With(stage.before, k,
                                        {{grid.agent, grid.button, grid.times[i] - grid.stageStart,
                                          grid.holds[j]}});
            }
        }
        if (best) {
            // The stage's index, from its place in the vector. The pointers hold because no stage
            // is added any more.
            const std::size_t k = static_cast<std::size_t>(bestStage - report_.stages.data());
            const double middle = (best->widestFrom + best->widestTo) / 2;
            // The winning press time nearest the middle, with the middle one of its winning
            // holds: the press that stays a win when a person is a little off.
            std::optional<std::size_t> row;
            // The middle can fall between two press times, or on one that does not win, so only
            // rows with a win compete. `best` has wins, so a row is found.
            for (std::size_t i = 0; i < best->times.size(); ++i) {
                const auto& cells = best->outcomes[i];
                if (std::find(cells.begin(), cells.end(), Outcome::Win) == cells.end()) continue;
                if (!row ||
                    std::abs(best->times[i] - middle) < std::abs(best->times[*row] - middle))
                    row = i;
            }
            std::vector<double> winning;
            for (std::size_t j = 0; j < best->holds.size(); ++j)
                if (best->outcomes[*row][j] == Outcome::Win) winning.push_back(best->holds[j]);
            // With winning holds of 0.5, 1 and 2 s this takes 1 s; of an even number it takes the
            // upper of the middle two.
            const std::pair<double, double> pick{best->times[*row], winning[winning.size() / 2]};
            Keep(With(bestStage->before, k,
                      {{best->agent, best->button, pick.first - best->stageStart, pick.second}}),
                 Outcome::Win, report_.winScript, report_.winWhat);
        } else if (twoPressWin_) {
            Keep(*twoPressWin_, Outcome::Win, report_.winScript, report_.winWhat);
        }
        // A loss by one press is preferred, as it shows that a wrong press can lose. Doing nothing
        // comes next and needs no new play, since its script was kept from the first one.
        if (loss) {
            Keep(*loss, Outcome::Loss, report_.loseScript, report_.loseWhat);
        } else if (report_.nothingLoses) {
            report_.loseScript = nothingScript_;
            report_.loseWhat = "nothing pressed";
        } else if (twoPressLoss_) {
            Keep(*twoPressLoss_, Outcome::Loss, report_.loseScript, report_.loseWhat);
        }
    }

    BotPlay::Setup setup_;  // its seconds cut down for each stage (CapPlays)
    // Initialised from setup_, so it has to be declared after it; it keeps the full time that
    // CapPlays cuts down.
    const double fullSeconds_ = setup_.seconds;
    const Solver::Limits& limits_;
    Solver::Report& report_;
    std::string nothingScript_;
    std::optional<Plan> twoPressWin_, twoPressLoss_;
};

// Runs of consecutive press times with the outcome, for each hold; holds with the same runs
// are written together.
void PrintWindows(const Solver::Grid& grid, Outcome outcome, std::ostream& out) {
    // The key is a run's first and last press time, by index. Holds are visited in rising order,
    // so each list is sorted, which the grouping below relies on.
    std::map<std::pair<std::size_t, std::size_t>, std::vector<std::size_t>> holdsOfRun;
    for (std::size_t j = 0; j < grid.holds.size(); ++j)
        for (std::size_t i = 0; i < grid.times.size(); ++i) {
            if (grid.outcomes[i][j] != outcome) continue;
            std::size_t e = i;
            while (e + 1 < grid.times.size() && grid.outcomes[e + 1][j] == outcome) ++e;
            holdsOfRun[{i, e}].push_back(j);
            i = e;
        }
    const char* label = outcome == Outcome::Win ? "wins " : "loses";
    if (holdsOfRun.empty()) {
        out << "      " << label << ": none\n";
        return;
    }
    for (const auto& [run, holds] : holdsOfRun) {
        // Holds next to each other share a line: if holds 0, 1 and 3 have the same run, one line
        // covers 0 to 1 and another 3.
        for (std::size_t h = 0; h < holds.size();) {
            std::size_t e = h;
            while (e + 1 < holds.size() && holds[e + 1] == holds[e] + 1) ++e;
            out << "      " << label << ": press " << Seconds(grid.times[run.first]) << "-"
                << Seconds(grid.times[run.second]) << " s x hold " << Hold(grid.holds[holds[h]]);
            if (e != h) out << "-" << Hold(grid.holds[holds[e]]);
            out << (std::isfinite(grid.holds[holds[e]]) ? " s\n" : "\n");
            h = e + 1;
        }
    }
}

const char* YesNo(bool b) { return b ? "yes" : "no"; }
}  // namespace

Solver::Report Solver::Solve(BotPlay::Setup setup, const Limits& limits) {
    // Loaded once and shared by all plays of the search, unless the caller brings its own store.
    if (!setup.content) setup.content = std::make_shared<platform::AssetStore>(setup.contentDir);
    Report report;
    report.level = setup.level;
    const auto began = std::chrono::steady_clock::now();
    Search(setup, limits, report).Run();
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return report;
}

// Reads the nearest cell of the grid and does not interpolate; of two equally near, the earlier
// one counts. Both times run from the level's start.
Outcome Solver::OutcomeAt(const Grid& grid, double at, double hold) {
    if (grid.times.empty()) return Outcome::Undecided;
    std::size_t i = 0;
    for (std::size_t n = 1; n < grid.times.size(); ++n)
        if (std::abs(grid.times[n] - at) < std::abs(grid.times[i] - at)) i = n;
    std::size_t j = 0;
    for (std::size_t n = 1; n < grid.holds.size(); ++n) {
        // Two endless holds are at distance 0, and an endless one is infinitely far from any
        // other. Plain subtraction would give NaN for two endless holds, and no comparison with it
        // is true.
        auto distance = [&](double h) {
            return std::isfinite(h) && std::isfinite(hold)   ? std::abs(h - hold)
                   : std::isfinite(h) == std::isfinite(hold) ? 0.0
                                                             : kInf;
        };
        if (distance(grid.holds[n]) < distance(grid.holds[j])) j = n;
    }
    return grid.outcomes[i][j];
}

void Solver::Print(const Report& r, const BotPlay::Setup& setup, std::ostream& out) {
    out << "level " << r.level << " (" << r.levelTemplate << ", lap " << r.lap << "), seed "
        << setup.seed << ", dt " << setup.dt << " s; speed agents:";
    for (const auto& a : r.agents) out << " " << a;
    out << "\ndoing nothing: " << BotPlay::OutcomeName(r.nothing) << " at " << Seconds(r.nothingEnd)
        << " s; a play is undecided after " << Seconds(r.playSeconds) << " s\n";
    for (std::size_t s = 0; s < r.stages.size(); ++s) {
        const Stage& stage = r.stages[s];
        out << "stage " << s + 1 << ": " << Seconds(stage.start) << "-" << Seconds(stage.end)
            << " s when nothing is pressed in it; press times every " << Seconds(stage.step) << " s"
            << (s + 1 < r.stages.size() ? "; reaching the next stage wins it" : "") << "\n";
        for (const auto& name : stage.unreachable) out << "  " << name << ": never under the aim\n";
        for (const Grid& g : stage.grids) {
            out << "  " << r.agents[static_cast<std::size_t>(g.agent)] << " "
                << BotPlay::ButtonName(g.button) << " (aimed at from " << Seconds(g.aimedAt)
                << " s): " << g.wins << " win, " << g.losses << " lose, " << g.undecided
                << " undecided, " << g.notPlayable << " not playable\n";
            PrintWindows(g, Outcome::Win, out);
            PrintWindows(g, Outcome::Loss, out);
            if (g.wins > 0)
                out << "      widest window to win: " << Seconds(g.widest) << " s (press "
                    << Seconds(g.widestFrom) << "-" << Seconds(g.widestTo) << " s)\n";
        }
        if (stage.twoPressTried > 0)
            out << "  two presses: " << stage.twoPressTried << " tried, " << stage.twoPressWins
                << " win, " << stage.twoPressLosses << " lose, " << stage.twoPressUndecided
                << " undecided\n";
    }
    // Without any playable press the share is 0 instead of a division by zero. 30 wins in 120
    // presses print as 25.0%.
    const double share = r.presses > 0 ? 100.0 * r.wins / r.presses : 0;
    char shareText[16];
    std::snprintf(shareText, sizeof shareText, "%.1f", share);
    out << "fairness: widest window to win " << Seconds(r.widest) << " s; " << shareText << "% of "
        << r.presses << " presses win; doing nothing loses: " << YesNo(r.nothingLoses)
        << "; a wrong press can lose: " << YesNo(r.pressCanLose)
        << "; both buttons can matter: " << YesNo(r.slowMatters && r.fastMatters) << " (SLOW "
        << YesNo(r.slowMatters) << ", FAST " << YesNo(r.fastMatters)
        << "); undecided plays: " << r.undecided << "\n";
    out << "verdict: " << (r.Winnable() ? "winnable" : "NOT winnable") << ", "
        << (r.Losable() ? "losable" : "NOT losable") << ", "
        << (r.Fair() ? "fair"
                     : "NOT fair (fair: doing nothing loses, a window of 0.5 s or more, "
                       "a wrong press can lose, every play decides in time)")
        << "\n";
    char speed[64];
    std::snprintf(speed, sizeof speed, "%.2f s (%.0f plays/s)", r.seconds,
                  r.seconds > 0 ? r.plays / r.seconds : 0.0);
    out << "plays: " << r.plays << " in " << speed << "\n";
}

namespace {
// A private directory for the plays' data directories, removed with them at the end.
class TempRoot {
public:
    // mkdtemp replaces the X's in the given text and makes the directory, so it needs a string it
    // can write to. path_ is set only when that worked.
    TempRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "speedgame-solve-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        path_ = pattern;
    }
    ~TempRoot() {
        // With an error code the removal doesn't throw, which a destructor must not do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

bool WriteScript(const std::string& path, const std::string& head, const std::string& script) {
    std::ofstream out(path);
    out << head << script;
    return static_cast<bool>(out);
}
}  // namespace

// Returns 0, 3 when the search throws, or 2 when a script can't be written. A level without a win
// or a loss is a result, not an error, and leaves the status at 0.
int RunSolve(const Options& options) {
    BotPlay::Setup setup;
    setup.contentDir = options.contentDir.value_or(Game::DefaultContentDir());
    setup.level = *options.solve;
    setup.seed = options.seed.value_or(1);
    setup.dt = options.dt.value_or(1.0 / 60.0);
    setup.seconds = options.seconds.value_or(Options::kDefaultSeconds);
    setup.width = options.width;
    setup.height = options.height;
    Solver::Limits limits;
    if (options.solveStep) limits.step = *options.solveStep;
    // Declared out here so that the directory lasts as long as the plays that use it. With
    // --data-dir none is made, and the given directory is not removed.
    std::optional<TempRoot> temp;
    if (options.dataDir) {
        setup.dataRoot = *options.dataDir;
    } else {
        temp.emplace();
        setup.dataRoot = temp->Path();
    }
    Solver::Report report;
    try {
        report = Solver::Solve(setup, limits);
    } catch (const std::runtime_error& e) {
        std::cerr << "speedgame: " << e.what() << "\n";
        return 3;
    }
    Solver::Print(report, setup, std::cout);

    const std::filesystem::path dir = options.solveOut.value_or(".");
    std::string name = std::filesystem::path(report.levelTemplate).filename().string();
    // The scripts are named after the level's template, or for instance "level7" when that gives
    // no name.
    if (name.empty()) name = "level" + std::to_string(setup.level);
    // A later lap's scripts beside the first lap's, not over them.
    if (report.lap > 1) name += "-lap" + std::to_string(report.lap);
    // Seventeen significant digits give back exactly the same double, so a replay runs at the same
    // step: --dt 0.1 is written as 0.10000000000000001. Without --dt nothing is added.
    char dtText[48] = "";
    if (options.dt) std::snprintf(dtText, sizeof dtText, " --dt %.17g", setup.dt);
    const std::string replay = "# Replay: speedgame --headless --level " +
                               std::to_string(setup.level) + " --seed " +
                               std::to_string(setup.seed) + dtText + " --script FILE\n";
    int status = 0;
    auto write = [&](const std::string& kind, const std::string& what, const std::string& script,
                     const char* outcome) {
        // Keep leaves the script empty when no plan was confirmed, so empty means none was found.
        if (script.empty()) {
            std::cout << "no " << kind << " found: no " << kind << " script written\n";
            return;
        }
        const std::string path = (dir / (name + "." + kind + ".script")).string();
        const std::string head = "# Written by speedgame --solve " + std::to_string(setup.level) +
                                 ": " + outcome + " (" + what + ").\n" + replay;
        if (WriteScript(path, head, script)) {
            std::cout << kind << " script: " << path << "\n";
        } else {
            std::cerr << "speedgame: cannot write " << path << "\n";
            // The other script is still tried.
            status = 2;
        }
    };
    write("win", report.winWhat, report.winScript, "a win");
    write("lose", report.loseWhat, report.loseScript, "a loss");
    return status;
}
