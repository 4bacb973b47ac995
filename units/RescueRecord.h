#pragma once
#include <string>

// Whether a student has been rescued, for the perks rescued students give the player. The
// campaign's record answers, unless its manager offers a record of its own; without a campaign
// nobody counts as rescued.
class RescueRecord {
public:
    virtual ~RescueRecord() = default;
    virtual bool AlreadyRescue(const std::string& name, bool always = true) const = 0;

    // False when no campaign offers the record.
    static bool Rescued(const std::string& name);
};
