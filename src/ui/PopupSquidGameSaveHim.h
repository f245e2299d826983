// The panel the red-light level shows from its set-up until its simulation starts.
#pragma once
#include "ui/Popup.h"

class PopupSquidGameSaveHim : public Popup {};
