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
// (latency, as when a power needs its logarithm first).
template <bool chained>
void PerCall(benchmark::State& state, Extended (*function)(Extended), Extended low, Extended high)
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

void RegisterAll()
{
    struct Function {
        std::string name;
        Extended (*library)(Extended);
        Extended (*own)(Extended);
        Extended low, high;
    };
    // Arguments like the laws': exponents -b/r and -2 ln r, distances, and 0.1 r.
    const Function functions[] = {
        {"exp", [](Extended x) { return static_cast<Extended>(expl(x)); }, Exponential, -20, 2},
        {"log", [](Extended x) { return static_cast<Extended>(logl(x)); }, Logarithm, 0.01L, 20},
        {"sin", [](Extended x) { return static_cast<Extended>(sinl(x)); }, Sine, 0, 2},
        {"cos", [](Extended x) { return static_cast<Extended>(cosl(x)); }, Cosine, 0, 2},
        {"sincos", LibrarySineCosine, OwnSineCosine, 0, 2},
    };
    for (const Function& f : functions)
        for (const bool chained : {false, true}) {
            const std::string calls = chained ? "/chained" : "/independent";
            const auto perCall = chained ? PerCall<true> : PerCall<false>;
            benchmark::RegisterBenchmark(("library/" + f.name + calls).c_str(), perCall, f.library, f.low, f.high);
            benchmark::RegisterBenchmark(("own/" + f.name + calls).c_str(), perCall, f.own, f.low, f.high);
        }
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
