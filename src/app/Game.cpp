/*
 * Builds one run of the game and wires its parts together. The constructor first sets the run-wide
 * state (settings, active world, random seed, screen size, data directory), then hooks input,
 * physics and drawing into the frame loop, opens the view and the sound, and loads the main scene
 * last. After that RunFrame drives the run through those hooks. Progress and settings are saved in
 * Shutdown and when the game is hidden or loses focus, not in the destructor, so whoever drives a
 * run must call Shutdown at its end.
 */
#include "app/Game.h"

#include <chrono>
#include <filesystem>

#include "app/ComponentTypes.h"
#include "app/Presentation.h"
#include "app/SoundOutput.h"
#include "flow/GameManager.h"
#include "platform/content/ContentError.h"
#include "platform/content/SceneBuilder.h"
#include "platform/core/Random.h"
#include "platform/core/RunSettings.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/io/DataDir.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"
#include "platform/loop/Pause.h"
#include "progress/PlayerDataManager.h"
#include "progress/Settings.h"
#include "ui/PopupPause.h"

Game::Game(const Config& config) : Game(config, nullptr) {}

// With content given, config.contentDir is not read here: the store passed in decides which
// directories are used, also for the presentation.
Game::Game(const Config& config, std::shared_ptr<platform::AssetStore> content)
    : store_(content ? std::move(content)
                     : std::make_shared<platform::AssetStore>(config.contentDir)),
      loop_(world_),
      ui_(world_) {
    RegisterComponentTypes();
    // The run's settings, resolved once before the scene builds; the context is new, so
    // everything else class-wide starts from its defaults.
    platform::RunSettings& settings = platform::RunSettings::Current();
    settings.headless = config.headless;
    settings.recording = config.recording;
    settings.level = config.level;
    world_.MakeActive();
    // Seeded before the scene loads, so that what it draws from platform::Random while building
    // follows config.seed too.
    platform::Random::Seed(config.seed);
    platform::Screen::SetSize(config.width, config.height);
    platform::DataDir::Set(config.dataDir);
    // The sound switches hold before the scene's sources first play.
    const Settings& chosen = Settings::Current();
    // The saved size counts only for a window whose size was not asked for. With a config of 720 x
    // 1280 and a saved 600 x 1000, the window asks for 600 x 1000; with sized set, or headless, it
    // stays 720 x 1280.
    const std::pair<int, int> windowSize = !config.headless && !config.sized && chosen.windowSize
                                               ? *chosen.windowSize
                                               : std::pair(config.width, config.height);
    platform::Pause::Listen([this](platform::PauseReason reason, bool on, bool paused) {
        platform::Trace::Emit("pause", {{"reason", platform::Pause::Name(reason)}, {"on", on}});
        // The listener is set before sound_ is made further down, so a pause change in between
        // finds it null.
        if (sound_) sound_->SetPaused(paused);
        // Out of sight the game may be ended without warning (a phone frees its memory, a
        // player kills the browser): what it holds is written now.
        if (on && (reason == platform::PauseReason::Hidden ||
                   reason == platform::PauseReason::Unfocused)) {
            PlayerDataManager::SaveData();
            Settings::SaveIfChanged();
        }
    });
    // The order matters: BeginFrame clears the last frame's edges, the feed puts in this frame's
    // input, and only then do the interface and the key checks read it. A feed run before
    // BeginFrame would lose its presses.
    loop_.beforeFrame.push_back([this] {
        platform::Input::BeginFrame();
        if (inputFeed_) inputFeed_();
        // While paused for anything but a panel, new presses reach nothing.
        using platform::Pause;
        ui_.Process(!Pause::Active() || Pause::OnlyFor(platform::PauseReason::Panel));
        if (platform::Input::GetKeyDown(platform::Key::Escape)) PopupPause::Toggle();
        // The screenshot key works in every phase, paused too.
        if (Pause::Active() && platform::Input::GetKeyDown(platform::Key::C))
            if (GameManager* game = GameManager::Instance()) game->CaptureScreenshot();
    });
    loop_.fixedStep.push_back([this](float dt) { physics_.Step(dt); });
    // The window and the sound device (when there are) before the scene, so that the interface
    // is laid out for the size it really has.
    presentation_ = std::make_unique<Presentation>(Presentation::Config{
        config.headless, config.gles, windowSize.first, windowSize.second, store_->ContentDirs(),
        config.quality, config.slowFrames, !config.headless && !config.sized,
        !config.headless && (config.fullscreen || chosen.fullscreen)});
    // The size really obtained, in drawable pixels, may differ from the one asked for; it replaces
    // the config's size set above. Without a window that size stays.
    if (platform::Window* window = presentation_->GetWindow())
        platform::Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
    sound_ = std::make_unique<SoundOutput>(config.headless, config.audioOut);
    // The hook uses presentation_ and sound_ unchecked, so both must exist before the first frame
    // is rendered.
    loop_.render.push_back([this] {
        presentation_->Render(world_);
        sound_->Hear(world_.GetTime().unscaledTime);
    });
    // Bad content throws platform::ContentError out of the constructor here; Start turns it into
    // nullptr.
    platform::SceneBuilder::LoadScene(world_, *store_, kMainScene);
}

// Defaulted here and not in the header, because deleting through the unique_ptr members needs
// Presentation and SoundOutput as complete types.
Game::~Game() = default;

bool Game::RunFrame(float deltaSeconds, double realSeconds) {
    return loop_.RunFrame(deltaSeconds, realSeconds);
}

void Game::Shutdown() {
    PlayerDataManager::SaveData();
    Settings::SaveIfChanged();
}

// Looks for a content folder beside the running program, so /opt/game/bin/app gives
// /opt/game/bin/content. It counts only if main.scene.json is in it; otherwise, or when the link
// cannot be read, the path fixed at build time is returned.
std::string Game::DefaultContentDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto installed = exe.parent_path() / "content";
        if (std::filesystem::exists(installed / "main.scene.json", ec)) return installed.string();
    }
    return SPEEDGAME_SOURCE_CONTENT_DIR;
}

Game::Config Game::FromOptions(const Options& options) {
    Config config;
    config.contentDir = options.contentDir.value_or(DefaultContentDir());
    config.dataDir = options.dataDir.value_or(platform::DataDir::UserDefault());
    config.width = options.width;
    config.height = options.height;
    config.recording = options.recording;
    config.level = options.level;
    // Without a seed option each start takes the clock's tick count, so runs differ; to repeat a
    // run its seed must be given.
    config.seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    config.headless = options.headless;
    config.sized = options.sized;
    config.fullscreen = options.fullscreen;
    config.gles = options.gles;
    config.quality = options.quality.value_or(options.headless ? platform::QualityMode::High
                                                               : platform::QualityMode::Auto);
    config.slowFrames = options.slowFrames;
    // audioOut is still nullptr here; a caller that wants the sound recorded sets it before
    // building the Game.
    return config;
}

// Only a ContentError becomes nullptr; any other exception passes on to the caller.
std::unique_ptr<Game> Game::Start(const Config& config,
                                  std::shared_ptr<platform::AssetStore> content) {
    try {
        return std::make_unique<Game>(config, std::move(content));
    } catch (const platform::ContentError& e) {
        platform::Log::Error(std::string("bad content: ") + e.what());
        return nullptr;
    }
}
