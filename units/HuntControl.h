#pragma once

// The night controller's hunt, as the player starts it when sanity runs low; the player sees
// only this, so units need not know the night controller.
class HuntControl {
public:
    virtual ~HuntControl() = default;
    virtual void StartHunter(bool isBoss = false) = 0;

    // The live night controller when it runs hunts.
    static HuntControl* Current();
};
