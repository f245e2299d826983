/*
 * Drives a level from its first tap to its closing popup. Update turns keys and the pointer into
 * calls, StartLevel resets everything for the level number in the player's record, and EndGame
 * starts a routine that waits, then saves and opens a popup. Phase changes go through
 * SetGamePhase, which also cleans up after speed manipulation. The record must be loaded before
 * the first StartLevel, and the handles of the end routines are kept so that the next start can
 * stop them.
 */
#include "flow/GameManager.h"

#include <limits>

#include "aiming/Joystick.h"
#include "aiming/Player.h"
#include "aiming/SpeedMaster.h"
#include "flow/LevelManager.h"
#include "fx/SoundManager.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/RunSettings.h"
#include "platform/input/Input.h"
#include "platform/io/Haptics.h"
#include "platform/io/Log.h"
#include "platform/io/PublisherKit.h"
#include "platform/io/Screenshot.h"
#include "platform/io/Trace.h"
#include "progress/PlayerDataManager.h"
#include "ui/CashReward.h"
#include "ui/LevelNumberUI.h"
#include "ui/PopupLoss.h"
#include "ui/PopupManager.h"
#include "ui/PopupVictory.h"
#include "ui/ScreenNote.h"

using platform::Input;
using platform::Key;

namespace {
// Seconds of vibration a lost level gives: longer than a press's.
constexpr float kLossPulse = 0.3f;
// The level after `level`; the last number stays the last (a number wrapped to below 1 would
// read as a damaged record).
int NextLevel(int level) { return level < std::numeric_limits<int>::max() ? level + 1 : level; }
}  // namespace

void GameManager::Bind(platform::FieldBinder& b) {
    b.Field("tapToStartObj", tapToStartObj);
    b.Field("tapToContinueObj", tapToContinueObj);
    b.Field("isInRecordingMode", isInRecordingMode);
    b.Field("invisibleInRecodingGroups", invisibleInRecodingGroups);
}

void GameManager::Awake() {
    platform::PublisherKit::Setup();
    // Comes before StartLevel, which reads the level number from the loaded record.
    PlayerDataManager::LoadData();
    if (IsInRecordingMode())
        for (auto& group : invisibleInRecodingGroups)
            if (auto* g = group.Get()) g->alpha = 0;
    StartLevel();
}

std::string GameManager::ScreenshotName(int index) {
    return "Capture" + std::string(index < 10 ? "0" : "") + std::to_string(index) + ".png";
}

void GameManager::CaptureScreenshot() {
    // Counted up before the name is made, so a run's first picture is Capture01.png and its tenth
    // Capture10.png.
    ++captureIndex;
    std::string name = ScreenshotName(captureIndex);
    platform::Screenshot::Capture(name, [name] {
        platform::Log::Info("Screenshot captured: " + name);
        ScreenNote::Show("Saved " + name);
    });
}

void GameManager::Update() {
    if (Input::GetKeyDown(Key::C)) CaptureScreenshot();
    // The new number goes into the record in memory only; this key does not save it.
    if (Input::GetKeyDown(Key::R)) {
        SoundManager::ToggleCarSounds(false);
        SetLevel(NextLevel(Level()));
        StartLevel();
        return;
    }
    if (Input::GetKeyDown(Key::E)) {
        StartLevel();
        return;
    }
    // A click on Continue or Retry that goes down and up within one frame starts the level;
    // the same press must not also be taken as the tap that starts its simulation.
    const bool levelJustStarted = levelStartFrame == GetWorld().GetTime().frameCount;
    if (gamePhase == GamePhase::TapToStart && Input::PointerWentDown() && !levelJustStarted) {
        // The phase changes before StartSimulation, so whatever that call runs already sees
        // Simulation.
        SetGamePhase(GamePhase::Simulation);
        SoundManager::PlayStartSound();
        if (LevelSetup* setup =
                LevelManager::Instance() ? LevelManager::Instance()->GetLevelSetup() : nullptr)
            setup->StartSimulation();
        else
            platform::Log::Error("The tap starts nothing: no level is loaded");
        if (auto* prompt = tapToStartObj.Get()) prompt->SetActive(false);
    }
}

void GameManager::StartLevel() {
    levelStartFrame = GetWorld().GetTime().frameCount;
    for (platform::RoutineHandle end : endGameRoutines) StopRoutine(end);
    endGameRoutines.clear();
    if (PopupManager* popups = PopupManager::Instance()) popups->HideAllPopup();
    // A restart in the middle of SpeedManipulation gets its cleanup here, before InitLevel is
    // called. At the game's first start the phase is already TapToStart, so this does nothing and
    // traces nothing.
    SetGamePhase(GamePhase::TapToStart);
    if (auto* prompt = tapToStartObj.Get()) prompt->SetActive(true);
    ToggleTapToContinue(false);
    if (LevelManager* levels = LevelManager::Instance())
        levels->InitLevel(Level());
    else
        platform::Log::Error("No level manager in the scene");
    if (LevelNumberUI* number = LevelNumberUI::Instance()) number->ShowLevel(Level());
    if (SpeedMaster* master = SpeedMaster::Instance()) master->StartLevel();
}

void GameManager::SetGamePhase(GamePhase phase) {
    if (phase == gamePhase) return;
    // gamePhase still holds the old phase here and in the trace below; assigning it earlier would
    // lose both the cleanup and the "from" name.
    if (gamePhase == GamePhase::SpeedManipulation) {
        if (Joystick* joystick = Joystick::Instance()) joystick->Release();
        if (SpeedMaster* master = SpeedMaster::Instance()) {
            master->ReleaseTarget();
            master->ToggleSpeedBtns(false);
            // With the buttons hidden nothing is focused: the next stage's first agent under
            // the aim shows them again. Nor is anything aimed: the aim marker goes too.
            master->StopHighlight();
            master->ToggleAimObj(false);
        }
    }
    platform::Trace::Emit("phase",
                          {{"from", GamePhaseName(gamePhase)}, {"to", GamePhaseName(phase)}});
    gamePhase = phase;
}

void GameManager::ToggleTapToContinue(bool toggle) {
    if (auto* prompt = tapToContinueObj.Get()) prompt->SetActive(toggle);
}

bool GameManager::TapToContinueShown() const {
    const platform::SceneObject* prompt = tapToContinueObj.Get();
    return prompt && prompt->ActiveInHierarchy();
}

bool GameManager::IsInRecordingMode() {
    // The run's setting is asked first, so it also answers when the scene has no GameManager. When
    // it is off, the content's flag still decides.
    if (platform::RunSettings::Current().recording) return true;
    GameManager* game = Instance();
    return game && game->isInRecordingMode;
}

int GameManager::Level() const { return PlayerDataManager::GetPlayerData().level; }
void GameManager::SetLevel(int level) { PlayerDataManager::GetPlayerData().level = level; }

void GameManager::EndGame(bool victory, float delay) {
    platform::Trace::Emit("endgame", {{"victory", victory}, {"delay", delay}});
    // The handle is kept so that StartLevel can stop this end during its delay.
    endGameRoutines.push_back(StartRoutine(IEndGame(victory, delay)));
}

// Works in two halves around the wait: the sound, particle or vibration and the release of the
// target come before it, the phase change, the save and the popup after it. A level started during
// the delay stops the routine, so the second half never runs.
platform::Routine GameManager::IEndGame(bool victory, float delay) {
    SpeedMaster* master = SpeedMaster::Instance();
    if (master) master->StopHighlight();
    if (victory) {
        SoundManager::PlayVictorySound();
        if (Player* player = Player::Instance()) player->ToggleVictoryParticle(true);
    } else {
        SoundManager::PlayLossSound();
        platform::Haptics::Pulse(kLossPulse);
    }
    if (master) master->ReleaseTarget();
    co_await platform::WaitSeconds(delay);
    // Until this point the level keeps the phase it ended in. If that was SpeedManipulation, the
    // joystick is released and the speed buttons are hidden only now, after the delay.
    SetGamePhase(GamePhase::EndGame);
    if (victory) {
        // Raised before the save, so that winning level 7 stores 8 and a game closed at the popup
        // resumes on the next level. A loss leaves the number alone, and the next StartLevel plays
        // the same level again.
        SetLevel(NextLevel(Level()));
        // The level's cash reward goes into the same save.
        if (CashReward* reward = CashReward::Instance()) reward->Grant();
        PlayerDataManager::SaveData();
    }
    // Looked up after the wait rather than held across it. With no manager or no such popup the
    // level still ends, but nothing opens.
    PopupManager* popups = PopupManager::Instance();
    Popup* popup = nullptr;
    if (popups) {
        if (victory)
            popup = popups->GetPopup<PopupVictory>();
        else
            popup = popups->GetPopup<PopupLoss>();
    }
    if (popup) popup->Open();
}
