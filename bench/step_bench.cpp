// Steps per second of the literal and the fast integrator step, side by side in one run, with
// tables of their ratios at the end (the median of the repetitions when there are several). The
// reference is the literal step with the C library's exponential, logarithm, sine and cosine. Ratios
// come from elapsed time and from the CPU time of the whole process (helper threads included, and
// their spinning too), which a machine busy with other work disturbs less.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dynamics/fast_step.h"
#include "dynamics/integrator.h"
#include "dynamics/law_descriptor.h"
#include "dynamics/step_threads.h"
#include "model/errors.h"
#include "model/float_faults.h"
#include "literal_step_with_library_math.h"

namespace taon {

namespace {

enum class Path { LiteralLibraryMath, Literal, Fast, FastOneThread, FastAllCores };

const char* PathName(Path path)
{
    const char* names[] = {"literal-library-math", "literal", "fast", "fast-one-thread", "fast-all-cores"};
    return names[static_cast<int>(path)];
}

std::string LawName(Law law) { return std::string(DescriptorOf(law).name); }

// The first `present` slots hold taons scattered in a cube of half-width 3, slowly moving, with one
// A and B for all or each its own; the points take their positions.
TaonState Ensemble(int present, bool equalParameters, PicturePoints& points)
{
    std::mt19937_64 rng(present * 2 + equalParameters);
    std::uniform_real_distribution<double> unit(0, 1);
    TaonState s;
    s.Count = MaxTaons;
    s.Dt = 0.0001L;
    s.AnnDistance = 0.01L;
    for (int slot = 1; slot <= present; ++slot) {
        s.Present[slot] = 1;
        s.X[slot] = 6 * unit(rng) - 3;
        s.Y[slot] = 6 * unit(rng) - 3;
        s.Z[slot] = 6 * unit(rng) - 3;
        s.V[slot] = unit(rng) - 0.5;
        s.U[slot] = unit(rng) - 0.5;
        s.W[slot] = unit(rng) - 0.5;
        s.A[slot] = equalParameters ? 1 : 0.5 + unit(rng);
        s.B[slot] = equalParameters ? 1 : 0.5 + unit(rng);
    }
    SyncCopies(s, points, SyncScope::AllSlots);
    return s;
}

void Step(benchmark::State& bench, Law law, bool equalParameters, int present, Path path, int threads)
{
    SetStepThreads(threads);
    PicturePoints points;
    TaonState s = Ensemble(present, equalParameters, points);
    const StepOptions options{law, false, false};
    const StepThreading threading = path == Path::FastOneThread  ? StepThreading::SingleThread
                                    : path == Path::FastAllCores ? StepThreading::AllCores
                                                                 : StepThreading::Auto;
    try {
        for (auto _ : bench) {
            ClearFloatFaults();
            if (path == Path::LiteralLibraryMath)
                IntegrateStepLiteralWithLibraryMath(s, points, options);
            else if (path == Path::Literal)
                IntegrateStepLiteral(s, points, options);
            else
                IntegrateStepFast(s, points, options, nullptr, threading);
        }
    } catch (const FloatError& error) {
        bench.SkipWithError(error.what());
    }
    bench.counters["steps/s"] = benchmark::Counter(static_cast<double>(bench.iterations()), benchmark::Counter::kIsRate);
}

std::string Name(Law law, bool equalParameters, int present, Path path)
{
    return std::string(LawName(law)) + "/" + (equalParameters ? "equal" : "distinct") + "/" + std::to_string(present) +
           "/" + PathName(path);
}

// The thread counts of the scaling rows: 1, 2, 4, 8 and every usable core, as far as there are cores.
std::vector<int> ScalingThreads()
{
    std::vector<int> counts;
    for (int threads : {1, 2, 4, 8})
        if (threads < UsableCores())
            counts.push_back(threads);
    counts.push_back(UsableCores());
    return counts;
}

std::string ScalingName(Law law, bool equalParameters, int threads)
{
    return std::string(LawName(law)) + "/" + (equalParameters ? "equal" : "distinct") + "/48/threads-" +
           std::to_string(threads);
}

// The console report, then one table of fast-to-literal ratios and one of the threads' gain.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string& name = run.run_name.function_name;
            if (median || (run.run_type == Run::RT_Iteration && !medianSeen_.count(name))) {
                stepsPerSecond_[name] = static_cast<double>(run.iterations) / run.real_accumulated_time;
                stepsPerCpuSecond_[name] = static_cast<double>(run.iterations) / run.cpu_accumulated_time;
            }
            if (median)
                medianSeen_[name] = true;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n| law | parameters | taons | literal (library) steps/s | fast steps/s | fast / literal (library) "
                    "| same, CPU time | literal / literal (library) |\n");
        std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
        ForEachCase([&](const std::string& law, const std::string& parameters, const std::string& present) {
            const std::string stem = law + "/" + parameters + "/" + present + "/";
            PrintRatioRow(law + " | " + parameters + " | " + present, stem + "literal-library-math", stem + "fast",
                          stem + "literal");
        });
        std::printf("\n| law | parameters | taons | one thread steps/s | all cores steps/s | all cores / one thread | same, CPU time |\n");
        std::printf("|---|---|---:|---:|---:|---:|---:|\n");
        ForEachCase([&](const std::string& law, const std::string& parameters, const std::string& present) {
            const std::string stem = law + "/" + parameters + "/" + present + "/";
            PrintRatioRow(law + " | " + parameters + " | " + present, stem + "fast-one-thread",
                          stem + "fast-all-cores");
        });
        std::printf("\nOn 48 taons, N threads with the helpers always taken, and as many as the step's own timing "
                    "chooses, against one thread (%d usable cores):\n\n",
                    UsableCores());
        std::printf("| law | parameters | threads | one thread steps/s | steps/s | / one thread | same, CPU time |\n");
        std::printf("|---|---|---:|---:|---:|---:|---:|\n");
        for (Law law : {Law::E, Law::PES})
            for (bool equal : {true, false}) {
                const std::string stem = std::string(LawName(law)) + " | " + (equal ? "equal" : "distinct") + " | ";
                for (int threads : ScalingThreads())
                    PrintRatioRow(stem + std::to_string(threads), ScalingName(law, equal, 1),
                                  ScalingName(law, equal, threads));
                // What a run gets: as many as the step's own timing finds fastest.
                PrintRatioRow(stem + "chosen", ScalingName(law, equal, 1), Name(law, equal, 48, Path::Fast));
            }
    }

private:
    template <typename Row>
    void ForEachCase(Row row)
    {
        for (const char* law : {"E", "PE", "SE", "SPE", "PES"})
            for (const char* parameters : {"equal", "distinct"})
                for (const char* present : {"8", "16", "32", "48"})
                    row(law, parameters, present);
    }

    // With a third, that one's elapsed-time ratio to the slower one as a last column.
    void PrintRatioRow(const std::string& label, const std::string& slower, const std::string& faster,
                       const std::string& third = {})
    {
        const auto base = stepsPerSecond_.find(slower);
        const auto other = stepsPerSecond_.find(faster);
        if (base == stepsPerSecond_.end() || other == stepsPerSecond_.end())
            return;
        std::printf("| %s | %.0f | %.0f | %.2f | %.2f |", label.c_str(), base->second, other->second,
                    other->second / base->second, stepsPerCpuSecond_[faster] / stepsPerCpuSecond_[slower]);
        if (const auto extra = stepsPerSecond_.find(third); !third.empty() && extra != stepsPerSecond_.end())
            std::printf(" %.2f |", extra->second / base->second);
        std::printf("\n");
    }

    std::map<std::string, double> stepsPerSecond_, stepsPerCpuSecond_;
    std::map<std::string, bool> medianSeen_;
};

void RegisterAll()
{
    for (const LawDescriptor& descriptor : Laws())
        for (bool equal : {true, false})
            for (int present : {8, 16, 32, 48})
                for (Path path : {Path::LiteralLibraryMath, Path::Literal, Path::Fast})
                    benchmark::RegisterBenchmark(Name(descriptor.law, equal, present, path).c_str(), Step, descriptor.law, equal,
                                                 present, path, UsableCores())
                        ->Unit(benchmark::kMicrosecond)
                        ->MeasureProcessCPUTime()
                        ->UseRealTime();
    // Whether a second thread pays, by ensemble size, for the cheapest and the dearest law.
    for (Law law : {Law::E, Law::PES})
        for (int present : {8, 16, 32, 48})
            for (Path path : {Path::FastOneThread, Path::FastAllCores})
                benchmark::RegisterBenchmark(Name(law, true, present, path).c_str(), Step, law, true, present, path,
                                             UsableCores())
                    ->Unit(benchmark::kMicrosecond)
                    ->MeasureProcessCPUTime()
                    ->UseRealTime();
    // How the step scales with the threads it is given.
    for (Law law : {Law::E, Law::PES})
        for (bool equal : {true, false})
            for (int threads : ScalingThreads())
                benchmark::RegisterBenchmark(ScalingName(law, equal, threads).c_str(), Step, law, equal, 48,
                                             Path::FastAllCores, threads)
                    ->Unit(benchmark::kMicrosecond)
                    ->MeasureProcessCPUTime()
                    ->UseRealTime();
}

} // namespace

} // namespace taon

int main(int argc, char** argv)
{
    using namespace taon;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
