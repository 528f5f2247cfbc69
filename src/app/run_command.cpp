#include "app/run_command.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>

#include "app/exit_status.h"
#include "app/option_values.h"
#include "app/run_progress.h"
#include "documents/taon_file.h"
#include "dynamics/run_step.h"
#include "model/errors.h"

namespace taon {

RunCommand::RunCommand(CLI::App& program)
    : parser_(*program.add_subcommand("run", "Run N steps of INPUT.tao and save the result as OUTPUT.tao."))
{
    parser_.add_option("INPUT.tao", input_, "The taon file to start from, with its dt, annihilation distance and switch")
        ->required()
        ->type_name("");
    parser_.add_option("--steps", steps_, "How many steps to perform")->required()->type_name("N");
    parser_.add_option("--output", output_, "Where to write the state after the last step")
        ->required()
        ->type_name("OUTPUT.tao");
    parser_.add_option("--law", law_, "The law of the run (E unless given)")->type_name("E|PE|SE|SPE|PES");
    dtOption_ = parser_.add_option("--dt", dt_, "A time step in place of the file's, with a full stop as decimal separator")
        ->type_name("X");
    parser_.add_flag("--cool", cool_, "Damp the motion, as the Cool check box does");
    parser_.add_flag("--blockade", blockade_, "Hold the last eight slots, as the Blockade check box does");
    parser_.add_flag("-q,--quiet", quiet_, "Show no progress line, even on a terminal");
    parser_.footer("Prints one line: steps done, elapsed seconds, steps per second, taons present.\n"
                   "Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments,\n"
                   "3 a floating-point fault in a step (nothing is written).");
}

std::string RunCommand::Synopsis() const
{
    return "  taltomerix3 run INPUT.tao --steps N --output OUTPUT.tao [--law E|PE|SE|SPE|PES]\n"
           "                  [--dt X] [--cool] [--blockade] [--quiet]\n"
           "                                   run N steps of INPUT and save the result as OUTPUT\n";
}

int RunCommand::Execute(const Console& console)
{
    const std::int32_t steps = StepCountOption(steps_);
    const StepOptions options{LawOption(law_), cool_, blockade_};
    const std::optional<Extended> dt = dtOption_->count() ? std::optional(TimeStepOption(dt_)) : std::nullopt;

    TaonState state;
    state.Count = MaxTaons;
    PicturePoints points;
    TaonFileRecord record{};
    ReadTaonFile(input_, record);
    LoadSnapshot(record, state, points);
    if (dt)
        state.Dt = *dt;

    ProbeValues probe;
    RunProgress progress(console.err, console.errIsTerminal && !quiet_, steps);
    const auto started = std::chrono::steady_clock::now();
    for (std::int32_t step = 1; step <= steps; ++step) {
        try {
            RunStep(state, points, probe, options, ListedValues::Positions);
        } catch (const FloatError& fault) {
            progress.Finish();
            console.err << "step " << step << ": " << fault.what() << '\n';
            return ExitFloatFault;
        }
        progress.StepDone(step);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    progress.Finish();

    StoreSnapshot(state, record);
    WriteTaonFile(output_, record);

    char summary[160];
    std::snprintf(summary, sizeof summary, "%d steps in %.3f s, %.0f steps/s, %d taons present", steps, seconds,
                  seconds > 0 ? steps / seconds : 0.0, CountPresent(state));
    console.out << summary << '\n';
    return ExitOk;
}

} // namespace taon
