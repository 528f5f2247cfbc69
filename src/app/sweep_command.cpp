/*
 * Carries out the sweep subcommand. Execute checks the arguments, reads the sweep file into a grid
 * and then takes one path: print the plan, write a manifest, perform one run, or perform the whole
 * grid here. "sweep collect" branches off before that, as it needs only the folder. The paths that
 * write results share a SweepFolder, which is prepared with the plan table before any run and
 * whose rows tell which runs are done.
 */
#include "app/sweep_command.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <ostream>

#include "app/exit_status.h"
#include "app/interruption.h"
#include "app/option_values.h"
#include "app/run_progress.h"
#include "documents/atomic_file.h"
#include "documents/example_files.h"
#include "documents/quoted_name.h"
#include "dynamics/step_threads.h"
#include "sweeps/local_sweep.h"
#include "sweeps/sweep_definition.h"
#include "sweeps/sweep_folder.h"
#include "sweeps/sweep_run.h"
#include "sweeps/sweep_table.h"

namespace taon {

namespace {

// The text as one word of a POSIX shell.
std::string ShellWord(const std::string& text)
{
    // Inside single quotes a shell takes everything literally except the quote itself, so each one
    // closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Makes the manifest's names independent of the directory its lines are later started from.
std::string Absolute(const std::string& name) { return std::filesystem::absolute(name).lexically_normal().string(); }

// Handed to the sweep functions as their stop condition; the signal's number is read again
// afterwards for the exit status.
bool Interrupted() { return InterruptingSignal() != 0; }

} // namespace

SweepCommand::SweepCommand(CLI::App& program)
    : parser_(*program.add_subcommand("sweep", "Run every combination of the settings a sweep file lists."))
{
    AddFileOption(parser_, "SWEEP.toml", sweepFile_,
                  "The sweep file: its inputs, the values to combine, what to record")
        ->type_name("");
    AddFileOption(parser_, "--output", output_, "The folder of the sweep's results, made when missing")->type_name("DIR");
    // Kept as text, like --run, so that Execute can check the number and its range itself.
    jobsOption_ = parser_.add_option("--jobs", jobs_,
                                     "Runs at a time on this machine, each on one thread (every core the program may use unless given)")
                      ->type_name("N");
    parser_.add_flag("--dry-run", dryRun_, "Print how many runs there are and their settings; run nothing");
    manifestOption_ = AddFileOption(parser_, "--manifest", manifest_,
                                    "Run nothing; write one command line per run, for GNU parallel or a Slurm job array")
                          ->type_name("FILE");
    runOption_ = parser_.add_option("--run", run_, "Perform run K alone (a line of the manifest)")->type_name("K");
    parser_.add_flag("--yes", yes_, "Run a grid of more than " + std::to_string(RunsWithoutYes) + " runs");
    parser_.add_flag("-q,--quiet", quiet_, "Show no progress line, even on a terminal");
    collect_ = parser_.add_subcommand("collect", "Merge the rows of the runs in DIR into DIR/summary.csv");
    AddFileOption(*collect_, "DIR", collectFolder_, "The folder given to --output")->type_name("");
    // Lets surplus arguments through the parser, so that Execute can refuse the first of them with
    // a UsageError that quotes it in escaped form.
    collect_->allow_extras();
    parser_.footer(
        "A sweep file (TOML) names its inputs (examples = [\"se-ring\"], files = [\"my.tao\"], relative to\n"
        "the sweep file) and lists the values to combine: law, dt, cool, blockade, steps, and in\n"
        "[[slots]] tables (name, slots = \"all\" or [1, \"3-7\"]) the settings A and B or the scalings\n"
        "A_scale and B_scale. Each key takes one value or a list; every combination is one run,\n"
        "numbered from 1, the last key changing fastest. [record] results = false writes no result\n"
        "files. Numbers are read as written to 17 digits; give a string (dt = [\"0.001\"]) for more.\n"
        "DIR holds plan.csv (the settings of every run), runs/K.tao (the state after run K),\n"
        "runs/K.row (its summary row, written last: a run with a row is whole) and summary.csv:\n"
        "the settings, exit_status (0 done, 3 ended by a floating-point fault), fault, fault_step,\n"
        "present (taons at the end), long_vector_cm, speed_cm, energy_start, energy_end,\n"
        "relative_energy_error, energy_note (why energy is not conserved, if it is not) and\n"
        "wall_seconds of every run.\n"
        "Running the same sweep again performs only the runs without a row. Each run performs the\n"
        "steps of `taltomerix3 run` with its settings, to the same bits, on any x86-64.\n"
        "  taltomerix3 sweep collect DIR   merges the rows into DIR/summary.csv and names the runs\n"
        "                                  that are missing.\n"
        "Exit status: 0 every run has its row (faults included), 1 a file could not be read or\n"
        "written or runs are missing, 2 wrong arguments or a sweep file that is no valid sweep\n"
        "(its line and the reason are printed; nothing runs), 130 or 143 interrupted by Ctrl+C or\n"
        "SIGTERM (the runs under way leave nothing behind; the same command goes on).");
}

std::string SweepCommand::Synopsis() const
{
    return "  taltomerix3 sweep SWEEP.toml --output DIR [--jobs N] [--dry-run] [--manifest FILE]\n"
           "                  [--run K] [--yes] [--quiet]\n"
           "                                   run every combination of a sweep file's settings;\n"
           "                                   with --manifest, write them as command lines instead\n"
           "  taltomerix3 sweep collect DIR    merge the rows of a sweep's runs into DIR/summary.csv\n";
}

int SweepCommand::Execute(const Console& console)
{
    // Comes first because the sweep file and --output are normally absent here, and the check
    // below would refuse the command.
    if (collect_->parsed()) {
        if (!collect_->remaining().empty())
            throw UsageError("unexpected argument '" + EscapedText(collect_->remaining().front()) + "'");
        return Collect(console);
    }
    // Checked by hand instead of being marked as required on the parser, which would demand them
    // from "sweep collect" too.
    if (sweepFile_.empty() || output_.empty())
        throw UsageError("sweep needs SWEEP.toml and --output DIR");
    if (manifestOption_->count() && runOption_->count())
        throw UsageError("--manifest and --run exclude each other");
    const int jobs = jobsOption_->count() ? WholeNumberOption("--jobs", jobs_, 1, 4096)
                                          : AffinityCores();
    // Optional because the grid is built inside the try block but used after it.
    std::optional<SweepGrid> grid;
    try {
        grid.emplace(ReadSweepFile(sweepFile_, ExamplesFolder(ProgramFolder())));
        // A dry run may show a grid of any size, since it performs nothing. --manifest and --run
        // are held to the limit like a full sweep. A count of INT64_MAX is worded as "too many"
        // instead of being printed as a number.
        if (grid->RunCount() > RunsWithoutYes && !yes_ && !dryRun_)
            throw SweepFileError(EscapedText(sweepFile_) + ": the grid makes " +
                                 (grid->RunCount() == INT64_MAX ? std::string("too many") : std::to_string(grid->RunCount())) +
                                 " runs, more than " + std::to_string(RunsWithoutYes) + "; give --yes to run them all");
    } catch (const SweepFileError& error) {
        console.err << "taltomerix3: " << error.what() << '\n';
        return ExitUsage;
    }
    // Tested before the other modes, so --dry-run wins over --manifest or --run, and it returns
    // before the folder is prepared.
    if (dryRun_) {
        console.out << grid->RunCount() << (grid->RunCount() == 1 ? " run" : " runs") << " into " << output_ << ":\n"
                    << PlanTable(*grid);
        return ExitOk;
    }
    if (manifestOption_->count())
        return WriteManifest(console, *grid);
    if (runOption_->count())
        return PerformOneRun(console, *grid);
    return RunHere(console, *grid, jobs);
}

int SweepCommand::Collect(const Console& console) const
{
    if (collectFolder_.empty())
        throw UsageError("sweep collect needs DIR");
    const SweepFolder folder(collectFolder_);
    const CollectedSummary collected = folder.Collect();
    // With 40 runs and 2 of them missing this prints "38 of 40 runs in" and the summary file's
    // name. The summary is reported on standard output even when runs are missing; the gap goes to
    // standard error and into the exit status.
    console.out << collected.runs - static_cast<std::int64_t>(collected.missing.size()) << " of " << collected.runs
                << " runs in " << folder.SummaryFile() << '\n';
    if (collected.missing.empty())
        return ExitOk;
    console.err << collected.missing.size() << (collected.missing.size() == 1 ? " run is" : " runs are")
                << " missing: " << RunRanges(collected.missing) << '\n';
    return ExitFileError;
}

int SweepCommand::WriteManifest(const Console& console, const SweepGrid& grid) const
{
    SweepFolder(output_).Prepare(PlanTable(grid));
    const std::string program = ProgramFolder() / "taltomerix3";
    // Every line starts a process of its own that reads the grid again and meets the same limit on
    // its size, so a --yes given here has to be passed on. The run number is appended last, which
    // lets all lines share this head.
    const std::string head = ShellWord(program) + " sweep " + ShellWord(Absolute(sweepFile_)) + " --output " +
                             ShellWord(Absolute(output_)) + " --quiet" + (yes_ ? " --yes" : "") + " --run ";
    std::string lines;
    for (std::int64_t run = 1; run <= grid.RunCount(); ++run)
        lines += head + std::to_string(run) + '\n';
    // Written only once all lines are put together, through the atomic writer.
    WriteFileAtomically(manifest_, lines, PipeWrites::WaitWhenFull);
    console.out << grid.RunCount() << " command lines in " << manifest_ << "; once they have run: taltomerix3 sweep collect "
                << output_ << '\n';
    return ExitOk;
}

int SweepCommand::PerformOneRun(const Console& console, const SweepGrid& grid) const
{
    // The upper bound is the grid's run count, capped at INT32_MAX so that the cast to 32 bits
    // cannot change its value. A grid of 40 runs gives the range 1 to 40.
    const std::int64_t run = WholeNumberOption("--run", run_, 1, static_cast<std::int32_t>(std::min<std::int64_t>(grid.RunCount(), INT32_MAX)));
    const SweepFolder folder(output_);
    folder.Prepare(PlanTable(grid));
    // Makes repeating a manifest line harmless: a run that has its row is not performed again and
    // still counts as success.
    if (folder.HasRow(run)) {
        if (!quiet_)
            console.out << "run " << run << " is whole already\n";
        return ExitOk;
    }
    // No outcome means the run was interrupted. A run that ended by a fault does have an outcome,
    // so it prints its row and exits with ExitOk.
    const std::optional<SweepRunOutcome> outcome = PerformSweepRun(grid, run, folder, Interrupted);
    if (!outcome) {
        console.err << "Interrupted; run " << run << " left nothing behind.\n";
        return InterruptedExitStatus(InterruptingSignal());
    }
    if (!quiet_)
        console.out << SummaryRow(grid.Run(run), *outcome);
    return ExitOk;
}

int SweepCommand::RunHere(const Console& console, const SweepGrid& grid, int jobs) const
{
    const SweepFolder folder(output_);
    folder.Prepare(PlanTable(grid));
    const auto started = std::chrono::steady_clock::now();
    // The line function below holds a reference to this, so it is declared before progress and
    // outlives it, including the last Finish in the destructor.
    LocalSweepProgress latest;
    // The line needs four counts but RunProgress passes on only one, so the lambda ignores that
    // argument and reads them from latest.
    RunProgress progress(console.err, console.errIsTerminal && !quiet_, [&latest](std::int64_t, double seconds) {
        return SweepProgressLine(latest.done, latest.doneBefore, latest.faulted, latest.total, seconds);
    });
    const LocalSweepProgress done = RunLocalSweep(grid, folder, jobs, Interrupted, [&](const LocalSweepProgress& now) {
        // Stored before StepDone, which may draw the line from it at once.
        latest = now;
        progress.StepDone(now.done);
    });
    // Clears the progress line first, so that the messages below start on an empty line.
    progress.Finish();
    for (const std::string& error : done.errors)
        console.err << error << '\n';
    // An interrupted sweep returns before Collect, so this path does not merge the summary; the
    // rows already in the folder serve the next start.
    if (done.stopped) {
        console.err << "Interrupted: " << done.doneBefore + done.done << " of " << done.total << " runs are whole in "
                    << output_ << "; the same command goes on from there.\n";
        return InterruptedExitStatus(InterruptingSignal());
    }
    // Collects from the folder, not from this session's counts, so runs completed earlier are in
    // the summary too.
    const CollectedSummary collected = folder.Collect();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[256];
    std::snprintf(line, sizeof line, "%lld runs in %.1f s: %lld performed (%lld ended by a fault), %lld whole before; ",
                  static_cast<long long>(done.total), seconds, static_cast<long long>(done.done),
                  static_cast<long long>(done.faulted), static_cast<long long>(done.doneBefore));
    console.out << line << folder.SummaryFile() << '\n';
    // Success needs both no reported error and a row for every run. Runs that ended by a fault are
    // only counted in the line above and do not change the status.
    return done.errors.empty() && collected.missing.empty() ? ExitOk : ExitFileError;
}

} // namespace taon
