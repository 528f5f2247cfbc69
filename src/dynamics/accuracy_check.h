#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dynamics/diagnostics.h"
#include "dynamics/integrator.h"
#include "model/taon_state.h"

namespace taon {

// One of the three runs of an accuracy check: the ensemble run to the same time with dt, dt/2 or
// dt/4 (N, 2N or 4N steps), as a run does it.
struct AccuracyRun {
    Extended dt = 0;
    std::int64_t steps = 0;
    // The largest distance of a taon from its position at the end of the next finer run; none for
    // the finest, or when the two runs end with different taons present.
    std::optional<Extended> distanceFromFiner;
    // The largest |E - E0| / |E0| over the run, sampled evenly; |E - E0| when E0 is 0.
    Extended energyError = 0;
    bool energyErrorIsAbsolute = false; // E0 is 0
    AnnihilationStep annihilated;       // the step whose annihilation first removed taons
    std::int64_t faultStep = 0; // 0: the run completed
    std::string fault;          // the fault's text
};

struct AccuracyReport {
    std::array<AccuracyRun, 3> runs;
    int runsDone = 0;  // the runs that ended, completed or faulted
    bool interrupted = false;
    std::optional<Extended> order; // log2 of the ratio of the two distances
    Conservation energyKept;        // of the starting ensemble under these settings
    // One line the user can act on: "positions agree to 3e-07 at dt/2: the trajectory is the laws'",
    // "the run at dt/2 ends elsewhere: use a smaller dt", ...
    std::string verdict;
};

// Runs the three and compares them. stepDone is told the steps done over all three runs (7N in
// all) after each step; when it returns false the check stops there, interrupted.
AccuracyReport CheckAccuracy(const TaonState& start, const StepOptions& options, std::int32_t steps,
                             const std::function<bool(std::int64_t)>& stepDone);

} // namespace taon
