#pragma once

#include <string>
#include <vector>

#include "sweeps/sweep_grid.h"

namespace taon {

// The comma-separated tables of a sweep. Lines end in LF; a field is quoted when it holds a comma,
// a quote or a line end.
std::string CsvLine(const std::vector<std::string>& fields);

// The settings of every run: the grid's columns, then one line per run.
std::string PlanTable(const SweepGrid& grid);

// The columns of a run's outcome, which follow its settings in the summary.
const std::vector<std::string>& OutcomeColumns();

} // namespace taon
