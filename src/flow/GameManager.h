// Owns the game's phase and the start and end of a level: starts the game, turns the first tap
// into the level's simulation, handles the development keys, and after a level ends opens the
// victory or loss popup (saving the next level number on a victory).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "flow/GamePhase.h"
#include "platform/core/SingletonMono.h"
#include "platform/loop/Routine.h"
#include "platform/ui/CanvasGroup.h"

class GameManager : public SingletonMono<GameManager> {
public:
    void Bind(platform::FieldBinder& b) override;
    // The start of the game, before any object's first frame.
    void Awake() override;
    void Update() override;

    // Starts the level of the record's number afresh. Whatever the old level left pending ends
    // with it: an end still in its delay never opens its panel nor saves or pays, and every
    // open panel closes (the development keys may start a level at any moment).
    void StartLevel();
    // The C key: a picture of this frame, "Capture" + the next index + ".png".
    void CaptureScreenshot();
    // Starts IEndGame and returns at once; each call starts its own routine.
    void EndGame(bool victory, float delay);

    GamePhase GetGamePhase() const { return gamePhase; }
    // Leaving SpeedManipulation releases the joystick and the target and hides the buttons;
    // setting the current phase again does nothing.
    void SetGamePhase(GamePhase phase);
    void ToggleTapToContinue(bool toggle);
    // The tap-to-continue prompt is up: a level waits for a tap between two of its stages.
    bool TapToContinueShown() const;
    // The progress record's level number, read and written without saving.
    int Level() const;
    void SetLevel(int level);
    // The scene's game manager's content flag, or the run's setting: one answer for every class.
    static bool IsInRecordingMode();

    // "Capture" + the index (two digits at least) + ".png".
    static std::string ScreenshotName(int index);

private:
    platform::Routine IEndGame(bool victory, float delay);

    platform::Ref<platform::SceneObject> tapToStartObj;
    platform::Ref<platform::SceneObject> tapToContinueObj;
    bool isInRecordingMode = false;
    std::vector<platform::Ref<platform::CanvasGroup>> invisibleInRecodingGroups;
    GamePhase gamePhase = GamePhase::TapToStart;
    std::vector<platform::RoutineHandle> endGameRoutines;  // this level's ends, pending or done
    std::int64_t levelStartFrame = -1;
    int captureIndex = 0;  // screenshots taken so far in this run
};
