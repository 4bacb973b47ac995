#pragma once
#include <string>

#include "framework/Seam.h"

class StudentController;

// Whether a student has been rescued, for the perks rescued students give the player, and where
// tonight's rescues are booked. The campaign serves it (Seam<RescueRecord>); without one nobody
// counts as rescued and a rescue books nothing.
class RescueRecord {
public:
    virtual ~RescueRecord() = default;
    virtual bool AlreadyRescue(const std::string& name, bool always = true) const = 0;
    virtual void InRescueStudent(StudentController*) {}

    // False when no campaign serves the record.
    static bool Rescued(const std::string& name) {
        const RescueRecord* r = Seam<RescueRecord>::Get();
        return r && r->AlreadyRescue(name, true);
    }
    static void Record(StudentController* student) {
        if (RescueRecord* r = Seam<RescueRecord>::Get()) r->InRescueStudent(student);
    }
};
