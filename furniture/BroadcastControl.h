#pragma once

class AreaPoint;

// The tablet's broadcast as furniture sees it: which room it plays in and starting it. The tablet
// serves it (Seam<BroadcastControl>); without one no broadcast runs and none can start.
class BroadcastControl {
public:
    virtual ~BroadcastControl() = default;
    virtual AreaPoint* NowBroadcastArea() const = 0;
    virtual void OpenBroadcast(AreaPoint* area) = 0;
};
