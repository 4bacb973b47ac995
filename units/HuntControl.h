#pragma once

// The night controller's hunt, as the player starts it when sanity runs low; the player sees
// only this, so units need not know the night controller. The night controller serves it
// (Seam<HuntControl>).
class HuntControl {
public:
    virtual ~HuntControl() = default;
    // No hunt is under way and there is a hunter to send.
    virtual bool CanStartHunter() const = 0;
    virtual void StartHunter(bool isBoss = false) = 0;
};
