#include "app/BotPlay.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "aiming/Joystick.h"
#include "aiming/Player.h"
#include "aiming/SpeedMaster.h"
#include "app/ForkedWork.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/LevelSetup.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/DataDir.h"
#include "platform/io/Trace.h"

using platform::Input;
using platform::Vec2;
using platform::Vec3;

namespace {
// The input script's own tolerance: a command takes effect on the first frame at or after it.
constexpr double kTimeEpsilon = 1e-9;
// A drag that has not found its agent after this long never will (a turn across the whole
// range takes a few seconds at any sensible turning speed).
constexpr double kLongestAim = 6;
constexpr double kDegrees = 57.29577951308232;

// Reads one number of a component's content through its binding, so the bot sees the values
// the game plays with (the player's turning speed, the joystick's radius).
class FloatField : public platform::FieldBinder {
public:
    explicit FloatField(const char* name) : name_(name) {}
    using platform::FieldBinder::Field;
    void Field(const char* name, float& value) override {
        if (std::string(name) == name_) found = value;
    }
    std::optional<float> found;

private:
    std::string name_;
};

float ReadFloat(platform::Component& component, const char* name) {
    FloatField field(name);
    component.Bind(field);
    if (!field.found)
        throw std::logic_error(std::string("the bot reads '") + name + "', which is not bound");
    return *field.found;
}

// (-180, 180], as the player reads its angles.
float Wrap(float a) {
    while (a > 180) a -= 360;
    while (a <= -180) a += 360;
    return a;
}

// A game time as the script writes it: rounded down to the millisecond, which at any frame
// step of a millisecond or more still names the same frame on replay.
std::string ScriptTime(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::floor(t * 1000 + 1e-7) / 1000);
    return text;
}

// The agents a person can aim at: the level's listed speed agents, then any other speed agent
// in the level's tree (one the content does not list), in hierarchy order.
std::vector<platform::Ref<SpeedAgent>> LevelAgents() {
    std::vector<platform::Ref<SpeedAgent>> agents;
    LevelSetup* setup = LevelSetup::Instance();
    if (!setup) return agents;
    auto add = [&](SpeedAgent* agent) {
        if (agent && std::find(agents.begin(), agents.end(), agent) == agents.end())
            agents.emplace_back(agent);
    };
    for (const auto& agent : setup->SpeedAgents()) add(agent.Get());
    for (SpeedAgent* agent : setup->Owner().GetComponentsInChildren<SpeedAgent>(true)) add(agent);
    return agents;
}

const char* ButtonElement(BotPlay::Button b) {
    return b == BotPlay::Button::Slow ? "SlowDownButton" : "SpeedUpButton";
}

// Feeds the pointer frame by frame from a plan, as a person would, and writes what it does in
// the input-script format.
class Driver {
public:
    Driver(const BotPlay::Setup& setup, BotPlay::Plan plan, BotPlay::Result& result, Game& game)
        : setup_(setup),
          plan_(std::move(plan)),
          result_(result),
          game_(game),
          agents_(LevelAgents()) {}

    // Another plan from here on: it must agree with the old one on what has been done.
    void SetPlan(BotPlay::Plan plan) { plan_ = std::move(plan); }

    void Frame(double t) {
        t_ = t;
        releasedThisFrame_ = false;
        if (tapHeld_) {
            Input::ReleasePointer();  // a tap's release belongs to the next frame
            tapHeld_ = false;
            releasedThisFrame_ = true;
        }
        if (!tapped_ && t + kTimeEpsilon >= setup_.tapAt) {
            Input::PressPointer(
                {platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.5f});
            Line("tap");
            tapped_ = tapHeld_ = true;
            return;
        }
        // A level that waits between its stages for a tap gets it at once.
        if (tapped_ && !releasedThisFrame_ && Manager() && Manager()->TapToContinueShown()) {
            Input::PressPointer(
                {platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.5f});
            Line("tap");
            tapHeld_ = true;
            return;
        }
        if (!result_.feasible) return;
        FollowStage();
        if (stage_ < 0 || stage_ >= static_cast<int>(plan_.size())) return;
        const auto& presses = plan_[stage_];
        if (next_ < presses.size()) Step(presses[next_]);
    }

private:
    enum class State { Idle, Dragging, Aimed, Holding };

    GameManager* Manager() const { return GameManager::Instance(); }
    bool InStage() const {
        GameManager* gm = Manager();
        return gm && gm->GetGamePhase() == GamePhase::SpeedManipulation;
    }

    // Notices a stage's start and end; a stage that ends with presses still to make makes
    // the plan infeasible.
    void FollowStage() {
        const int current = InStage() ? static_cast<int>(result_.stageStarts.size()) - 1 : -1;
        if (current == stage_) return;
        if (stage_ >= 0) {
            if (state_ == State::Dragging || state_ == State::Holding) Up();
            const bool held = state_ == State::Holding;
            if (stage_ < static_cast<int>(plan_.size())) {
                const auto& presses = plan_[stage_];
                // A press held to the stage's end is done when the stage ends.
                std::size_t done = next_ + (held ? 1 : 0);
                if (done < presses.size())
                    Fail("stage " + std::to_string(stage_ + 1) + " ended before press " +
                         std::to_string(done + 1));
            }
        }
        stage_ = current;
        next_ = 0;
        state_ = State::Idle;
    }

    SpeedAgent* Agent(int index) const {
        if (index < 0 || index >= static_cast<int>(agents_.size())) return nullptr;
        return agents_[static_cast<std::size_t>(index)].Get();
    }

    void Step(const BotPlay::Press& press) {
        SpeedAgent* agent = Agent(press.agent);
        Player* player = Player::Instance();
        if (!agent || !player) return Fail("agent " + std::to_string(press.agent) + " is gone");
        const double due = result_.stageStarts[static_cast<std::size_t>(stage_)] + press.at;
        switch (state_) {
            case State::Idle:
                if (releasedThisFrame_) return;  // a new press needs a frame of its own
                // Aimed at and kept in view: a touch or drag let go on the agent makes the
                // player follow it by itself.
                if (player->FocusAgent() == agent && player->SoftLockedTarget() == agent) {
                    state_ = State::Aimed;
                    if (result_.aimedAt.size() <= pressesMade_) result_.aimedAt.push_back(t_);
                    return PressWhenDue(press, agent, player, due);
                }
                anchor_ = {platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.62f};
                Input::PressPointer(anchor_);
                Line("down " + Pixels(anchor_));
                state_ = State::Dragging;
                dragStart_ = t_;
                lastTarget_.reset();
                return;
            case State::Dragging:
                return Drag(agent, player);
            case State::Aimed:
                return PressWhenDue(press, agent, player, due);
            case State::Holding:
                result_.heldToEnd = true;
                if (!checkedLock_) {
                    checkedLock_ = true;
                    SpeedMaster* master = SpeedMaster::Instance();
                    if (!master || master->LockedAgent() != agent)
                        return Fail("the press on " + agent->Name() + " locked another agent");
                }
                if (std::isfinite(press.hold) && t_ + kTimeEpsilon >= pressedAt_ + press.hold) {
                    result_.heldToEnd = false;
                    Up();
                    ++next_;
                    state_ = State::Idle;
                }
                return;
        }
    }

    void PressWhenDue(const BotPlay::Press& press, SpeedAgent* agent, Player* player, double due) {
        if (t_ + kTimeEpsilon < due) {
            if (player->FocusAgent() != agent) state_ = State::Idle;  // it left the aim
            return;
        }
        // Only the first frame at or after the press time makes the press planned.
        if (t_ - setup_.dt + kTimeEpsilon >= due)
            return Fail(agent->Name() + " was under the aim only at " + ScriptTime(t_) + " s");
        if (player->FocusAgent() != agent) {
            state_ = State::Idle;  // aim again
            return;
        }
        auto at = game_.Interface().ElementCentre(ButtonElement(press.button));
        if (!at) return Fail(std::string("no ") + ButtonElement(press.button) + " to press");
        Input::PressPointer(*at);
        Line(std::string("down @") + ButtonElement(press.button));
        state_ = State::Holding;
        ++pressesMade_;
        result_.heldToEnd = true;
        pressedAt_ = t_;
        checkedLock_ = false;
    }

    // One frame of a drag: the knob where it turns the view straight at the agent (as far
    // as one frame's turn goes); released as soon as the agent is under the aim, so that the
    // player keeps turning onto it by itself.
    void Drag(SpeedAgent* agent, Player* player) {
        Joystick* joystick = Joystick::Instance();
        if (!joystick || !joystick->Pressed()) return Fail("the drag did not start the joystick");
        if (player->FocusAgent() == agent) {
            Up();
            state_ = State::Idle;
            return;
        }
        if (t_ - dragStart_ > kLongestAim) return Fail("cannot aim at " + agent->Name());
        LevelSetup* setup = LevelSetup::Instance();
        const float dt = game_.GetWorld().GetTime().deltaTime;
        const float step = ReadFloat(*player, "movespeed") * dt;
        const float radius = ReadFloat(*joystick, "radius");
        platform::SceneObject* aimAt = agent->BeamTargetTransf();
        Vec3 target = aimAt ? aimAt->GetTransform().Position() : agent->GetTransform().Position();
        // The agent moves in this frame before the aim ray is cast: lead it by its last motion.
        Vec3 lead = target;
        if (lastTarget_) lead = target + (target - *lastTarget_);
        lastTarget_ = target;
        platform::Transform& eyeNode =
            player->Cam() ? player->Cam()->GetTransform() : player->GetTransform();
        Vec3 v = lead - eyeNode.Position();
        float yaw = std::atan2(v.x, v.z) * static_cast<float>(kDegrees);
        float pitch =
            -std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * static_cast<float>(kDegrees);
        yaw = std::clamp(yaw, setup->RotYMin(), setup->RotYMax());
        pitch = std::clamp(pitch, setup->RotXMin(), setup->RotXMax());
        Vec3 now = player->GetTransform().EulerAngles();
        Vec2 turn{Wrap(yaw - Wrap(now.y)), Wrap(pitch - Wrap(now.x))};
        float length = turn.Length();
        Vec2 knob{};
        if (length > 1e-4f && step > 0) {
            // Deflection is knob length x 1.5 / radius, full from two thirds of the radius on.
            float share = length / step;
            float pixels = share >= 1 ? radius : share * radius / 1.5f;
            knob = Vec2{turn.x, -turn.y} / length * pixels;
        }
        Vec2 at = anchor_ + knob;
        Input::MovePointer(at);
        Line("move " + Pixels(at));
    }

    void Up() {
        Input::ReleasePointer();
        Line("up");
        releasedThisFrame_ = true;
    }

    void Fail(const std::string& why) {
        if (!result_.feasible) return;
        result_.feasible = false;
        result_.why = why;
    }

    static std::string Pixels(Vec2 p) {
        char text[48];
        std::snprintf(text, sizeof text, "%.2f %.2f", p.x, p.y);
        return text;
    }
    void Line(const std::string& command) {
        result_.script += ScriptTime(t_) + " " + command + "\n";
    }

    const BotPlay::Setup& setup_;
    BotPlay::Plan plan_;
    BotPlay::Result& result_;
    Game& game_;
    // As the level had them when the play began, so that an index names the same agent in
    // every play.
    std::vector<platform::Ref<SpeedAgent>> agents_;
    double t_ = 0;
    bool tapped_ = false, tapHeld_ = false, releasedThisFrame_ = false;
    int stage_ = -1;
    std::size_t next_ = 0;
    State state_ = State::Idle;
    Vec2 anchor_;
    double dragStart_ = 0, pressedAt_ = 0;
    bool checkedLock_ = false;
    std::size_t pressesMade_ = 0;
    std::optional<Vec3> lastTarget_;
};

// A fresh data directory for one play, removed with everything in it afterwards.
class PlayDir {
public:
    explicit PlayDir(const std::string& root) {
        static std::uint64_t count = 0;
        // Named by process too: the bot's worker processes share the root.
        path_ = std::filesystem::path(root) /
                ("play-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(path_);
    }
    ~PlayDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// One play in this process: the game, what it has told so far, and its frames run on demand.
class Session {
public:
    using Feed = std::function<void(Game&, BotPlay::Result&, double)>;

    Session(const BotPlay::Setup& setup, Feed feed)
        : setup_(setup), feed_(std::move(feed)), dir_(std::make_unique<PlayDir>(setup.dataRoot)) {
        platform::Trace::Listen(
            [this](std::string_view event, const platform::Trace::Fields& fields) {
                Heard(event, fields);
            });
        Game::Config config;
        config.contentDir = setup.contentDir;
        config.dataDir = dir_->Path();
        config.width = setup.width;
        config.height = setup.height;
        config.level = setup.level;
        config.seed = setup.seed;
        config.headless = true;
        game_ = Game::Start(config, setup.content);
        if (!game_) {
            platform::Trace::Listen(nullptr);
            throw std::runtime_error("the content does not load");
        }
        for (const auto& agent : LevelAgents()) result_.agents.push_back(agent->Name());
        if (const LevelSetup* level = LevelSetup::Instance())
            result_.playLimit = level->PlayLimit();
        game_->SetInputFeed([this] { feed_(*game_, result_, now_); });
        frames_ = static_cast<std::int64_t>(std::ceil(setup.seconds / setup.dt - 1e-9));
    }
    ~Session() {
        game_.reset();
        platform::Trace::Listen(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs frames until `stop` holds after one, the outcome is known or time is up; false
    // when the play is over.
    bool RunUntil(const std::function<bool()>& stop) {
        while (frame_ < frames_ && !decided_) {
            now_ = static_cast<double>(frame_) * setup_.dt;
            game_->RunFrame(static_cast<float>(setup_.dt));
            ++frame_;
            if (stop && stop()) return !decided_;
        }
        return false;
    }

    BotPlay::Result Finish() {
        RunUntil(nullptr);
        result_.frames = frame_;
        if (!decided_) result_.endTime = static_cast<double>(frame_) * setup_.dt;
        // A stage still open when the outcome came ends there.
        while (result_.stageEnds.size() < result_.stageStarts.size())
            result_.stageEnds.push_back(result_.endTime);
        return result_;
    }

    BotPlay::Result& Told() { return result_; }
    Game& GetGame() { return *game_; }
    // A play forked from this one gets a data directory of its own; the one it came from
    // removes the old one.
    void NewDataDir() {
        (void)dir_.release();
        dir_ = std::make_unique<PlayDir>(setup_.dataRoot);
        platform::DataDir::Set(dir_->Path());
    }
    void DropDataDir() { dir_.reset(); }

private:
    void Heard(std::string_view event, const platform::Trace::Fields& fields) {
        if (event == "level") {
            result_.levelTemplate = fields.value("template", "");
            result_.lap = fields.value("lap", 1);
        } else if (event == "phase") {
            if (fields.value("to", "") == "SpeedManipulation") result_.stageStarts.push_back(now_);
            if (fields.value("from", "") == "SpeedManipulation") result_.stageEnds.push_back(now_);
        } else if (event == "speed") {
            const bool inStage = result_.stageStarts.size() > result_.stageEnds.size();
            if (inStage && fields.value("speed", 1.0) != 1.0)
                result_.changed.push_back(fields.value("agent", ""));
        } else if (event == "endgame" && !decided_) {
            decided_ = true;
            result_.outcome =
                fields.value("victory", false) ? BotPlay::Outcome::Win : BotPlay::Outcome::Loss;
            result_.endTime = now_;
        }
    }

    const BotPlay::Setup& setup_;
    Feed feed_;
    std::unique_ptr<PlayDir> dir_;
    std::unique_ptr<Game> game_;
    BotPlay::Result result_;
    double now_ = 0;
    bool decided_ = false;
    std::int64_t frame_ = 0, frames_ = 0;
};

nlohmann::json ToJson(const BotPlay::Result& r) {
    return {{"outcome", static_cast<int>(r.outcome)},
            {"endTime", r.endTime},
            {"stageStarts", r.stageStarts},
            {"stageEnds", r.stageEnds},
            {"feasible", r.feasible},
            {"why", r.why},
            {"aimedAt", r.aimedAt},
            {"agents", r.agents},
            {"changed", r.changed},
            {"levelTemplate", r.levelTemplate},
            {"playLimit", r.playLimit},
            {"lap", r.lap},
            {"heldToEnd", r.heldToEnd},
            {"script", r.script},
            {"frames", r.frames}};
}

BotPlay::Result FromJson(const nlohmann::json& j) {
    BotPlay::Result r;
    r.outcome = static_cast<BotPlay::Outcome>(j.at("outcome").get<int>());
    j.at("endTime").get_to(r.endTime);
    j.at("stageStarts").get_to(r.stageStarts);
    j.at("stageEnds").get_to(r.stageEnds);
    j.at("feasible").get_to(r.feasible);
    j.at("why").get_to(r.why);
    j.at("aimedAt").get_to(r.aimedAt);
    j.at("agents").get_to(r.agents);
    j.at("changed").get_to(r.changed);
    j.at("levelTemplate").get_to(r.levelTemplate);
    j.at("playLimit").get_to(r.playLimit);
    j.at("lap").get_to(r.lap);
    j.at("heldToEnd").get_to(r.heldToEnd);
    j.at("script").get_to(r.script);
    j.at("frames").get_to(r.frames);
    return r;
}
}  // namespace

BotPlay::Result BotPlay::Play(const Setup& setup, const Plan& plan) {
    std::unique_ptr<Driver> driver;
    Session session(setup, [&](Game& game, Result& result, double t) {
        if (!driver) driver = std::make_unique<Driver>(setup, plan, result, game);
        driver->Frame(t);
    });
    return session.Finish();
}

BotPlay::Result BotPlay::Play(const Setup& setup, platform::InputScript script) {
    Session session(setup, [&](Game& game, Result&, double t) {
        script.Apply(t,
                     [&](const std::string& name) { return game.Interface().ElementCentre(name); });
    });
    return session.Finish();
}

struct BotPlay::Trunk::Paused {
    std::unique_ptr<Driver> driver;
    std::unique_ptr<Session> session;
    bool reached = false;
};

BotPlay::Trunk::Trunk(const Setup& setup, const Plan& before, std::size_t stage)
    : paused_(std::make_unique<Paused>()) {
    Paused& p = *paused_;
    p.session = std::make_unique<Session>(
        setup, [&p, &setup, before](Game& game, Result& result, double t) {
            if (!p.driver) p.driver = std::make_unique<Driver>(setup, before, result, game);
            p.driver->Frame(t);
        });
    p.reached = p.session->RunUntil([&] { return p.session->Told().stageStarts.size() > stage; });
}

BotPlay::Trunk::~Trunk() = default;

bool BotPlay::Trunk::Reached() const { return paused_->reached; }

BotPlay::Result BotPlay::Trunk::Branch(const Plan& plan) {
    if (!paused_->reached) throw std::logic_error("a branch of a trunk that never got there");
    // The play goes on in a child process: the trunk stays where it paused, for the next branch.
    std::optional<std::string> text = ForkedWork("play", [&] {
                                          paused_->session->NewDataDir();
                                          if (paused_->driver) paused_->driver->SetPlan(plan);
                                          Result r = paused_->session->Finish();
                                          paused_->session->DropDataDir();
                                          return ToJson(r).dump();
                                      }).Finish();
    if (!text || text->empty()) throw std::runtime_error("a forked play did not finish");
    return FromJson(nlohmann::json::parse(*text));
}

std::vector<std::string> BotPlay::LevelTemplates(const Setup& setup) {
    Game::Config config;
    config.contentDir = setup.contentDir;
    PlayDir dir(setup.dataRoot);
    config.dataDir = dir.Path();
    std::unique_ptr<Game> game = Game::Start(config, setup.content);
    if (!game) throw std::runtime_error("the content does not load");
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->TemplateNames() : std::vector<std::string>{};
}

const char* BotPlay::OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::Win:
            return "win";
        case Outcome::Loss:
            return "loss";
        case Outcome::Undecided:
            return "undecided";
    }
    return "undecided";
}
