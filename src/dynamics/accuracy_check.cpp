#include "dynamics/accuracy_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dynamics/run_step.h"
#include "model/errors.h"
#include "model/logarithm.h"

namespace taon {

namespace {

// Agreement at dt/2 within this share of the ensemble's size counts as the laws' trajectory.
constexpr Extended AgreementShare = 1e-3L;
// The step's error is of first order: halving dt halves the distances. Between these ratios of the
// two distances the runs are in that regime; a larger one says the run at dt was not yet.
constexpr Extended ConvergingRatio = 1.4L;
constexpr Extended FirstOrderRatio = 3;
// Samples of the energy over a run.
constexpr std::int64_t EnergySamples = 64;

const char* const RunNames[] = {"dt", "dt/2", "dt/4"};

Extended Distance(const TaonState& a, const TaonState& b, int slot)
{
    const Extended dx = a.X[slot] - b.X[slot], dy = a.Y[slot] - b.Y[slot], dz = a.Z[slot] - b.Z[slot];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::optional<Extended> LargestDistance(const TaonState& a, const TaonState& b)
{
    Extended largest = 0;
    for (int slot = 1; slot <= a.Count; ++slot) {
        if (a.Present[slot] != b.Present[slot])
            return std::nullopt;
        if (a.Present[slot])
            largest = std::max(largest, Distance(a, b, slot));
    }
    return largest;
}

// The largest distance of a present taon from their mean position, at least 1.
Extended EnsembleSize(const TaonState& s)
{
    const ExtendedSlots* position[Axes] = {&s.X, &s.Y, &s.Z};
    std::array<Extended, Axes> centre{};
    const int present = CountPresent(s);
    for (int slot = 1; slot <= s.Count; ++slot)
        for (int c = 0; c < Axes && s.Present[slot]; ++c)
            centre[c] += (*position[c])[slot] / present;
    Extended size = 1;
    for (int slot = 1; slot <= s.Count; ++slot) {
        if (!s.Present[slot])
            continue;
        Extended square = 0;
        for (int c = 0; c < Axes; ++c)
            square += ((*position[c])[slot] - centre[c]) * ((*position[c])[slot] - centre[c]);
        size = std::max(size, std::sqrt(square));
    }
    return size;
}

std::string Figure(Extended value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", double(value));
    return text;
}

// Runs one of the three from the start's energy e0 (the same for each: energy does not depend on
// dt); false when stepDone asked to stop.
bool RunOnce(TaonState& s, const StepOptions& options, Extended e0, AccuracyRun& run, std::int64_t& done,
             const std::function<bool(std::int64_t)>& stepDone)
{
    PicturePoints points;
    ProbeValues probe;
    AnnihilationWatch watch;
    watch.Start(s);
    // Relative to nothing an error has no size: with E0 = 0 the error is the absolute one.
    run.energyErrorIsAbsolute = e0 == 0;
    const auto errorOf = [e0](Extended energy) {
        return RelativeEnergyError(energy, e0).value_or(std::abs(energy - e0));
    };
    const std::int64_t every = std::max<std::int64_t>(1, run.steps / EnergySamples);
    for (std::int64_t step = 1; step <= run.steps; ++step) {
        try {
            RunStep(s, points, probe, options, ListedValues::Positions);
        } catch (const FloatError& fault) {
            run.faultStep = step;
            run.fault = fault.what();
            run.annihilated = watch.FirstRemoval();
            return true;
        }
        watch.AfterStep(s, step);
        if (step % every == 0 || step == run.steps)
            run.energyError = std::max(run.energyError, errorOf(Diagnose(s, options).energy));
        if (!stepDone(++done)) {
            run.annihilated = watch.FirstRemoval();
            return false;
        }
    }
    run.annihilated = watch.FirstRemoval();
    return true;
}

std::string Verdict(const AccuracyReport& report, Extended size)
{
    for (int n = 0; n < 3; ++n)
        if (report.runs[n].faultStep)
            return std::string("the run at ") + RunNames[n] + " stopped at step " +
                   std::to_string(report.runs[n].faultStep) + ": use a smaller dt or look at the close encounter there";
    const std::optional<Extended>& coarse = report.runs[0].distanceFromFiner;
    const std::optional<Extended>& fine = report.runs[1].distanceFromFiner;
    if (!coarse || !fine)
        return "the runs end with different taons present: use a smaller dt";
    const bool converging = *coarse == 0 || *fine * ConvergingRatio <= *coarse;
    if (*fine > AgreementShare * size || !converging)
        return "the run at dt/2 ends elsewhere: use a smaller dt";
    if (*fine * FirstOrderRatio < *coarse)
        return "positions agree to " + Figure(*fine) + " from dt/2 on, but the run at dt ends " + Figure(*coarse) +
               " away: use dt/2";
    return "positions agree to " + Figure(*fine) + " at dt/2: the trajectory is the laws'";
}

} // namespace

AccuracyReport CheckAccuracy(const TaonState& start, const StepOptions& options, std::int32_t steps,
                             const std::function<bool(std::int64_t)>& stepDone)
{
    AccuracyReport report;
    const Diagnostics atStart = Diagnose(start, options);
    report.energyKept = atStart.energyKept;
    std::array<TaonState, 3> ends;
    std::int64_t done = 0;
    for (int n = 0; n < 3; ++n) {
        AccuracyRun& run = report.runs[n];
        ends[n] = start;
        ends[n].Dt = start.Dt / (1 << n);
        run.dt = ends[n].Dt;
        run.steps = std::int64_t(steps) << n;
        if (!RunOnce(ends[n], options, atStart.energy, run, done, stepDone)) {
            report.interrupted = true;
            return report;
        }
        ++report.runsDone;
        if (run.faultStep) {
            report.verdict = Verdict(report, 1);
            return report;
        }
    }
    for (int n = 0; n < 2; ++n)
        report.runs[n].distanceFromFiner = LargestDistance(ends[n], ends[n + 1]);
    const std::optional<Extended>& coarse = report.runs[0].distanceFromFiner;
    const std::optional<Extended>& fine = report.runs[1].distanceFromFiner;
    if (coarse && fine && *coarse > 0 && *fine > 0)
        report.order = Logarithm(*coarse / *fine) / Logarithm(2);
    report.verdict = Verdict(report, EnsembleSize(ends[2]));
    return report;
}

} // namespace taon
