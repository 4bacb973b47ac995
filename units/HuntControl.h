#pragma once

// The night controller's hunt, as the player starts it when sanity runs low. The night
// controller implements it once its hunters exist; until then no hunt starts.
class HuntControl {
public:
    virtual ~HuntControl() = default;
    virtual void StartHunter(bool isBoss = false) = 0;

    // The live night controller when it runs hunts.
    static HuntControl* Current();
};
