#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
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
    std::optional<Extended> firstEnergy; // of a relative energy error, from its first sample
    std::string note;                    // "not conserved: Cool is on", when it is not
};

// How often the diagnostics, a pass over the pairs as dear as a step, are sampled.
enum class DiagnosticsPacing {
    EveryStep,
    // Only so often that they take at most a twentieth of the run's time, and at once when the
    // law, Cool or Blockade changed.
    Paced,
};

// The plots of a run: after every step each plot takes one sample of its quantity (the
// diagnostics as their pacing allows).
class PlotRecorder {
public:
    explicit PlotRecorder(std::size_t capacity = DecimatedSeries::DefaultCapacity,
                          DiagnosticsPacing pacing = DiagnosticsPacing::EveryStep)
        : capacity_(capacity), pacing_(pacing)
    {
    }

    void Add(const PlotQuantity& quantity) { plots_.push_back({quantity, DecimatedSeries(capacity_), {}, {}}); }
    void Remove(std::size_t index) { plots_.erase(plots_.begin() + static_cast<std::ptrdiff_t>(index)); }
    const std::vector<RecordedPlot>& Plots() const { return plots_; }

    // After a step under the options: the step's number is the time count, its time the time count x Dt.
    void Sample(const TaonState& state, std::int32_t timeCount, const ProbeValues& probe,
                const StepOptions& options = {});
    // A new configuration: every plot starts again empty.
    void Clear();

private:
    void SampleDiagnostics(const TaonState& state, std::int32_t timeCount, const StepOptions& options);

    std::size_t capacity_;
    DiagnosticsPacing pacing_;
    std::vector<RecordedPlot> plots_;
    // Presence from the first sample of a configuration on, for the annihilation it names.
    std::optional<AnnihilationWatch> annihilations_;
    std::chrono::steady_clock::time_point nextDiagnostics_{};
    std::optional<StepOptions> diagnosedOptions_;
};

// One plot as CSV: "step,time,<quantity name>", then one row per kept sample, numbers exact.
std::string PlotCsv(const RecordedPlot& plot);

} // namespace taon
