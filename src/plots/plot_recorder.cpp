#include "plots/plot_recorder.h"

#include "model/round_trip_text.h"

namespace taon {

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
