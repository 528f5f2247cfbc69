/*
 * Feeds the plots of a run after each step and writes a plot out as CSV. Sample offers the cheap
 * quantities at once and leaves the diagnostics to SampleDiagnostics, which computes them once for
 * all the plots that need them. The annihilation watch, the pacing deadline and the last options
 * used carry over from step to step until Clear drops them.
 */
#include "plots/plot_recorder.h"

#include "model/round_trip_text.h"

namespace taon {

void PlotRecorder::Sample(const TaonState& state, std::int32_t timeCount, const ProbeValues& probe,
                          const StepOptions& options)
{
    // Multiplied out from the count, not summed step by step, so rounding errors do not pile up
    // over a long run.
    const Extended time = timeCount * state.Dt;
    bool diagnostic = false;
    for (RecordedPlot& plot : plots_) {
        if (IsDiagnostic(plot.quantity.kind))
            diagnostic = true;
        else
            plot.series.Offer({timeCount, time, SampleQuantity(plot.quantity, state, probe)});
    }
    if (diagnostic)
        SampleDiagnostics(state, timeCount, options);
}

void PlotRecorder::SampleDiagnostics(const TaonState& state, std::int32_t timeCount, const StepOptions& options)
{
    if (!annihilations_) {
        annihilations_.emplace();
        annihilations_->Start(state);
    }
    // Comes before the pacing check, so that steps whose diagnostics are skipped are still watched
    // for annihilations.
    annihilations_->AfterStep(state, timeCount);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    // The first sample is never skipped: diagnosedOptions_ is still empty then and equals no
    // options.
    if (pacing_ == DiagnosticsPacing::Paced && started < nextDiagnostics_ && diagnosedOptions_ == options)
        return;
    diagnosedOptions_ = options;
    const Diagnostics diagnostics = Diagnose(state, options, annihilations_->FirstRemoval());
    for (RecordedPlot& plot : plots_) {
        if (!IsDiagnostic(plot.quantity.kind))
            continue;
        // Each plot keeps its own reference, so one added in the middle of a run measures its
        // error from the energy at its own first sample.
        if (!plot.firstEnergy)
            plot.firstEnergy = diagnostics.energy;
        plot.series.Offer(
            {timeCount, timeCount * state.Dt, DiagnosticValue(plot.quantity.kind, diagnostics, *plot.firstEnergy)});
        const Conservation& kept = ConservationOf(plot.quantity.kind, diagnostics);
        // Written anew at each sample, so the note disappears once the quantity is conserved
        // again.
        plot.note = kept.conserved ? std::string() : "not conserved: " + kept.reason;
    }
    const Clock::time_point finished = Clock::now();
    // A pass of 2 ms puts the next one at least 38 ms after its end: 2 ms out of 40, a twentieth.
    nextDiagnostics_ = finished + 19 * (finished - started);
}

void PlotRecorder::Clear()
{
    // The plots themselves stay, with their quantities; only what they gathered goes.
    for (RecordedPlot& plot : plots_) {
        plot.series.Clear();
        plot.firstEnergy.reset();
        plot.note.clear();
    }
    annihilations_.reset();
    nextDiagnostics_ = {};
    diagnosedOptions_.reset();
}

std::string PlotCsv(const RecordedPlot& plot)
{
    // No quantity name holds a comma, so the header needs no quoting.
    std::string text = "step,time," + QuantityName(plot.quantity) + "\n";
    for (const PlotSample& sample : plot.series.Samples()) {
        text += std::to_string(sample.step);
        text += ',';
        text += RoundTripText(sample.time);
        text += ',';
        text += RoundTripText(sample.value);
        text += '\n';
    }
    return text;
}

} // namespace taon
