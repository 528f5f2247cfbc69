#include "app/command_line.h"

#include <chrono>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>

#include "documents/taon_file.h"
#include "dynamics/run_step.h"
#include "model/errors.h"
#include "model/listing_text.h"
#include "model/number_text.h"

namespace taon {

namespace {

struct UsageError {
    std::string reason;
};

const std::map<std::string, Law> LawNames{
    {"E", Law::E}, {"PE", Law::PE}, {"SE", Law::SE}, {"SPE", Law::SPE}, {"PES", Law::PES}};

// Walks the arguments: one positional file name and the options each subcommand allows.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> args) : args_(std::move(args)) {}

    bool Done() const { return next_ >= args_.size(); }
    std::string Take() { return args_[next_++]; }
    std::string ValueOf(const std::string& option)
    {
        if (Done())
            throw UsageError{"missing value for " + option};
        return Take();
    }

private:
    std::vector<std::string> args_;
    std::size_t next_ = 0;
};

std::int32_t ParseSteps(const std::string& text)
{
    std::int32_t steps = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
    if (error != std::errc() || end != text.data() + text.size() || steps < 0)
        throw UsageError{"--steps takes a whole number from 0 to 2147483647, not '" + text + "'"};
    return steps;
}

struct RunRequest {
    std::string input, output;
    std::optional<std::int32_t> steps;
    StepOptions options;
    std::optional<Extended> dt;
};

RunRequest ParseRun(Arguments& arguments)
{
    RunRequest request;
    while (!arguments.Done()) {
        const std::string arg = arguments.Take();
        if (arg == "--steps") {
            request.steps = ParseSteps(arguments.ValueOf(arg));
        } else if (arg == "--output") {
            request.output = arguments.ValueOf(arg);
        } else if (arg == "--law") {
            const auto law = LawNames.find(arguments.ValueOf(arg));
            if (law == LawNames.end())
                throw UsageError{"--law takes E, PE, SE, SPE or PES"};
            request.options.law = law->second;
        } else if (arg == "--dt") {
            try {
                request.dt = ParseNumber(arguments.ValueOf(arg), '.');
            } catch (const ConversionError& error) {
                throw UsageError{std::string("--dt: ") + error.what()};
            }
        } else if (arg == "--cool") {
            request.options.cool = true;
        } else if (arg == "--blockade") {
            request.options.blockade = true;
        } else if (arg.starts_with("-") || !request.input.empty()) {
            throw UsageError{"unexpected argument '" + arg + "'"};
        } else {
            request.input = arg;
        }
    }
    if (request.input.empty() || request.output.empty() || !request.steps)
        throw UsageError{"run needs INPUT.tao, --steps N and --output OUTPUT.tao"};
    return request;
}

TaonState FreshState()
{
    TaonState state;
    state.Count = MaxTaons;
    return state;
}

int Run(const RunRequest& request, std::ostream& out, std::ostream& err)
{
    TaonState state = FreshState();
    TaonFileRecord record{};
    ReadTaonFile(request.input, record);
    LoadSnapshot(record, state);
    if (request.dt)
        state.Dt = *request.dt;

    ProbeValues probe;
    const auto started = std::chrono::steady_clock::now();
    for (std::int32_t step = 1; step <= *request.steps; ++step) {
        try {
            RunStep(state, probe, request.options, ListedValues::Positions);
        } catch (const FloatError& fault) {
            err << "step " << step << ": " << fault.what() << '\n';
            return ExitFloatFault;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    StoreSnapshot(state, record);
    WriteTaonFile(request.output, record);

    char summary[160];
    std::snprintf(summary, sizeof summary, "%d steps in %.3f s, %.0f steps/s, %d taons present", *request.steps,
                  seconds, seconds > 0 ? *request.steps / seconds : 0.0, CountPresent(state));
    out << summary << '\n';
    return ExitOk;
}

int List(Arguments& arguments, char separator, std::ostream& out)
{
    std::string file;
    bool velocities = false;
    while (!arguments.Done()) {
        const std::string arg = arguments.Take();
        if (arg == "--velocities") {
            velocities = true;
        } else if (arg == "--decimal-separator") {
            const std::string value = arguments.ValueOf(arg);
            if (value.size() != 1)
                throw UsageError{"--decimal-separator takes one character"};
            separator = value[0];
        } else if (arg.starts_with("-") || !file.empty()) {
            throw UsageError{"unexpected argument '" + arg + "'"};
        } else {
            file = arg;
        }
    }
    if (file.empty())
        throw UsageError{"list needs FILE.tao"};

    TaonState state = FreshState();
    TaonFileRecord record{};
    ReadTaonFile(file, record);
    LoadSnapshot(record, state);
    for (int row = 0; row < ListingRows; ++row) {
        for (int column = 0; column < ListingColumns; ++column)
            out << (column ? "\t" : "") << ListingCell(state, velocities, column, row, separator);
        out << '\n';
    }
    return ExitOk;
}

} // namespace

void PrintUsage(std::ostream& out)
{
    out << "Usage:\n"
           "  taltomerix3                      open the desktop window\n"
           "  taltomerix3 run INPUT.tao --steps N --output OUTPUT.tao [--law E|PE|SE|SPE|PES]\n"
           "                  [--dt X] [--cool] [--blockade]\n"
           "                                   run N steps of INPUT and save the result as OUTPUT\n"
           "  taltomerix3 list FILE.tao [--velocities] [--decimal-separator C]\n"
           "                                   print the listing of FILE, tab-separated\n"
           "  taltomerix3 --help               print this text\n";
}

int RunCommandLine(const std::vector<std::string>& args, char localeSeparator, std::ostream& out, std::ostream& err)
{
    try {
        if (args.empty() || args[0] == "--help" || args[0] == "-h") {
            if (args.size() > 1)
                throw UsageError{"--help takes no arguments"};
            PrintUsage(out);
            return ExitOk;
        }
        Arguments arguments({args.begin() + 1, args.end()});
        if (args[0] == "run")
            return Run(ParseRun(arguments), out, err);
        if (args[0] == "list")
            return List(arguments, localeSeparator, out);
        throw UsageError{"unknown command '" + args[0] + "'"};
    } catch (const UsageError& usage) {
        err << "taltomerix3: " << usage.reason << "\n\n";
        PrintUsage(err);
        return ExitUsage;
    } catch (const TaonError& error) {
        err << error.what() << '\n';
        return ExitFileError;
    }
}

} // namespace taon
