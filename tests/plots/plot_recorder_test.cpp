#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "dynamics/run_step.h"
#include "model/round_trip_text.h"
#include "plots/plot_recorder.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

Extended Length(Extended a, Extended b, Extended c) { return std::sqrt((a * a + b * b) + c * c); }

// Three moving taons in the probe's slots 1, 3 and 5.
TaonState ThreeTaons()
{
    TaonState state = fixtures::StartedState();
    fixtures::Place(state, {.slot = 1, .a = 1, .b = 1.5L, .x = 1, .v = 0.5L});
    fixtures::Place(state, {.slot = 3, .a = 2, .b = 1.5L, .x = -1, .y = 0.5L, .u = -0.25L});
    fixtures::Place(state, {.slot = 5, .a = 1.5L, .b = 1.5L, .y = -1, .z = 0.25L, .w = 1});
    return state;
}

TEST(PlotRecorder, SamplesAreTheStateAfterEachStep)
{
    PlotRecorder recorder(1000); // small series, so that every quantity fits in the budget
    const std::vector<PlotQuantity> quantities{{QuantityKind::KineticSum},     {QuantityKind::CmDistance},
                                               {QuantityKind::CmSpeed},        {QuantityKind::SlotX, 1},
                                               {QuantityKind::SlotY, 3},       {QuantityKind::SlotZ, 5},
                                               {QuantityKind::SlotSpeed, 3},   {QuantityKind::SlotDistance, 1, 5},
                                               {QuantityKind::PresentCount},   {QuantityKind::SlotX, 2}};
    for (const PlotQuantity& quantity : quantities)
        recorder.Add(quantity);
    TaonState state = ThreeTaons();
    PicturePoints points;
    SyncCopies(state, points, SyncScope::AllSlots);
    ProbeValues probe;
    constexpr int Steps = 12;
    for (int step = 1; step <= Steps; ++step) {
        RunStep(state, points, probe, StepOptions{}, ListedValues::Positions);
        recorder.Sample(state, step, probe);
        Extended kinetic = 0;
        for (int slot : {1, 3, 5})
            kinetic += state.A[slot] * ((state.V[slot] * state.V[slot] + state.U[slot] * state.U[slot]) +
                                        state.W[slot] * state.W[slot]) / 2;
        const Extended expected[] = {kinetic,
                                     probe.CmDistance,
                                     probe.CmSpeed,
                                     state.X[1],
                                     state.Y[3],
                                     state.Z[5],
                                     Length(state.V[3], state.U[3], state.W[3]),
                                     Length(state.X[1] - state.X[5], state.Y[1] - state.Y[5], state.Z[1] - state.Z[5]),
                                     3};
        for (std::size_t plot = 0; plot < std::size(expected); ++plot) {
            const PlotSample& sample = recorder.Plots()[plot].series.Samples().at(step - 1);
            EXPECT_EQ(sample.step, step);
            EXPECT_EQ(sample.time, step * state.Dt);
            EXPECT_EQ(fixtures::ExtendedBytes(sample.value), fixtures::ExtendedBytes(expected[plot]))
                << QuantityName(quantities[plot]) << " after step " << step;
        }
        EXPECT_TRUE(std::isnan(recorder.Plots().back().series.Samples().at(step - 1).value)) << "slot 2 is empty";
    }
    EXPECT_NE(probe.CmDistance, 0);

    const std::string csv = PlotCsv(recorder.Plots()[8]);
    EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1)), "step,time,Present taons\n1," + RoundTripText(state.Dt) + ",3");
    recorder.Clear();
    EXPECT_TRUE(recorder.Plots()[0].series.Samples().empty());
}

// However many plots are asked for and however long they run, their samples stay in the budget.
TEST(PlotRecorder, ThePlotsStayWithinTheirMemoryBudget)
{
    for (const std::size_t capacity : {std::size_t(1000), DecimatedSeries::DefaultCapacity}) {
        SCOPED_TRACE(capacity);
        PlotRecorder recorder(capacity);
        std::size_t added = 0;
        while (recorder.Add({QuantityKind::PresentCount}))
            ++added;
        EXPECT_EQ(added, recorder.MaxPlots());
        EXPECT_TRUE(recorder.Full());
        EXPECT_FALSE(recorder.Add({QuantityKind::KineticSum}));
        EXPECT_EQ(recorder.Plots().size(), added);
        if (capacity == 1000) {
            TaonState state = ThreeTaons();
            ProbeValues probe;
            for (int step = 1; step <= 5 * int(capacity); ++step)
                recorder.Sample(state, step, probe);
        }
        std::size_t bytes = 0;
        for (const RecordedPlot& plot : recorder.Plots())
            bytes += std::max(plot.series.Samples().capacity(), std::bit_ceil(capacity)) * sizeof(PlotSample);
        EXPECT_LE(bytes, PlotRecorder::MemoryBudget);
        recorder.Remove(0);
        EXPECT_TRUE(recorder.Add({QuantityKind::KineticSum}));
    }
    EXPECT_GE(PlotRecorder().MaxPlots(), 4u);
}

TEST(DecimatedSeries, KeepsBoundedEvenlySpacedSamplesOfTheWholeRun)
{
    DecimatedSeries series(8);
    for (int step = 0; step < 1000; ++step)
        series.Offer({step, 0, Extended(step)});
    const auto& samples = series.Samples();
    ASSERT_LT(samples.size(), 8u);
    EXPECT_EQ(series.Stride(), 256);
    for (std::size_t k = 0; k < samples.size(); ++k)
        EXPECT_EQ(samples[k].step, std::int64_t(k) * series.Stride());
    EXPECT_GE(samples.back().step, 1000 - series.Stride());
    series.Clear();
    EXPECT_TRUE(series.Samples().empty());
    EXPECT_EQ(series.Stride(), 1);
}

} // namespace

} // namespace taon
