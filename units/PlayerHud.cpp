/*
 * Finds the HUD through the play screen; null when that screen isn't one.
 */
#include "units/PlayerHud.h"

#include "ui/PlayWnd.h"

PlayerHud* PlayerHud::Current() { return dynamic_cast<PlayerHud*>(PlayWnd::Instance()); }
