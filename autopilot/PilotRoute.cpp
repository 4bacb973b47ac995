/*
 * Keeps a planned path as a list of corners and walks an index through it. Plan resets both, Next
 * moves the index on as corners are reached, and Crosses looks only at the legs from that index
 * onward.
 */
#include "autopilot/PilotRoute.h"

#include "engine/nav/NavigationServer.h"
#include "map/AreaPoint.h"

bool PilotRoute::Plan(engine::Vector3 from, engine::Vector3 to) {
    corners_.clear();
    next_ = 0;
    engine::NavigationServer* nav = engine::NavigationServer::Current();
    // A partial path counts as failure and leaves the route empty.
    if (!nav || nav->CalculatePath(from, to, corners_) != engine::PathStatus::Complete) {
        corners_.clear();
        return false;
    }
    return !corners_.empty();
}

bool PilotRoute::Next(engine::Vector3 here, engine::Vector3& corner) {
    // One call may drop several corners lying close together.
    while (next_ < corners_.size()) {
        engine::Vector3 d = corners_[next_] - here;
        d.y = 0;
        if (d.magnitude() > kReach) break;
        ++next_;
    }
    if (next_ >= corners_.size()) {
        corners_.clear();
        return false;
    }
    corner = corners_[next_];
    return true;
}

bool PilotRoute::Crosses(const AreaPoint* room) const {
    // Corners sit in doorways, on the rooms' edges: the legs between them are walked in steps.
    for (size_t i = next_; i + 1 < corners_.size(); ++i) {
        const engine::Vector3 a = corners_[i], b = corners_[i + 1];
        // Sample points lie under one unit apart: a leg of 3.5 gets 4 steps of 0.875. The added 1
        // keeps the divisor above zero.
        const int steps = 1 + static_cast<int>((b - a).magnitude());
        for (int k = 0; k <= steps; ++k)
            if (room->InArea(a + (b - a) * (static_cast<float>(k) / steps))) return true;
    }
    return false;
}
