// Nanoseconds per call of the model's exponential, logarithm, sine and cosine and of the C
// library's functions, side by side in one run, over arguments like those of the laws; then the
// cost of the transcendental calls one pair of taons needs under the E law, the floor of a step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/exponential.h"
#include "model/logarithm.h"
#include "model/sine_cosine.h"

namespace taon {

namespace {

constexpr int ArgumentCount = 1024;

std::vector<Extended> Arguments(Extended low, Extended high)
{
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Extended> values(ArgumentCount);
    for (Extended& value : values)
        value = low + (high - low) * static_cast<Extended>(unit(rng));
    return values;
}

// Independent calls (throughput), or each call's argument waiting for the previous result
// (latency, as when a power needs its logarithm first). Called as the laws call them: the model's
// functions inline, the library's through its entry points.
template <bool chained, typename Function>
void PerCall(benchmark::State& state, Function function, Extended low, Extended high)
{
    const std::vector<Extended> arguments = Arguments(low, high);
    for (auto _ : state) {
        Extended sum = 0, previous = 0;
        for (const Extended x : arguments) {
            previous = function(chained ? x + previous * 0 : x);
            sum += previous;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * ArgumentCount);
}

// The calls of one pair at distance r under the E law: ln r and r^-2 from it, and exp(-b/r) once
// (equal B) or for each taon (distinct B).
template <bool distinct>
void ELawPairFloor(benchmark::State& state)
{
    const std::vector<Extended> distances = Arguments(0.2L, 10);
    for (auto _ : state) {
        Extended sum = 0;
        for (const Extended r : distances) {
            sum += Exponential(-2 * Logarithm(r)) + Exponential(-1 / r);
            if constexpr (distinct)
                sum += Exponential(-1.25L / r);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * ArgumentCount);
}

Extended LibrarySineCosine(Extended x)
{
    Extended s, c;
    sincosl(x, &s, &c);
    return s + c;
}

Extended OwnSineCosine(Extended x)
{
    const SineAndCosine both = SineCosine(x);
    return both.sine + both.cosine;
}

// The console report, then a table of nanoseconds per call and the library's time over ours.
class PerCallReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                nanoseconds_[run.run_name.function_name] =
                    run.cpu_accumulated_time * 1e9 / (static_cast<double>(run.iterations) * ArgumentCount);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n| function | calls | library ns/call | own ns/call | library / own |\n|---|---|---:|---:|---:|\n");
        for (const char* name : {"exp", "log", "sin", "cos", "sincos"})
            for (const char* calls : {"independent", "chained"}) {
                const auto library = nanoseconds_.find(std::string("library/") + name + "/" + calls);
                const auto own = nanoseconds_.find(std::string("own/") + name + "/" + calls);
                if (library != nanoseconds_.end() && own != nanoseconds_.end())
                    std::printf("| %s | %s | %.1f | %.1f | %.2f |\n", name, calls, library->second, own->second,
                                library->second / own->second);
            }
        for (const char* name : {"E pair floor/equal", "E pair floor/distinct"})
            if (const auto floor = nanoseconds_.find(name); floor != nanoseconds_.end())
                std::printf("\n%s: %.1f ns per pair", name, floor->second);
        std::printf("\n");
    }

private:
    std::map<std::string, double> nanoseconds_;
};

template <typename Library, typename Own>
void RegisterFunction(const std::string& name, Library library, Own own, Extended low, Extended high)
{
    benchmark::RegisterBenchmark(("library/" + name + "/independent").c_str(), PerCall<false, Library>, library, low, high);
    benchmark::RegisterBenchmark(("own/" + name + "/independent").c_str(), PerCall<false, Own>, own, low, high);
    benchmark::RegisterBenchmark(("library/" + name + "/chained").c_str(), PerCall<true, Library>, library, low, high);
    benchmark::RegisterBenchmark(("own/" + name + "/chained").c_str(), PerCall<true, Own>, own, low, high);
}

void RegisterAll()
{
    // Arguments like the laws': exponents -b/r and -2 ln r, distances, and 0.1 r.
    RegisterFunction("exp", [](Extended x) { return static_cast<Extended>(expl(x)); }, [](Extended x) { return Exponential(x); }, -20, 2);
    RegisterFunction("log", [](Extended x) { return static_cast<Extended>(logl(x)); }, [](Extended x) { return Logarithm(x); }, 0.01L, 20);
    RegisterFunction("sin", [](Extended x) { return static_cast<Extended>(sinl(x)); }, [](Extended x) { return Sine(x); }, 0, 2);
    RegisterFunction("cos", [](Extended x) { return static_cast<Extended>(cosl(x)); }, [](Extended x) { return Cosine(x); }, 0, 2);
    RegisterFunction("sincos", LibrarySineCosine, OwnSineCosine, 0, 2);
    benchmark::RegisterBenchmark("E pair floor/equal", ELawPairFloor<false>);
    benchmark::RegisterBenchmark("E pair floor/distinct", ELawPairFloor<true>);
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
    PerCallReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
