/*
 * Fills the component registry with the interface's classes, one entry for each class, so that
 * content can ask for them by string. RegisterUiTypes keeps no state of its own: what it is given
 * is all it changes.
 */
#include "ui/UiTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "ui/CashReward.h"
#include "ui/CashUI.h"
#include "ui/FitInCanvas.h"
#include "ui/FlyingResource.h"
#include "ui/FlyingResourceGenerator.h"
#include "ui/GameplayScreenSizeFitter.h"
#include "ui/HandIcon.h"
#include "ui/LevelNumberUI.h"
#include "ui/OutcomeLine.h"
#include "ui/Popup.h"
#include "ui/PopupLoss.h"
#include "ui/PopupManager.h"
#include "ui/PopupPause.h"
#include "ui/PopupSquidGameSaveHim.h"
#include "ui/PopupVictory.h"
#include "ui/ResourceUI.h"
#include "ui/ScreenNote.h"
#include "ui/SettingSwitch.h"
#include "ui/ShapeLayout.h"
#include "ui/Tween.h"

// Each string spells its class's name, but nothing ties the two together: renaming a class leaves
// its string as it was, and changing a string cuts off the content that uses it.
void RegisterUiTypes(platform::ComponentRegistry& registry) {
    registry.Add<Popup>("Popup");
    registry.Add<FitInCanvas>("FitInCanvas");
    registry.Add<HandIcon>("HandIcon");
    registry.Add<OutcomeLine>("OutcomeLine");
    registry.Add<PopupManager>("PopupManager");
    registry.Add<PopupVictory>("PopupVictory");
    registry.Add<PopupLoss>("PopupLoss");
    registry.Add<PopupPause>("PopupPause");
    registry.Add<SettingSwitch>("SettingSwitch");
    registry.Add<ScreenNote>("ScreenNote");
    registry.Add<PopupSquidGameSaveHim>("PopupSquidGameSaveHim");
    registry.Add<ResourceUI>("ResourceUI");
    registry.Add<CashUI>("CashUI");
    registry.Add<CashReward>("CashReward");
    registry.Add<FlyingResource>("FlyingResource");
    registry.Add<FlyingResourceGenerator>("FlyingResourceGenerator");
    // Tween's base, AnimatedUI, has no entry here; only the derived class gets a name.
    registry.Add<Tween>("Tween");
    registry.Add<ShapeLayout>("ShapeLayout");
    registry.Add<GameplayScreenSizeFitter>("GameplayScreenSizeFitter");
    registry.Add<LevelNumberUI>("LevelNumberUI");
}
