#include "app/step_option_texts.h"

#include <CLI/CLI.hpp>

#include "app/option_values.h"
#include "dynamics/law_descriptor.h"

namespace taon {

void StepOptionTexts::Declare(CLI::App& parser)
{
    parser.add_option("--law", law_, "The law of the run (E unless given)")->type_name(LawNames("|", "|"));
    dtOption_ = parser.add_option("--dt", dt_, "A time step in place of the file's, with a full stop as decimal separator")
                    ->type_name("X");
    parser.add_flag("--cool", cool_, "Damp the motion, as the Cool check box does");
    parser.add_flag("--blockade", blockade_, "Hold the last eight slots, as the Blockade check box does");
}

StepOptions StepOptionTexts::Options() const { return {LawOption(law_), cool_, blockade_}; }

std::optional<Extended> StepOptionTexts::Dt() const
{
    return dtOption_->count() ? std::optional(TimeStepOption(dt_)) : std::nullopt;
}

} // namespace taon
