/*
 * Decides by hands and resting item alone, without the inherited checks.
 */
#include "furniture/Furniture_Chair.h"

bool Furniture_Chair::CanOperate(NightUnit* who) {
    if (!who || who->IsPlayer()) return (who && who->CarriedProp()) || Prop();
    return Prop() && !who->CarriedProp();
}
