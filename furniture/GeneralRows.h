#pragma once
#include "furniture/Furniture_General.h"

// The behaviour rows of the named furniture, one per name; the climbing and generator rows live
// with Furniture_General itself.
class GeneralRows {
public:
    using Action = Furniture_Base::FurnAction<Furniture_General>;

    // Furniture that keeps sounding while it runs: a steady, non-fading wave.
    static void PeriodicWave(Furniture_General* f);

    static Action Automat();
    static Action Elevator();
    static Action Shower();
    static Action Painting();
    static Action FalseSky();
    static Action CoffeeMachine();
    static Action GameMachine();
    static Action Censer();
    static Action CycleRoot();
    static Action CookingBench();
    static Action Switch();
};
