#pragma once
#include <string>
#include <vector>

#include "tools/playfig/NightRun.h"

// The playability figures: for every style and night, how many runs were won, lost by each way of
// dying or cut short, who was rescued, the power left and when the player died, as Markdown
// tables (one row a style and night, then one a style and kind of night). Rows keep the order in
// which their style and night first came.
class PlayTable {
public:
    void Add(const NightRun& run);
    // A run that gave no figures: counted and named under the tables.
    void AddFailure(const std::string& what);
    // `roster`: every student the nights can bring, to name the ones no run rescued.
    std::string Markdown(const std::vector<std::string>& roster) const;

private:
    struct Row {
        std::string style, label;
        std::vector<NightRun> runs;
    };
    static Row& RowFor(std::vector<Row>& rows, const std::string& style, const std::string& label);
    static std::string Line(const Row& row);
    std::vector<Row> nights_, kinds_;
    std::vector<std::string> failures_;
};
