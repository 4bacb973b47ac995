#pragma once
#include <memory>

#include "framework/FsmSystem.h"
#include "framework/UnitState.h"

class StudentController;

// A student's machine with one of each of her ten states; she starts resting.
std::unique_ptr<FsmSystem<UnitState>> CreateStuFsm(StudentController* student);
