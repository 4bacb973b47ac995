/*
 * Casts a student to RuleStudent, giving null when it is none.
 */
#include "furniture/RuleStudent.h"

#include "units/StudentController.h"

RuleStudent* RuleStudent::Of(StudentController* stu) { return dynamic_cast<RuleStudent*>(stu); }
