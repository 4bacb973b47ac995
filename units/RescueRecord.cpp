#include "units/RescueRecord.h"

#include "campaign/OutpostManager.h"

bool RescueRecord::Rescued(const std::string& name) {
    auto* r = dynamic_cast<const RescueRecord*>(OutpostManager::Instance());
    return r && r->AlreadyRescue(name, true);
}

void RescueRecord::Record(StudentController* student) {
    if (auto* r = dynamic_cast<RescueRecord*>(OutpostManager::Instance()))
        r->InRescueStudent(student);
}
