#pragma once
#include <string>
#include <vector>

#include "engine/core/NodeRef.h"
#include "ui/WindowRoot.h"

class UnitData_SO;

// The read-only guide to every student: one row of seven labels each (name, weakness, the items
// that make her harmless, skill, how to rescue her, reward, notes), built once from the roster's
// other-look definitions.
class DetailWnd : public WindowRoot<DetailWnd> {
public:
    static constexpr int kLabels = 7;

    std::string temp;  // template path of one row
    engine::NodeRef layout;

    // The seven texts of a student's row.
    static std::vector<std::string> RowTexts(const UnitData_SO& data);

    void FirstInitWnd() override;
};
