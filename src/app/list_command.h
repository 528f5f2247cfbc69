#pragma once

#include <string>

#include "app/subcommand.h"

namespace taon {

// "list": prints the listing as the window shows it right after loading the file, tab-separated.
class ListCommand : public Subcommand {
public:
    explicit ListCommand(CLI::App& program);

    std::string Synopsis() const override;
    CLI::App& Parser() override { return parser_; }
    int Execute(const Console& console) override;

private:
    CLI::App& parser_;
    std::string file_, separator_;
    bool velocities_ = false;
    CLI::Option* separatorOption_ = nullptr;
};

} // namespace taon
