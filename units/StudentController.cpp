#include "units/StudentController.h"

#include "engine/nav/NavMeshAgent.h"

void StudentController::SetTargetPoint(engine::Vector3 point) {
    if (agent && agent->enabled()) agent->SetDestination(point);
    targetPoint = point;
}
