#pragma once
#include <vector>

#include "engine/math/Vector3.h"

class AreaPoint;

// A walk to a point the way a player who knows the building takes it: the walkable path's corners
// one after another. Plan fails when no path reaches the point; Next gives the corner to head for
// and drops the corners already reached.
class PilotRoute {
public:
    // Within this of a corner it counts as reached.
    static constexpr float kReach = 0.6f;

    bool Plan(engine::Vector3 from, engine::Vector3 to);
    void Clear() {
        corners_.clear();
        next_ = 0;
    }
    bool Empty() const { return corners_.empty(); }
    // True when a corner of the walk lies in the room.
    bool Crosses(const AreaPoint* room) const;
    // The corner to walk to from here; false when the walk is over.
    bool Next(engine::Vector3 here, engine::Vector3& corner);

private:
    std::vector<engine::Vector3> corners_;
    size_t next_ = 0;
};
