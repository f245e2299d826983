#include "app/BotPlay.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "aiming/Joystick.h"
#include "aiming/Player.h"
#include "aiming/SpeedMaster.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/LevelSetup.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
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

const char* ButtonElement(BotPlay::Button b) {
    return b == BotPlay::Button::Slow ? "SlowDownButton" : "SpeedUpButton";
}

// Feeds the pointer frame by frame from a plan, as a person would, and writes what it does in
// the input-script format.
class Driver {
public:
    Driver(const BotPlay::Setup& setup, const BotPlay::Plan& plan, BotPlay::Result& result,
           Game& game)
        : setup_(setup), plan_(plan), result_(result), game_(game) {}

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
        LevelSetup* setup = LevelSetup::Instance();
        if (!setup || index < 0 || index >= static_cast<int>(setup->SpeedAgents().size()))
            return nullptr;
        return setup->SpeedAgents()[static_cast<std::size_t>(index)].Get();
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
                    return Aimed(press, agent, player, due);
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
                return Aimed(press, agent, player, due);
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

    void Aimed(const BotPlay::Press& press, SpeedAgent* agent, Player* player, double due) {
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
    const BotPlay::Plan& plan_;
    BotPlay::Result& result_;
    Game& game_;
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

// Runs one play; `feed` gives each frame's input at its game time.
BotPlay::Result Run(const BotPlay::Setup& setup,
                    const std::function<void(Game&, BotPlay::Result&, double)>& feed) {
    BotPlay::Result result;
    PlayDir dir(setup.dataRoot);
    double now = 0;
    bool decided = false;
    platform::Trace::Listen([&](std::string_view event, const platform::Trace::Fields& fields) {
        if (event == "level") {
            result.levelTemplate = fields.value("template", "");
        } else if (event == "phase") {
            if (fields.value("to", "") == "SpeedManipulation") result.stageStarts.push_back(now);
            if (fields.value("from", "") == "SpeedManipulation") result.stageEnds.push_back(now);
        } else if (event == "speed") {
            const bool inStage = result.stageStarts.size() > result.stageEnds.size();
            if (inStage && fields.value("speed", 1.0) != 1.0)
                result.changed.push_back(fields.value("agent", ""));
        } else if (event == "endgame" && !decided) {
            decided = true;
            result.outcome =
                fields.value("victory", false) ? BotPlay::Outcome::Win : BotPlay::Outcome::Loss;
            result.endTime = now;
        }
    });
    struct Unlisten {
        ~Unlisten() { platform::Trace::Listen(nullptr); }
    } unlisten;

    Game::Config config;
    config.contentDir = setup.contentDir;
    config.dataDir = dir.Path();
    config.width = setup.width;
    config.height = setup.height;
    config.level = setup.level;
    config.seed = setup.seed;
    config.headless = true;
    std::unique_ptr<Game> game = Game::Start(config, setup.content);
    if (!game) throw std::runtime_error("the content does not load");
    if (LevelSetup* level = LevelSetup::Instance())
        for (auto& agent : level->SpeedAgents())
            result.agents.push_back(agent ? agent->Name() : std::string("(none)"));

    const auto frames = static_cast<std::int64_t>(std::ceil(setup.seconds / setup.dt - 1e-9));
    std::int64_t frame = 0;
    game->SetInputFeed([&] { feed(*game, result, now); });
    for (; frame < frames && !decided; ++frame) {
        now = static_cast<double>(frame) * setup.dt;
        game->RunFrame(static_cast<float>(setup.dt));
    }
    result.frames = frame;
    if (!decided) result.endTime = static_cast<double>(frame) * setup.dt;
    // A stage still open when the outcome came ends there.
    while (result.stageEnds.size() < result.stageStarts.size())
        result.stageEnds.push_back(result.endTime);
    game.reset();
    return result;
}
}  // namespace

BotPlay::Result BotPlay::Play(const Setup& setup, const Plan& plan) {
    std::unique_ptr<Driver> driver;
    return Run(setup, [&](Game& game, Result& result, double t) {
        if (!driver) driver = std::make_unique<Driver>(setup, plan, result, game);
        driver->Frame(t);
    });
}

BotPlay::Result BotPlay::Play(const Setup& setup, platform::InputScript script) {
    return Run(setup, [&](Game& game, Result&, double t) {
        script.Apply(t,
                     [&](const std::string& name) { return game.Interface().ElementCentre(name); });
    });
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
