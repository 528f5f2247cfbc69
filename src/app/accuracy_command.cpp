/*
 * Turns the texts of the command's options into a state and step options, has CheckAccuracy run
 * them at three time steps, and prints one table row per run followed by the judgement. The
 * constructor only binds option texts to members; Execute converts and checks them. Progress goes
 * to the error stream and results to the output stream, so redirected results stay free of it. An
 * interruption ends the command before any table is printed.
 */
#include "app/accuracy_command.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/exit_status.h"
#include "app/interruption.h"
#include "app/option_values.h"
#include "documents/run_input.h"
#include "app/run_progress.h"
#include "dynamics/accuracy_check.h"
#include "dynamics/law_descriptor.h"

namespace taon {

namespace {

// Three significant digits, so 0.000123456 gives 0.000123. The value is narrowed to double for
// printf, so one beyond double's range prints as inf or 0.
std::string Figure(Extended value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", double(value));
    return text;
}

std::string Row(const char* name, const AccuracyRun& run, const Conservation& energyKept)
{
    char row[200];
    // A fault step of 0 means the run finished. A faulted run has its reason in place of the
    // distance and energy columns.
    if (run.faultStep) {
        std::snprintf(row, sizeof row, "%-6s %-12s %-10lld stopped at step %lld: %s\n", name, Figure(run.dt).c_str(),
                      static_cast<long long>(run.steps), static_cast<long long>(run.faultStep), run.fault.c_str());
        return row;
    }
    const std::string distance = run.distanceFromFiner ? Figure(*run.distanceFromFiner) : "-";
    // The order matters: an energy that is not conserved at all, or that an annihilation changed,
    // has no meaningful error figure, so those cases come before the numbers.
    const std::string energy = !energyKept.conserved ? "not conserved"
                               : run.annihilated ? "not conserved: annihilation at step " + std::to_string(*run.annihilated)
                               : run.energyErrorIsAbsolute ? Figure(run.energyError) + " (absolute: E0 = 0)"
                                                           : Figure(run.energyError);
    std::snprintf(row, sizeof row, "%-6s %-12s %-10lld %-16s %s\n", name, Figure(run.dt).c_str(),
                  static_cast<long long>(run.steps), distance.c_str(), energy.c_str());
    return row;
}

} // namespace

AccuracyCommand::AccuracyCommand(CLI::App& program)
    : parser_(*program.add_subcommand("accuracy", "Run INPUT.tao with dt, dt/2 and dt/4 and judge the time step."))
{
    AddFileOption(parser_, "INPUT.tao", input_,
                  "The taon file to start from, with its dt, annihilation distance and switch")
        ->required()
        ->type_name("");
    parser_.add_option("--steps", steps_, "How many steps of dt; the finer runs take 2N and 4N to the same time")
        ->required()
        ->type_name("N");
    stepOptions_.Declare(parser_);
    parser_.add_flag("-q,--quiet", quiet_, "Show no progress line, even on a terminal");
    parser_.footer("Prints per run its dt, its steps, the largest distance of a taon from where the next finer\n"
                   "run ends and the largest relative energy error |E - E0| / |E0| (the absolute |E - E0| when\n"
                   "E0 is 0), then the observed order of convergence and a one-line verdict.\n"
                   "Exit status: 0 done, 1 the file could not be read, 2 wrong arguments, 3 a floating-point\n"
                   "fault in one of the runs (its step is named), 130 or 143 interrupted by Ctrl+C or SIGTERM.");
}

std::string AccuracyCommand::Synopsis() const
{
    return "  taltomerix3 accuracy INPUT.tao --steps N [--law " + LawNames("|", "|") +
           "] [--dt X] [--cool]\n"
           "                  [--blockade] [--threads N] [--quiet]\n"
           "                                   run INPUT with dt, dt/2 and dt/4 to the same time and\n"
           "                                   say whether the trajectory is the laws' or dt's\n";
}

int AccuracyCommand::Execute(const Console& console)
{
    // The finest run takes four times as many steps, and the bound keeps that within 32 bits:
    // 536870911 * 4 = 2147483644.
    const std::int32_t steps = WholeNumberOption("--steps", steps_, 1, INT32_MAX / 4);
    const StepOptions options = stepOptions_.Options();
    stepOptions_.ApplyThreads();
    TaonFileRecord record{};
    PicturePoints points;
    // The options are converted before the file is read, so a wrong argument is reported ahead of
    // an unreadable file.
    const TaonState state = LoadRunInput(input_, stepOptions_.Dt(), record, points);

    // The three runs take N, 2N and 4N steps, 7N together: 7000 for N = 1000. The product is
    // formed in 64 bits because it can exceed 32.
    RunProgress progress(console.err, console.errIsTerminal && !quiet_, 7 * std::int64_t(steps));
    // Returning false asks the check to stop, so a signal is noticed at the next progress report.
    const AccuracyReport report = CheckAccuracy(state, options, steps, [&](std::int64_t done) {
        progress.StepDone(done);
        return InterruptingSignal() == 0;
    });
    progress.Finish();
    const char* const names[] = {"dt", "dt/2", "dt/4"};
    if (report.interrupted) {
        // The number of finished runs is also the index of the one under way: with one done, the
        // break came in dt/2.
        console.err << "Interrupted in the run at " << names[report.runsDone] << "; nothing was judged.\n";
        return InterruptedExitStatus(InterruptingSignal());
    }

    console.out << "run    dt           steps      from finer run   relative energy error\n";
    for (int n = 0; n < report.runsDone; ++n)
        console.out << Row(names[n], report.runs[n], report.energyKept);
    if (!report.energyKept.conserved)
        console.out << "The energy is not conserved here: " << report.energyKept.reason << ".\n";
    if (report.order)
        console.out << "Observed order of convergence: " << Figure(*report.order) << "\n";
    console.out << report.verdict << "\n";
    // Looks at the last counted run alone, so it relies on at least one run being counted and on a
    // faulted run being the last.
    return report.runs[report.runsDone - 1].faultStep ? ExitFloatFault : ExitOk;
}

} // namespace taon
