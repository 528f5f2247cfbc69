#pragma once

#include <string>

#include "app/step_option_texts.h"
#include "app/subcommand.h"

namespace taon {

// "run": loads a taon file, performs N steps exactly as a run in the window does and writes the
// result; prints one summary line, and a progress line on a terminal while it works. With
// --record it also writes the time series of the run, with --diagnostics its energy and momenta.
class RunCommand : public Subcommand {
public:
    explicit RunCommand(CLI::App& program);

    std::string Synopsis() const override;
    CLI::App& Parser() override { return parser_; }
    int Execute(const Console& console) override;

private:
    CLI::App& parser_;
    std::string input_, output_, steps_, record_, diagnostics_, every_;
    StepOptionTexts stepOptions_;
    bool quiet_ = false;
    CLI::Option* recordOption_ = nullptr;
    CLI::Option* diagnosticsOption_ = nullptr;
    CLI::Option* everyOption_ = nullptr;
};

} // namespace taon
