/*
 * Turns a checked sweep definition into numbered runs without storing them: each run's settings
 * are worked out from its number when asked for. The constructor multiplies the axes' lengths into
 * the run count, and Run splits a number back into one choice per axis. Both use AxisLength, so
 * they agree on the numbering.
 */
#include "sweeps/sweep_grid.h"

#include <algorithm>
#include <utility>

#include "dynamics/law_descriptor.h"
#include "model/number_text.h"
#include "model/round_trip_text.h"

namespace taon {

SweepGrid::SweepGrid(SweepDefinition sweep) : sweep_(std::move(sweep))
{
    for (const SweepAxis& axis : sweep_.axes) {
        const std::int64_t length = AxisLength(axis);
        // Dividing first avoids overflow, and the count stays at INT64_MAX once it has reached it.
        runCount_ = runCount_ > INT64_MAX / length ? INT64_MAX : runCount_ * length;
    }
}

// A Dt axis without values keeps the input's own time step: one value.
std::int64_t SweepGrid::AxisLength(const SweepAxis& axis) const
{
    // The floor of 1 also keeps the divisions in the constructor and in Run from dividing by zero.
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(axis.values.size()));
}

std::vector<std::string> SweepGrid::Columns() const
{
    std::vector<std::string> columns{"run"};
    for (const SweepAxis& axis : sweep_.axes)
        columns.push_back(axis.column);
    return columns;
}

SweepRunSettings SweepGrid::Run(std::int64_t number) const
{
    SweepRunSettings run;
    run.number = number;
    std::vector<std::size_t> choice(sweep_.axes.size());
    std::int64_t rest = number - 1;
    // Reads the number as mixed-radix digits, last axis first. With lengths 2 and 3, run 5 gives
    // rest 4: the last axis takes 4 % 3 = 1, the first 1 % 2 = 1. The number must lie between 1
    // and RunCount().
    for (std::size_t k = sweep_.axes.size(); k-- > 0;) {
        const std::int64_t length = AxisLength(sweep_.axes[k]);
        choice[k] = static_cast<std::size_t>(rest % length);
        rest /= length;
    }
    run.texts.push_back(std::to_string(number));
    const SweepInput* input = nullptr;
    for (std::size_t k = 0; k < sweep_.axes.size(); ++k) {
        const SweepAxis& axis = sweep_.axes[k];
        if (axis.kind == SweepAxisKind::Dt && axis.values.empty()) {
            // Needs the Input axis to come before this one, since that sets input; run.dt stays
            // nullopt.
            run.texts.push_back(RoundTripText(input->dt));
            continue;
        }
        const std::string& text = axis.values[choice[k]];
        run.texts.push_back(text);
        switch (axis.kind) {
        case SweepAxisKind::Input:
            // The Input axis's values and the definition's inputs run in parallel, so one index
            // serves both.
            input = &sweep_.inputs[choice[k]];
            run.inputFile = input->file;
            break;
        case SweepAxisKind::Law: run.options.law = LawNamed(text)->law; break;
        case SweepAxisKind::Dt: run.dt = ParseNumber(text, '.'); break;
        case SweepAxisKind::Cool: run.options.cool = text == "true"; break;
        case SweepAxisKind::Blockade: run.options.blockade = text == "true"; break;
        case SweepAxisKind::Steps: run.steps = static_cast<std::int32_t>(std::stol(text)); break;
        case SweepAxisKind::SetA:
        case SweepAxisKind::ScaleA:
        case SweepAxisKind::SetB:
        case SweepAxisKind::ScaleB: run.changes.push_back({axis.kind, axis.slots, ParseNumber(text, '.')}); break;
        }
    }
    return run;
}

} // namespace taon
