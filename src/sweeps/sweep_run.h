#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sweeps/sweep_folder.h"
#include "sweeps/sweep_grid.h"

namespace taon {

// The exit status `taltomerix3 run` gives a run that a floating-point fault ended.
inline constexpr int FaultExitStatus = 3;

// How a run of a sweep ended: what its row in the summary says after the run's settings.
struct SweepRunOutcome {
    int exitStatus = 0;         // as `taltomerix3 run` ends: 0 done, 3 ended by a floating-point fault
    std::string fault;          // the fault's text
    std::int32_t faultStep = 0; // the step the fault ended; 0 without one
    int present = 0;            // taons present at the end
    // The probe's two figures of the final state; empty when slot 1 holds no taon then, or a fault
    // ended the run.
    std::string cmDistance, cmSpeed;
    // The energy at the start and at the end, |end - start| / |start|, and why the energy is not
    // conserved in this run (Cool, B, annihilation), empty when it is; the end's are empty after a
    // fault.
    std::string energyStart, energyEnd, energyError, energyNote;
    double seconds = 0;
};

// Performs run number of the grid on the calling thread alone: the same steps as
// `taltomerix3 run` of its input with its settings, to the same bits. Writes its result file into
// the folder (when the sweep keeps results), then its row. Between two steps it asks stopRequested;
// when that says yes it writes nothing and returns nullopt. Throws FileError.
std::optional<SweepRunOutcome> PerformSweepRun(const SweepGrid& grid, std::int64_t number, const SweepFolder& folder,
                                               const std::function<bool()>& stopRequested);

// The run's line of the summary: its settings, then its outcome.
std::string SummaryRow(const SweepRunSettings& run, const SweepRunOutcome& outcome);

} // namespace taon
