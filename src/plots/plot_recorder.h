#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dynamics/probe.h"
#include "model/taon_state.h"
#include "plots/decimated_series.h"
#include "plots/plot_quantity.h"

namespace taon {

struct RecordedPlot {
    PlotQuantity quantity;
    DecimatedSeries series;
};

// The plots of a run: after every step each plot takes one sample of its quantity.
class PlotRecorder {
public:
    explicit PlotRecorder(std::size_t capacity = DecimatedSeries::DefaultCapacity) : capacity_(capacity) {}

    // The plots together never keep more than this many bytes of samples.
    static constexpr std::size_t MemoryBudget = std::size_t(48) << 20;
    // As many plots as the budget holds when each is full (at least one).
    std::size_t MaxPlots() const;
    bool Full() const { return plots_.size() >= MaxPlots(); }
    // Whether the plot was added: not when the plots are Full().
    bool Add(const PlotQuantity& quantity);
    void Remove(std::size_t index) { plots_.erase(plots_.begin() + static_cast<std::ptrdiff_t>(index)); }
    const std::vector<RecordedPlot>& Plots() const { return plots_; }

    // After a step: the step's number is the time count, its time the time count x Dt.
    void Sample(const TaonState& state, std::int32_t timeCount, const ProbeValues& probe);
    // A new configuration: every plot starts again empty.
    void Clear();

private:
    std::size_t capacity_;
    std::vector<RecordedPlot> plots_;
};

// One plot as CSV: "step,time,<quantity name>", then one row per kept sample, numbers exact.
std::string PlotCsv(const RecordedPlot& plot);

} // namespace taon
