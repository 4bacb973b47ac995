#pragma once
#include <string>
#include <vector>

class AreaPoint;

// The tablet as furniture and students' skills see it: the broadcast's room and starting one, the
// radar, the messenger, and raising the tablet. The tablet serves it (Seam<TabletControl>);
// without one no broadcast runs or starts, notice boards post nowhere and no message is answered.
class TabletControl {
public:
    virtual ~TabletControl() = default;
    virtual AreaPoint* NowBroadcastArea() const = 0;
    virtual void OpenBroadcast(AreaPoint* area) = 0;
    virtual void AddMessage(const std::string& sender, const std::vector<std::string>& messages,
                            bool canClear) = 0;
    virtual void EntryMonito(bool crawl) = 0;
    virtual void OpenRader() = 0;
    // A new message arrives on the messenger.
    virtual void ReceivePingloom() = 0;
    // The messenger's reply progress; 1 or more once the player has answered.
    virtual float PingloomValue() const = 0;
};
