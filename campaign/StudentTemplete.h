#pragma once
#include <memory>
#include <string>
#include <vector>

#include "units/UnitData_SO.h"

// A student template as the roster sees it before creating anyone: its path, the definition its
// StudentController names and the template of its other look.
class StudentTemplete {
public:
    std::string path;
    std::shared_ptr<const UnitData_SO> data;
    std::string parallelStudent;

    const std::string& Identifier() const;
    // The definition of her other look; her own when she has no twin or it does not load.
    std::shared_ptr<const UnitData_SO> ParallelData() const;
    // Reads the template's StudentController; null, with the reason logged, when it has none or
    // its definition does not load.
    static std::shared_ptr<const StudentTemplete> Load(const std::string& path);
    // Every template of the "Student" folder, by data id.
    static std::vector<std::shared_ptr<const StudentTemplete>> LoadAll();
};
