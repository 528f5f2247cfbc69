#include "plots/plot_recorder.h"

#include <algorithm>
#include <bit>

#include "model/round_trip_text.h"

namespace taon {

// A full series holds capacity samples, in a vector that may have grown to the next power of two.
std::size_t PlotRecorder::MaxPlots() const
{
    return std::max<std::size_t>(MemoryBudget / (std::bit_ceil(capacity_) * sizeof(PlotSample)), 1);
}

bool PlotRecorder::Add(const PlotQuantity& quantity)
{
    if (Full())
        return false;
    plots_.push_back({quantity, DecimatedSeries(capacity_)});
    return true;
}

void PlotRecorder::Sample(const TaonState& state, std::int32_t timeCount, const ProbeValues& probe)
{
    const Extended time = timeCount * state.Dt;
    for (RecordedPlot& plot : plots_)
        plot.series.Offer({timeCount, time, SampleQuantity(plot.quantity, state, probe)});
}

void PlotRecorder::Clear()
{
    for (RecordedPlot& plot : plots_)
        plot.series.Clear();
}

std::string PlotCsv(const RecordedPlot& plot)
{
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
