#pragma once
#include <string>

class StudentController;

// Whether a student has been rescued, for the perks rescued students give the player, and where
// a rescue is booked. The campaign implements it; without one nobody counts as rescued.
class RescueRecord {
public:
    virtual ~RescueRecord() = default;
    virtual bool AlreadyRescue(const std::string& name, bool always = true) const = 0;
    // Books a rescue of tonight; the campaign's rewards hang on it.
    virtual void InRescueStudent(StudentController*) {}
    // False when no campaign offers the record.
    static bool Rescued(const std::string& name);
    static void Record(StudentController* student);
};
