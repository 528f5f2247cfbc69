/*
 * Checks what the plot recorder stores against values worked out separately from the same state.
 * The tests run a small three-taon state step by step, sample after each step, and compare each
 * plot's newest sample with the sum, probe value or diagnostic it stands for. Sampling has to
 * follow RunStep, since the expected values are taken from the state and probe that the step
 * leaves behind. Further tests cover the thinning of long series, the notes on energy plots and
 * the pacing of costly diagnostics.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dynamics/run_step.h"
#include "model/round_trip_text.h"
#include "plots/plot_recorder.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

// The squares are added in a fixed order, because the results are compared for exact equality and
// another grouping could round differently.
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
    PlotRecorder recorder;
    // The order here fixes the plot indexes used below: 8 is the count of present taons, and the
    // last one asks for slot 2, which holds no taon.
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
        // Slots are added in rising order with each term halved before it joins the sum, so the
        // rounding can match to the last bit. Slot 1 with A = 1 and V = 0.5 would contribute
        // 0.125.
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
        // Covers the first nine plots; the tenth has no number to expect and is checked after the
        // loop.
        for (std::size_t plot = 0; plot < std::size(expected); ++plot) {
            const PlotSample& sample = recorder.Plots()[plot].series.Samples().at(step - 1);
            EXPECT_EQ(sample.step, step);
            EXPECT_EQ(sample.time, step * state.Dt);
            // Comparing bytes is stricter than ==, which takes 0 and -0 as equal.
            EXPECT_EQ(fixtures::ExtendedBytes(sample.value), fixtures::ExtendedBytes(expected[plot]))
                << QuantityName(quantities[plot]) << " after step " << step;
        }
        // An empty slot still gets a sample, holding NaN, so the index step - 1 stays right for
        // this plot too.
        EXPECT_TRUE(std::isnan(recorder.Plots().back().series.Samples().at(step - 1).value)) << "slot 2 is empty";
    }
    EXPECT_NE(probe.CmDistance, 0);

    const std::string csv = PlotCsv(recorder.Plots()[8]);
    // The search for the second line break cuts the text down to the heading and the row of step
    // 1.
    EXPECT_EQ(csv.substr(0, csv.find('\n', csv.find('\n') + 1)), "step,time,Present taons\n1," + RoundTripText(state.Dt) + ",3");
    // Clearing drops the samples but keeps the list of plots, so index 0 still exists afterwards.
    recorder.Clear();
    EXPECT_TRUE(recorder.Plots()[0].series.Samples().empty());
}

TEST(DecimatedSeries, KeepsBoundedEvenlySpacedSamplesOfTheWholeRun)
{
    // With room for fewer than 8 samples, a stride of 128 would keep steps 0 to 896, which is
    // already 8. At 256 the steps 0, 256, 512 and 768 remain.
    DecimatedSeries series(8);
    for (int step = 0; step < 1000; ++step)
        series.Offer({step, 0, Extended(step)});
    const auto& samples = series.Samples();
    ASSERT_LT(samples.size(), 8u);
    EXPECT_EQ(series.Stride(), 256);
    for (std::size_t k = 0; k < samples.size(); ++k)
        EXPECT_EQ(samples[k].step, std::int64_t(k) * series.Stride());
    // The last kept step is 768, and 1000 - 256 is 744, so the end of the run is missed by less
    // than one stride.
    EXPECT_GE(samples.back().step, 1000 - series.Stride());
    series.Clear();
    EXPECT_TRUE(series.Samples().empty());
    EXPECT_EQ(series.Stride(), 1);
}

TEST(PlotRecorder, EnergyPlotsAreTheDiagnosticsWithTheReasonTheyAreNotConserved)
{
    PlotRecorder recorder;
    const QuantityKind kinds[] = {QuantityKind::TotalEnergy, QuantityKind::CorrectedEnergy,
                                  QuantityKind::RelativeEnergyError, QuantityKind::Momentum,
                                  QuantityKind::AngularMomentum};
    for (QuantityKind kind : kinds)
        recorder.Add({kind});
    TaonState state = ThreeTaons();
    PicturePoints points;
    SyncCopies(state, points, SyncScope::AllSlots);
    ProbeValues probe;
    Extended firstEnergy = 0;
    for (int step = 1; step <= 6; ++step) {
        const StepOptions options{Law::E, step > 3}; // Cool from step 4 on
        RunStep(state, points, probe, options, ListedValues::Positions);
        recorder.Sample(state, step, probe, options);
        const Diagnostics d = Diagnose(state, options);
        // The relative error is measured from the energy of the first sample, so the test
        // remembers that energy as its own reference.
        if (step == 1)
            firstEnergy = d.energy;
        const Extended expected[] = {d.energy, d.correctedEnergy, std::abs(d.energy - firstEnergy) / std::abs(firstEnergy),
                                     Length(d.momentum[0], d.momentum[1], d.momentum[2]),
                                     Length(d.angularMomentum[0], d.angularMomentum[1], d.angularMomentum[2])};
        for (std::size_t plot = 0; plot < std::size(expected); ++plot) {
            const RecordedPlot& recorded = recorder.Plots()[plot];
            EXPECT_EQ(recorded.series.Samples().at(step - 1).value, expected[plot]) << QuantityName(recorded.quantity);
            // The note follows the options of the latest sample: empty for steps 1 to 3, and
            // giving the reason from step 4 on.
            EXPECT_EQ(recorded.note, step > 3 ? "not conserved: Cool is on" : "") << step;
        }
    }
    EXPECT_EQ(recorder.Plots()[2].series.Samples()[0].value, 0);
    // A new configuration measures its errors from its own first energy.
    recorder.Clear();
    // The new speed changes the energy, so an error still measured from the old first energy would
    // not be zero. This sample is also taken without Cool, and the note is empty again.
    state.V[1] = 3;
    recorder.Sample(state, 7, probe);
    EXPECT_EQ(recorder.Plots()[2].series.Samples().at(0).value, 0);
    EXPECT_EQ(recorder.Plots()[0].note, "");
}

TEST(PlotRecorder, PacedDiagnosticsTakeTheFirstSampleAndThenFarFewer)
{
    PlotRecorder recorder(DecimatedSeries::DefaultCapacity, DiagnosticsPacing::Paced);
    recorder.Add({QuantityKind::TotalEnergy});
    recorder.Add({QuantityKind::KineticSum});
    const TaonState state = ThreeTaons();
    const ProbeValues probe;
    // Samples with no step between them: the diagnostics' own time is all there is.
    for (int step = 1; step <= 2000; ++step)
        recorder.Sample(state, step, probe);
    // Pacing applies to the diagnostics alone: the kinetic sum keeps all 2000 samples while the
    // total energy keeps fewer than 200.
    EXPECT_EQ(recorder.Plots()[1].series.Samples().size(), 2000u);
    const auto& energy = recorder.Plots()[0].series.Samples();
    ASSERT_FALSE(energy.empty());
    EXPECT_EQ(energy[0].step, 1);
    EXPECT_LT(energy.size(), 2000u / 10);
}

} // namespace

} // namespace taon
