#pragma once

#include "app/subcommand.h"

namespace taon {

// "examples": prints where the examples are and the name and title of each.
class ExamplesCommand : public Subcommand {
public:
    explicit ExamplesCommand(CLI::App& program);

    std::string Synopsis() const override;
    CLI::App& Parser() override { return parser_; }
    int Execute(const Console& console) override;

private:
    CLI::App& parser_;
};

} // namespace taon
