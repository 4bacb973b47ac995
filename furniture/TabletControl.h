#pragma once
#include <string>
#include <vector>

class AreaPoint;

// The tablet as furniture sees it: the broadcast's room and starting one, the messenger, and
// raising the tablet. The tablet serves it (Seam<TabletControl>); without one no broadcast runs or
// starts and notice boards post nowhere.
class TabletControl {
public:
    virtual ~TabletControl() = default;
    virtual AreaPoint* NowBroadcastArea() const = 0;
    virtual void OpenBroadcast(AreaPoint* area) = 0;
    virtual void AddMessage(const std::string& sender, const std::vector<std::string>& messages,
                            bool canClear) = 0;
    virtual void EntryMonito(bool crawl) = 0;
};
