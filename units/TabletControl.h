#pragma once
// What students' skills ask of the monitor tablet: its radar, a broadcast into a room and the
// messenger. The tablet serves it (Seam<TabletControl>); until one does, those steps are skipped
// and the messenger never counts as answered.
class AreaPoint;

class TabletControl {
public:
    virtual ~TabletControl() = default;
    virtual void OpenRader() = 0;
    virtual void OpenBroadcast(AreaPoint* area) = 0;
    // A new message arrives on the messenger.
    virtual void ReceivePingloom() = 0;
    // The messenger's reply progress; 1 or more once the player has answered.
    virtual float pingloomValue() const = 0;
};
