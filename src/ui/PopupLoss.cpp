/*
 * Passes the button's action on to the closing and starting steps in Popup.
 */
#include "ui/PopupLoss.h"

void PopupLoss::Retry() { CloseAndStartLevel(); }
