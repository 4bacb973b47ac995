/*
 * The shared operation runs first, so sound and flags apply even when no tablet is served.
 */
#include "furniture/Furniture_Billboard.h"

#include "framework/Seam.h"
#include "furniture/TabletControl.h"

void Furniture_Billboard::Operate() {
    Furniture_Base::Operate();
    TabletControl* tablet = Seam<TabletControl>::Get();
    if (!tablet) return;
    tablet->AddMessage(messageName, messages, canClear);
    tablet->EntryMonito(false);
}
