// Owns the game's phase and the start and end of a level: starts the game, turns the first tap
// into the level's simulation, handles the development keys, and after a level ends opens the
// victory or loss popup (saving the next level number on a victory).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "flow/GamePhase.h"
#include "flow/SingletonMono.h"
#include "platform/loop/Routine.h"
#include "platform/ui/CanvasGroup.h"

class GameManager : public SingletonMono<GameManager> {
public:
    // Screenshots taken so far in this run.
    static inline int captureIndex = 0;
    // Recording mode for this run whatever the content says (a command-line option).
    static inline bool forceRecordingMode = false;

    void Bind(platform::FieldBinder& b) override;
    // The start of the game, before any object's first frame.
    void Awake() override;
    void Update() override;

    void StartLevel();
    // Starts IEndGame and returns at once; each call starts its own routine.
    void EndGame(bool victory, float delay);

    GamePhase GetGamePhase() const { return gamePhase; }
    // Leaving SpeedManipulation releases the joystick and the target and hides the buttons;
    // setting the current phase again does nothing.
    void SetGamePhase(GamePhase phase);
    void ToggleTapToContinue(bool toggle);
    // The progress record's level number, read and written without saving.
    int Level() const;
    void SetLevel(int level);
    bool IsInRecordingMode() const { return isInRecordingMode; }

    // "Capture" + the index (two digits at least) + ".png".
    static std::string ScreenshotName(int index);

private:
    platform::Routine IEndGame(bool victory, float delay);

    platform::Ref<platform::SceneObject> tapToStartObj;
    platform::Ref<platform::SceneObject> tapToContinueObj;
    bool isInRecordingMode = false;
    std::vector<platform::Ref<platform::CanvasGroup>> invisibleInRecodingGroups;
    GamePhase gamePhase = GamePhase::TapToStart;
    std::int64_t levelStartFrame = -1;
};
