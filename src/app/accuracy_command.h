#pragma once

#include <string>

#include "app/step_option_texts.h"
#include "app/subcommand.h"

namespace taon {

// "accuracy": runs INPUT to the same time with dt, dt/2 and dt/4 and says whether the trajectory
// is the laws' or the time step's: per run the largest distance from the finer run and the
// relative energy error, the observed order of convergence and a verdict. A progress line on a
// terminal; Ctrl+C stops it as it stops "run".
class AccuracyCommand : public Subcommand {
public:
    explicit AccuracyCommand(CLI::App& program);

    std::string Synopsis() const override;
    CLI::App& Parser() override { return parser_; }
    int Execute(const Console& console) override;

private:
    CLI::App& parser_;
    std::string input_, steps_;
    StepOptionTexts stepOptions_;
    bool quiet_ = false;
};

} // namespace taon
