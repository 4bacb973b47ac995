/*
 * Asks the live outpost manager, through its RescueRecord interface if it has one; without a
 * manager the answer is false.
 */
#include "units/RescueRecord.h"

#include "campaign/OutpostManager.h"

bool RescueRecord::Rescued(const std::string& name) {
    if (auto* r = dynamic_cast<const RescueRecord*>(OutpostManager::Instance()))
        return r->AlreadyRescue(name, true);
    return OutpostManager::Instance() && OutpostManager::AlreadyRescue(name, true);
}
