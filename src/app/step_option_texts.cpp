/*
 * Binds the step options to text members and converts them only when asked, so Options, Dt and
 * ApplyThreads give the user's values only after Declare and the parse.
 */
#include "app/step_option_texts.h"

#include <CLI/CLI.hpp>

#include "app/option_values.h"
#include "dynamics/law_descriptor.h"
#include "dynamics/step_threads.h"

namespace taon {

// The parser keeps references to the members and writes into them while parsing, so this object
// must stay in place until then. Dt and ApplyThreads rely on the option pointers set here.
void StepOptionTexts::Declare(CLI::App& parser)
{
    parser.add_option("--law", law_, "The law of the run (E unless given)")->type_name(LawNames("|", "|"));
    dtOption_ = parser.add_option("--dt", dt_, "A time step in place of the file's, with a full stop as decimal separator")
                    ->type_name("X");
    parser.add_flag("--cool", cool_, "Damp the motion, as the Cool check box does");
    parser.add_flag("--blockade", blockade_, "Hold the last eight slots, as the Blockade check box does");
    threadsOption_ = parser.add_option("--threads", threads_,
                                       "Threads a step may use, 1 for one alone (every core the process may use "
                                       "unless given)")
                         ->type_name("N");
}

StepOptions StepOptionTexts::Options() const { return {LawOption(law_), cool_, blockade_}; }

void StepOptionTexts::ApplyThreads() const
{
    // Tests whether the option was given, not whether its text is empty.
    SetStepThreads(threadsOption_->count() ? WholeNumberOption("--threads", threads_, 1, MostStepThreads)
                                           : UsableCores());
}

std::optional<Extended> StepOptionTexts::Dt() const
{
    return dtOption_->count() ? std::optional(TimeStepOption(dt_)) : std::nullopt;
}

} // namespace taon
