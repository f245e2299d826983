#include "app/ComponentTypes.h"

#include "aiming/Joystick.h"
#include "aiming/Player.h"
#include "aiming/SpeedButton.h"
#include "aiming/SpeedMaster.h"
#include "flow/GameManager.h"
#include "flow/GlobalData.h"
#include "flow/LevelManager.h"
#include "flow/LevelSetup.h"
#include "flow/SpeedAgent.h"
#include "fx/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/render/Highlight.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "progress/PlayerDataManager.h"
#include "ui/HandIcon.h"
#include "ui/PopupLoss.h"
#include "ui/PopupManager.h"
#include "ui/PopupSquidGameSaveHim.h"
#include "ui/PopupVictory.h"

void RegisterComponentTypes() {
    auto& r = platform::ComponentRegistry::Global();
    // The engine layer.
    r.Add<platform::Animator>("Animator");
    r.Add<platform::Highlight>("Highlight");
    r.Add<platform::MeshFilter>("MeshFilter");
    r.Add<platform::ParticleSystem>("ParticleSystem");
    r.Add<platform::RectTransform>("RectTransform");
    r.Add<platform::Canvas>("Canvas");
    r.Add<platform::CanvasGroup>("CanvasGroup");
    r.Add<platform::Button>("Button");
    r.Add<platform::PointerEvents>("PointerEvents");
    // Game flow.
    r.Add<GameManager>("GameManager");
    r.Add<GlobalData>("GlobalData");
    r.Add<LevelManager>("LevelManager");
    r.Add<LevelSetup>("LevelSetup");
    r.Add<SpeedAgent>("SpeedAgent");
    // Aiming.
    r.Add<Joystick>("Joystick");
    r.Add<Player>("Player");
    r.Add<SpeedMaster>("SpeedMaster");
    r.Add<SpeedButton>("SpeedButton");
    // Interface.
    r.Add<Popup>("Popup");
    r.Add<HandIcon>("HandIcon");
    r.Add<PopupManager>("PopupManager");
    r.Add<PopupVictory>("PopupVictory");
    r.Add<PopupLoss>("PopupLoss");
    r.Add<PopupSquidGameSaveHim>("PopupSquidGameSaveHim");
    // Effects and progress.
    r.Add<SoundManager>("SoundManager");
    r.Add<PlayerDataManager>("PlayerDataManager");
}
