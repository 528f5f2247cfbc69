#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dynamics/integrator.h"
#include "sweeps/sweep_definition.h"

namespace taon {

// A change of A or B that a run makes to its input before the first step.
struct SlotChange {
    SweepAxisKind kind; // SetA, ScaleA, SetB or ScaleB
    std::vector<int> slots;
    Extended value = 0;
};

// One run of a sweep, ready to perform.
struct SweepRunSettings {
    std::int64_t number = 0;           // from 1 to the grid's run count
    std::vector<std::string> texts;    // the run's number, then one text per axis, as the summary shows them
    std::string inputFile;
    std::optional<Extended> dt;        // nullopt: the input's own
    StepOptions options;
    std::int32_t steps = 0;
    std::vector<SlotChange> changes;   // in the order of the axes: a group sets A, scales it, sets B, scales it
};

// Every combination of the values of a sweep's axes, numbered from 1 with the last axis changing
// fastest: inputs, law, dt, cool, blockade, steps, then the slot settings.
class SweepGrid {
public:
    explicit SweepGrid(SweepDefinition sweep);

    const SweepDefinition& Definition() const { return sweep_; }
    // The product of the axes' lengths; INT64_MAX for a grid beyond counting.
    std::int64_t RunCount() const { return runCount_; }
    // "run", then one column per axis.
    std::vector<std::string> Columns() const;
    SweepRunSettings Run(std::int64_t number) const;

private:
    std::int64_t AxisLength(const SweepAxis& axis) const;

    SweepDefinition sweep_;
    std::int64_t runCount_ = 1;
};

} // namespace taon
