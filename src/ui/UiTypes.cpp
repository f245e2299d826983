#include "ui/UiTypes.h"

#include "platform/content/ComponentRegistry.h"
#include "ui/HandIcon.h"
#include "ui/Popup.h"
#include "ui/PopupLoss.h"
#include "ui/PopupManager.h"
#include "ui/PopupSquidGameSaveHim.h"
#include "ui/PopupVictory.h"

void RegisterUiTypes(platform::ComponentRegistry& registry) {
    registry.Add<Popup>("Popup");
    registry.Add<HandIcon>("HandIcon");
    registry.Add<PopupManager>("PopupManager");
    registry.Add<PopupVictory>("PopupVictory");
    registry.Add<PopupLoss>("PopupLoss");
    registry.Add<PopupSquidGameSaveHim>("PopupSquidGameSaveHim");
}
