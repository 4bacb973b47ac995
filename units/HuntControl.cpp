/*
 * Gives the current BattleManager as a HuntControl, or null if it is not one.
 */
#include "units/HuntControl.h"

#include "map/BattleManager.h"

HuntControl* HuntControl::Current() {
    return dynamic_cast<HuntControl*>(BattleManager::Instance());
}
