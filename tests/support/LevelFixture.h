// The whole game on one level in process, stepped by hand at 60 frames a second with the trace's
// clock on every frame and the trace kept in memory, and taps fed as the player's pointer: the
// ground of the tests of a level's agents on its shipped content.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "aiming/Player.h"
#include "aiming/ScreenBounds.h"
#include "app/Game.h"
#include "flow/GameManager.h"
#include "flow/GamePhase.h"
#include "flow/LevelManager.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/io/Trace.h"
#include "support/JointStretch.h"
#include "support/TempDir.h"
#include "support/Trace.h"

class LevelFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;
    // a - b as the smallest signed difference of two angles in degrees.
    static float AngleDiff(float a, float b) { return std::remainder(a - b, 360.0f); }

    // Plays level `level` (1 or more) of the main scene found in `contentDir` (a search path).
    explicit LevelFixture(int level, const std::string& contentDir = SPEEDGAME_CONTENT_DIR)
        : game{{.contentDir = contentDir,
                .dataDir = dir.Path().string(),
                .level = level,
                .seed = 5}} {
        platform::Trace::Attach(&trace);
    }
    ~LevelFixture() override { platform::Trace::Attach(nullptr); }

    // One frame, with the trace's clock on it.
    void Frame() {
        platform::Trace::SetClock(frames * double(kFrame), frames);
        game.RunFrame(kFrame);
        ++frames;
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) Frame();
    }
    // The pointer pressed at a point of the screen for a frame, then released for a frame.
    void Tap(platform::Vec2 at = {360, 640}) {
        game.SetInputFeed([at] { platform::Input::PressPointer(at); });
        Frame();
        game.SetInputFeed([] { platform::Input::ReleasePointer(); });
        Frame();
        game.SetInputFeed(nullptr);
    }
    // Feeds the commands of `script` due by this frame's time: call it from the input feed.
    void ApplyScript(platform::InputScript& script) {
        script.Apply(frames * double(kFrame), [this](const std::string& name) {
            return game.Interface().ElementCentre(name);
        });
    }
    // Frames until the game is in `phase`, at most `limit` of them.
    void Until(GamePhase phase, int limit = 1200) {
        for (int i = 0; i < limit && Phase() != phase; ++i) Frame();
        ASSERT_EQ(Phase(), phase);
    }
    // Frames while the player may aim (at most 10 s); by then the level must be decided.
    void UntilDecided() {
        for (int i = 0; i < 600 && Phase() == GamePhase::SpeedManipulation; ++i) Frame();
        ASSERT_EQ(Phase(), GamePhase::Simulation);
    }
    // Frames until the trace holds an event named ev, at most `limit` of them: the first such
    // event, or null.
    nlohmann::json UntilEvent(const std::string& ev, int limit) {
        for (int i = 0; i < limit && !Saw(ev); ++i) Frame();
        return Find(Traced(), ev);
    }
    // The trace holds an event named ev: a text search, cheap enough to ask every frame (parsing
    // the whole trace each frame grows with the square of the run's length).
    bool Saw(const std::string& ev) const {
        return trace.view().find("\"ev\":\"" + ev + "\"") != std::string_view::npos;
    }

    TraceLines Traced() const { return ParseTrace(trace.str()); }
    GamePhase Phase() const { return GameManager::Instance()->GetGamePhase(); }
    // The level's root, and an object under it by its path.
    platform::SceneObject& Level() { return LevelManager::Instance()->GetLevelSetup()->Owner(); }
    platform::SceneObject& Obj(const std::string& path) {
        return Level().GetTransform().Find(path)->Owner();
    }

    // Runs `count` frames (each followed by `each`, if given) while a thrown figure's ragdoll is
    // measured against its animated figure: `character` holds both, "Ragdoll" and "Figure".
    JointStretch ThrownFor(int count, const std::string& character,
                           const std::function<void()>& each = {}) {
        JointStretch s;
        for (int f = 0; f < count; ++f) {
            Frame();
            if (each) each();
            s.Measure(Obj(character + "/Ragdoll"), Obj(character + "/Figure"));
        }
        return s;
    }
    // Where a figure under the level's root is drawn on the screen, through the player's camera.
    std::optional<platform::ScreenRect> OnScreen(const std::string& path) {
        Player* player = Player::Instance();
        if (!player || !player->Cam()) return std::nullopt;
        return ScreenBounds::OfFigure(*player->Cam(), Obj(path));
    }
    // The figure framed for the panel: in the upper part of a portrait screen, as tall as
    // `share` of it at least.
    void ExpectFramedAbovePanel(const std::string& path, float share = 0.15f) {
        SCOPED_TRACE(path + " framed for the panel");
        auto rect = OnScreen(path);
        ASSERT_TRUE(rect) << "out of view";
        const float h = float(platform::Screen::Height());
        EXPECT_GE(ScreenBounds::Height(*rect), share * h);
        EXPECT_GT(rect->min.y, 0.45f * h) << "above the panel's top";
        EXPECT_LT(rect->max.y, h);
        EXPECT_GT(rect->min.x, 0);
        EXPECT_LT(rect->max.x, float(platform::Screen::Width()));
    }

    TempDir dir;
    Game game;
    std::ostringstream trace;
    std::int64_t frames = 0;
};
