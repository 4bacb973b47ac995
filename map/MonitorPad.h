#pragma once

// The tablet's devices as the night sees them. The tablet serves it (Seam<MonitorPad>); without
// one the night runs with no devices to switch.
class MonitorPad {
public:
    virtual ~MonitorPad() = default;
    // The camera on screen changed (0 is the player's own view).
    virtual void SetCameraBtn(int oldIndex, int newIndex) = 0;
    // The rooms' temperatures changed.
    virtual void UpdateTemperature() = 0;
    // An outage or a kill: every running device in every room stops.
    virtual void CloseElecApp() = 0;
    // A new night: the buttons look idle.
    virtual void ResetWnd() = 0;
};
