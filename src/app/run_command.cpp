/*
 * Advances a taon file by N steps, saves the result, and can record a series and diagnostics on
 * the way. Execute checks the options and file names, loads the input, opens the recorders and
 * then steps the state in place, recording as it goes. The recorders are committed after the loop
 * and OUTPUT is written last. A floating-point fault commits the recorders up to the last
 * completed step but leaves OUTPUT unwritten; an interruption in the loop commits nothing.
 */
#include "app/run_command.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>

#include "app/run_diagnostics.h"
#include "app/exit_status.h"
#include "app/interruption.h"
#include "app/option_values.h"
#include "app/run_progress.h"
#include "documents/run_input.h"
#include "app/same_file.h"
#include "documents/quoted_name.h"
#include "documents/taon_csv.h"
#include "documents/taon_file.h"
#include "dynamics/law_descriptor.h"
#include "dynamics/run_step.h"
#include "model/errors.h"

namespace taon {

RunCommand::RunCommand(CLI::App& program)
    : parser_(*program.add_subcommand("run", "Run N steps of INPUT.tao and save the result as OUTPUT.tao."))
{
    AddFileOption(parser_, "INPUT.tao", input_,
                  "The taon file to start from, with its dt, annihilation distance and switch")
        ->required()
        ->type_name("");
    parser_.add_option("--steps", steps_, "How many steps to perform")->required()->type_name("N");
    AddFileOption(parser_, "--output", output_, "Where to write the state after the last step")
        ->required()
        ->type_name("OUTPUT.tao");
    stepOptions_.Declare(parser_);
    recordOption_ = AddFileOption(parser_, "--record", record_,
                                       "Write the time series of the run as CSV: step 0, every K-th step and the last")
                        ->type_name("SERIES.csv");
    diagnosticsOption_ =
        AddFileOption(parser_, "--diagnostics", diagnostics_,
                           "Write the energy, momentum and angular momentum as CSV: step 0, every K-th step and the last")
            ->type_name("FILE.csv");
    everyOption_ = parser_.add_option("--every", every_, "Record every K-th step (1 unless given)")->type_name("K");
    parser_.add_flag("-q,--quiet", quiet_, "Show no progress line, even on a terminal");
    parser_.footer("Prints one line: steps done, elapsed seconds, steps per second, taons present.\n"
                   "The series has the header step,slot,A,B,X,Y,Z,V,U,W and one row per present taon of\n"
                   "each recorded step; its numbers read back to the same extended values. The diagnostics\n"
                   "have the header step,time,kinetic,potential,energy,corrected_energy,relative_energy_error,\n"
                   "momentum_x,momentum_y,momentum_z,angular_momentum_x,angular_momentum_y,angular_momentum_z;\n"
                   "what is not conserved for the ensemble is said on standard error, with the reason.\n"
                   "Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments,\n"
                   "3 a floating-point fault in a step (OUTPUT is not written; the series is kept up\n"
                   "to the last completed step), 128 + the signal's number when a signal stopped it\n"
                   "(130 Ctrl+C, 143 SIGTERM, 129 the terminal closed; nothing is written).");
}

std::string RunCommand::Synopsis() const
{
    return "  taltomerix3 run INPUT.tao --steps N --output OUTPUT.tao [--law " + LawNames("|", "|") +
           "]\n"
           "                  [--dt X] [--cool] [--blockade] [--threads N] [--record SERIES.csv [--every K]]\n"
           "                  [--diagnostics FILE.csv] [--quiet]\n"
           "                                   run N steps of INPUT and save the result as OUTPUT;\n"
           "                                   with --record, also the time series of the run as CSV,\n"
           "                                   with --diagnostics its energy and momenta\n";
}

int RunCommand::Execute(const Console& console)
{
    const std::int32_t steps = StepCountOption(steps_);
    // Either of the two options will do. The parser's needs() would demand each option it is
    // given, so the rule is checked here.
    if (everyOption_->count() && !recordOption_->count() && !diagnosticsOption_->count())
        throw UsageError("--every needs --record or --diagnostics");
    const std::int32_t every = everyOption_->count() ? WholeNumberOption("--every", every_, 1) : 1;
    const StepOptions options = stepOptions_.Options();
    stepOptions_.ApplyThreads();
    // The series and the diagnostics are written before OUTPUT, and INPUT is read before either.
    if (recordOption_->count()) {
        // Each pair is compared before anything is loaded or opened, so a clash of names costs no
        // file. OUTPUT and INPUT are not compared, so a run may save over the file it started
        // from.
        RefuseTheSameFile("--record", record_, "--output", output_);
        RefuseTheSameFile("--record", record_, "INPUT.tao", input_);
    }
    if (diagnosticsOption_->count()) {
        RefuseTheSameFile("--diagnostics", diagnostics_, "--output", output_);
        RefuseTheSameFile("--diagnostics", diagnostics_, "INPUT.tao", input_);
        if (recordOption_->count())
            RefuseTheSameFile("--diagnostics", diagnostics_, "--record", record_);
    }
    TaonFileRecord record{};
    PicturePoints points;
    TaonState state = LoadRunInput(input_, stepOptions_.Dt(), record, points);

    std::optional<SeriesCsvWriter> series;
    std::optional<RunDiagnostics> diagnostics;
    // This count and the flag below live outside the try block because interrupted() reads them
    // from the catch handler as well as from the loop.
    std::int32_t done = 0;
    bool recordsCommitted = false;
    // The end of a run that a signal stopped, or whose wait on a pipe it cut short: what it left.
    const auto interrupted = [&](int signal) {
        // Once the records are committed, a signal can only have cut short the writing of OUTPUT,
        // so the message then names OUTPUT alone. Before that it also names each record that was
        // asked for.
        const bool unwrittenSeries = !recordsCommitted && recordOption_->count();
        const bool unwrittenDiagnostics = !recordsCommitted && diagnosticsOption_->count();
        console.err << "Interrupted after " << done << " of " << steps << " steps; " << QuotedName(output_)
                    << (unwrittenSeries ? " and the series " + QuotedName(record_) : "")
                    << (unwrittenDiagnostics ? " and the diagnostics " + QuotedName(diagnostics_) : "")
                    << (unwrittenSeries || unwrittenDiagnostics ? " were" : " was") << " not written.\n";
        return InterruptedExitStatus(signal);
    };
    std::chrono::steady_clock::duration elapsed{};
    try {
        // Made before the first step, so a series that cannot be written costs no run.
        if (recordOption_->count()) {
            series.emplace(record_, PipeWrites::WaitWhenFull);
            series->Record(0, state);
        }
        if (diagnosticsOption_->count())
            diagnostics.emplace(diagnostics_, state, options);

        ProbeValues probe;
        RunProgress progress(console.err, console.errIsTerminal && !quiet_, steps);
        // While recording: the state of the last completed step, which a fault must not lose.
        const bool recording = series || diagnostics;
        TaonState completed;
        // Step 0 counts as recorded: the series was given it above, and the diagnostics received
        // the starting state when they were made. A fault in step 1 therefore adds no second row
        // for step 0.
        std::int32_t lastRecorded = 0;
        const auto started = std::chrono::steady_clock::now();
        for (std::int32_t step = 1; step <= steps; ++step) {
            // Asked before each step, so done is exact and no step is cut in half. Returning here
            // skips the commits below, which is why the message calls the records not written.
            if (const int signal = InterruptingSignal()) {
                progress.Finish();
                return interrupted(signal);
            }
            // RunStep changes state in place and may throw partway, so the copy has to be taken
            // before the call. Without a recorder nothing would use it, and the run is spared a
            // copy per step.
            if (recording)
                completed = state;
            try {
                RunStep(state, points, probe, options, ListedValues::Positions);
            } catch (const FloatError& fault) {
                progress.Finish();
                console.err << "step " << step << ": " << fault.what() << '\n';
                if (series) {
                    // With --every 10 and a fault in step 37, the last row is for step 30 and
                    // completed holds step 36, which is added now. With a fault in step 31, step
                    // 30 is already there and must not appear twice.
                    if (lastRecorded != step - 1)
                        series->Record(step - 1, completed);
                    series->Commit();
                    console.err << "The series " << QuotedName(record_) << " holds steps 0 to " << step - 1 << "; "
                                << QuotedName(output_) << " was not written.\n";
                }
                if (diagnostics) {
                    if (lastRecorded != step - 1)
                        diagnostics->Record(step - 1, completed);
                    diagnostics->Commit(console.err);
                    console.err << "The diagnostics " << QuotedName(diagnostics_) << " hold steps 0 to " << step - 1
                                << "; " << QuotedName(output_) << " was not written.\n";
                }
                // Leaves before the final state is stored, so OUTPUT is not touched and the broken
                // state is not saved.
                return ExitFloatFault;
            }
            done = step;
            progress.StepDone(step);
            // The diagnostics see each completed step, even one that gets no row, and they see it
            // before Record is called for the same step.
            if (diagnostics)
                diagnostics->AfterStep(state, step);
            // 25 steps with --every 10 record steps 10, 20 and 25. With 20 steps both conditions
            // hold for the last one, and it is still recorded once.
            if (recording && (step % every == 0 || step == steps)) {
                if (series)
                    series->Record(step, state);
                if (diagnostics)
                    diagnostics->Record(step, state);
                lastRecorded = step;
            }
        }
        // The time covers the stepping together with the recording between steps, but not the
        // loading, the commits or the writing of OUTPUT.
        elapsed = std::chrono::steady_clock::now() - started;
        progress.Finish();

        if (series)
            series->Commit();
        if (diagnostics)
            diagnostics->Commit(console.err);
        // Set between the commits and the writing of OUTPUT, so that an interruption during that
        // last write does not report the records as lost.
        recordsCommitted = true;
        // The record filled when INPUT was loaded is used again: the final state is stored into
        // it, and it is then written as OUTPUT.
        StoreSnapshot(state, record);
        WriteTaonFile(output_, record, PipeWrites::WaitWhenFull);
    } catch (const FileError&) {
        // A signal that cuts short a wait on a pipe shows up as a FileError, so a noted signal
        // turns the error into an interruption. Otherwise it is a plain file error and goes on to
        // the caller.
        if (const int signal = InterruptingSignal())
            return interrupted(signal);
        throw;
    }

    const double seconds = std::chrono::duration<double>(elapsed).count();
    char summary[160];
    // 1000 steps in half a second print as "1000 steps in 0.500 s, 2000 steps/s". With --steps 0
    // the elapsed time can be zero, so the rate is then given as 0 instead of being divided.
    std::snprintf(summary, sizeof summary, "%d steps in %.3f s, %.0f steps/s, %d taons present", steps, seconds,
                  seconds > 0 ? steps / seconds : 0.0, CountPresent(state));
    console.out << summary << '\n';
    return ExitOk;
}

} // namespace taon
