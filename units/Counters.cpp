/*
 * A countdown that runs a callback on falling below zero.
 */
#include "units/Counters.h"

void Counters::SetTime(float value) {
    nowTime = value;
    if (value < 0 && canTrigger) {
        // Disarmed before the call, so inZero may set a new time and stay armed.
        canTrigger = false;
        if (inZero) inZero();
    }
    if (value >= 0) {
        canTrigger = true;
        if (inSet) inSet();
    }
}

void Counters::Restart() {
    nowTime = startTime;
    if (startTime >= 0) {
        canTrigger = true;
        if (inSet) inSet();
    }
}
