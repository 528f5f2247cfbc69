/*
 * Performs one run of a sweep from its number to its row on disk. The settings come from the grid;
 * the input is loaded, changed and measured, then stepped until the steps are done, a
 * floating-point fault occurs or a stop is asked for. What the run yields gathers in a
 * SweepRunOutcome, which SummaryRow appends to the run's settings as one table line.
 */
#include "sweeps/sweep_run.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "documents/atomic_file.h"
#include "documents/run_input.h"
#include "documents/taon_file.h"
#include "dynamics/diagnostics.h"
#include "dynamics/run_step.h"
#include "model/round_trip_text.h"
#include "sweeps/sweep_table.h"

namespace taon {

namespace {

// Changes build on each other, so order matters: setting A to 2 and then scaling by 3 gives 6, the
// other way round 2. A slot listed twice is scaled twice.
void ApplyChanges(const std::vector<SlotChange>& changes, TaonState& state)
{
    for (const SlotChange& change : changes)
        for (int slot : change.slots) {
            const bool isA = change.kind == SweepAxisKind::SetA || change.kind == SweepAxisKind::ScaleA;
            Extended& value = isA ? state.A[slot] : state.B[slot];
            const bool scales = change.kind == SweepAxisKind::ScaleA || change.kind == SweepAxisKind::ScaleB;
            value = scales ? value * change.value : change.value;
        }
}

// The probe's figure of the state in one listing mode, as a run's step computes it.
std::string ProbeFigure(const TaonState& state, const PicturePoints& points, ListedValues listed)
{
    if (!state.Present[1])
        return "";
    ProbeValues probe;
    try {
        ProbeStep(state, points, listed, probe);
    } catch (const FloatError&) {
        // A fault while probing only leaves this figure empty; the run still counts as done.
        return "";
    }
    return RoundTripText(listed == ListedValues::Positions ? probe.CmDistance : probe.CmSpeed);
}

} // namespace

std::optional<SweepRunOutcome> PerformSweepRun(const SweepGrid& grid, std::int64_t number, const SweepFolder& folder,
                                               const std::function<bool()>& stopRequested)
{
    const SweepRunSettings run = grid.Run(number);
    TaonFileRecord record{};
    PicturePoints points;
    TaonState state = LoadRunInput(run.inputFile, run.dt, record, points);
    // Comes before the first Diagnose, so the starting energy is that of the changed state.
    ApplyChanges(run.changes, state);

    SweepRunOutcome outcome;
    const Diagnostics start = Diagnose(state, run.options);
    outcome.energyStart = RoundTripText(start.energy);
    AnnihilationWatch annihilations;
    annihilations.Start(state);
    ProbeValues probe;
    // The clock covers the stepping loop alone, not loading, diagnostics or writing.
    const auto started = std::chrono::steady_clock::now();
    for (std::int32_t step = 1; step <= run.steps; ++step) {
        // Asked before each step, the first included, but not after the last: a run whose steps
        // are all done is still written.
        if (stopRequested())
            return std::nullopt;
        try {
            RunStep(state, points, probe, run.options, ListedValues::Positions, StepThreading::SingleThread);
        } catch (const FloatError& fault) {
            outcome.exitStatus = FaultExitStatus;
            outcome.fault = fault.what();
            outcome.faultStep = step;
            // Leaves before AfterStep, so the annihilation watch does not see the state of a
            // faulted step.
            break;
        }
        annihilations.AfterStep(state, step);
    }
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    outcome.present = CountPresent(state);
    if (outcome.exitStatus == 0) {
        outcome.cmDistance = ProbeFigure(state, points, ListedValues::Positions);
        outcome.cmSpeed = ProbeFigure(state, points, ListedValues::Velocities);
        const Diagnostics end = Diagnose(state, run.options, annihilations.FirstRemoval());
        outcome.energyEnd = RoundTripText(end.energy);
        // RelativeEnergyError may give no value; the field then stays empty.
        if (const auto error = RelativeEnergyError(end.energy, start.energy))
            outcome.energyError = RoundTripText(*error);
        outcome.energyNote = end.energyKept.reason;
        if (grid.Definition().keepResults) {
            StoreSnapshot(state, record);
            WriteTaonFile(folder.ResultFile(number), record);
        }
    }
    // A faulted run gets a row as well, though no result file, so HasRow reports it as finished.
    WriteFileAtomically(folder.RowFile(number), SummaryRow(run, outcome));
    return outcome;
}

std::string SummaryRow(const SweepRunSettings& run, const SweepRunOutcome& outcome)
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", outcome.seconds);
    std::vector<std::string> fields = run.texts;
    // These eleven fields must keep the order of OutcomeColumns, because Collect puts those names
    // above them unchecked.
    for (const std::string& field :
         {std::to_string(outcome.exitStatus), outcome.fault, std::to_string(outcome.faultStep),
          std::to_string(outcome.present), outcome.cmDistance, outcome.cmSpeed, outcome.energyStart, outcome.energyEnd,
          outcome.energyError, outcome.energyNote, std::string(seconds)})
        fields.push_back(field);
    return CsvLine(fields);
}

} // namespace taon
