#pragma once
#include <string>

#include "framework/Seam.h"

// Whether a student has been rescued, for the perks rescued students give the player. The
// campaign serves it (Seam<RescueRecord>); without one nobody counts as rescued.
class RescueRecord {
public:
    virtual ~RescueRecord() = default;
    virtual bool AlreadyRescue(const std::string& name, bool always = true) const = 0;

    // False when no campaign serves the record.
    static bool Rescued(const std::string& name) {
        const RescueRecord* r = Seam<RescueRecord>::Get();
        return r && r->AlreadyRescue(name, true);
    }
};
