#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sweeps/sweep_folder.h"
#include "sweeps/sweep_grid.h"

namespace taon {

// How far a sweep on this machine has come.
struct LocalSweepProgress {
    std::int64_t total = 0;
    std::int64_t doneBefore = 0;   // whole already when the sweep started, so skipped
    std::int64_t done = 0;         // performed by this sweep
    std::int64_t faulted = 0;      // of those, ended by a floating-point fault
    std::vector<std::string> errors; // runs that could not be written: "run 7: <reason>"
    bool stopped = false;          // stopRequested said yes before every run was done
};

// Performs the runs of the grid that have no row in the folder yet, jobs of them at a time, each
// on a thread of its own and alone on it. Every so often, and once at the end, it tells
// onProgress how far it has come; it asks stopRequested as often, and between the steps of every
// run, and then leaves the unfinished runs without a trace. The folder must be prepared.
LocalSweepProgress RunLocalSweep(const SweepGrid& grid, const SweepFolder& folder, int jobs,
                                 const std::function<bool()>& stopRequested,
                                 const std::function<void(const LocalSweepProgress&)>& onProgress);

} // namespace taon
