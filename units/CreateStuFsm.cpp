/*
 * Builds a student's state machine: one object per state, all given the same student, collected in
 * a list that the machine takes over.
 */
#include "units/CreateStuFsm.h"

#include "units/Stu_State_Attack.h"
#include "units/Stu_State_Chase.h"
#include "units/Stu_State_Deadline.h"
#include "units/Stu_State_Grand.h"
#include "units/Stu_State_Jump.h"
#include "units/Stu_State_Kill.h"
#include "units/Stu_State_Move.h"
#include "units/Stu_State_Patrol.h"
#include "units/Stu_State_Show.h"
#include "units/Stu_state_Flee.h"

// Each call makes new state objects, so two students never share one and whatever a state
// remembers stays with its own student.
std::unique_ptr<FsmSystem<UnitState>> CreateStuFsm(StudentController* student) {
    std::vector<std::unique_ptr<IState<UnitState>>> states;
    states.push_back(std::make_unique<Stu_State_Grand>(student));
    states.push_back(std::make_unique<Stu_State_Move>(student));
    states.push_back(std::make_unique<Stu_State_Patrol>(student));
    states.push_back(std::make_unique<Stu_State_Chase>(student));
    states.push_back(std::make_unique<Stu_State_Attack>(student));
    states.push_back(std::make_unique<Stu_state_Flee>(student));
    states.push_back(std::make_unique<Stu_State_Kill>(student));
    states.push_back(std::make_unique<Stu_State_Deadline>(student));
    states.push_back(std::make_unique<Stu_State_Jump>(student));
    states.push_back(std::make_unique<Stu_State_Show>(student));
    // A list of unique_ptr cannot be copied, hence the move; nothing may use the list afterwards.
    return std::make_unique<FsmSystem<UnitState>>(std::move(states));
}
