// One run of the game: the world with the main scene, the content, the frame loop and the
// interface events. The windowed game and the headless runner both drive a Game.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "platform/content/AssetStore.h"
#include "platform/core/RunContext.h"
#include "platform/core/World.h"
#include "platform/loop/FrameLoop.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Quality.h"
#include "platform/ui/UIEvents.h"

class Presentation;
class SoundOutput;
namespace platform {
class WavWriter;
}

class Game {
public:
    struct Config {
        std::string contentDir{};
        std::string dataDir{};
        int width = 720;
        int height = 1280;
        // A window's size was asked for (--size): taken as it is. Else the window has the size
        // it last had (the settings file), fitted into the display, or the largest that fits.
        bool sized = false;
        bool fullscreen = false;  // or the settings file says so
        bool recording = false;
        std::optional<int> level{};
        std::uint64_t seed = 0;
        // Headless: no window and no sound device; frames are drawn only for screenshots.
        bool headless = true;
        bool gles = false;
        platform::QualityMode quality = platform::QualityMode::High;
        double slowFrames = 0;
        // Where what the mixer plays is recorded, or nullptr (the run session owns it).
        platform::WavWriter* audioOut = nullptr;
    };

    static constexpr const char* kMainScene = "main.scene";

    // Loads the main scene; throws platform::ContentError when content is bad.
    explicit Game(const Config& config);
    // With content already read by earlier runs of this process (the level bot plays a level
    // many times); none: read afresh from the config's contentDir.
    Game(const Config& config, std::shared_ptr<platform::AssetStore> content);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Called at the start of every frame, after last frame's input edges are cleared, to feed
    // this frame's input.
    void SetInputFeed(std::function<void()> feed) { inputFeed_ = std::move(feed); }
    bool RunFrame(float deltaSeconds) { return RunFrame(deltaSeconds, deltaSeconds); }
    // realSeconds: the wall-clock time the frame took, for real-time waits. False for a frame
    // of a paused game (platform::Pause), whose time does not count.
    bool RunFrame(float deltaSeconds, double realSeconds);
    // The end of a run: the progress record is saved as the periodic save would.
    void Shutdown();

    platform::World& GetWorld() { return world_; }
    platform::FrameLoop& Loop() { return loop_; }
    platform::PhysicsWorld& Physics() { return physics_; }
    platform::UIEvents& Interface() { return ui_; }
    Presentation& View() { return *presentation_; }
    SoundOutput& Sound() { return *sound_; }
    platform::AssetStore& Content() { return *store_; }

    // The content directory next to the program when installed, else the source tree's.
    static std::string DefaultContentDir();
    // The configuration the command line asks for (defaults filled in, the seed from the clock).
    static Config FromOptions(const Options& options);
    // The game, or nullptr after telling standard error why the content is bad.
    static std::unique_ptr<Game> Start(const Config& config,
                                       std::shared_ptr<platform::AssetStore> content = nullptr);

private:
    // First, so that every other member is made and destroyed inside this run's context.
    platform::RunContext context_;
    platform::World world_;
    platform::PhysicsWorld physics_{world_};
    std::shared_ptr<platform::AssetStore> store_;
    platform::FrameLoop loop_;
    platform::UIEvents ui_;
    std::function<void()> inputFeed_;
    std::unique_ptr<Presentation> presentation_;
    std::unique_ptr<SoundOutput> sound_;
};
