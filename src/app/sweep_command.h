#pragma once

#include <string>

#include "app/subcommand.h"

namespace taon {

class SweepGrid;

// "sweep": the runs of a sweep file, on this machine's cores or, through a manifest of command
// lines, on other machines; "sweep collect" merges their rows into the summary.
class SweepCommand : public Subcommand {
public:
    explicit SweepCommand(CLI::App& program);

    std::string Synopsis() const override;
    CLI::App& Parser() override { return parser_; }
    int Execute(const Console& console) override;

    // More runs than this need --yes.
    static constexpr std::int64_t RunsWithoutYes = 10000;

private:
    int Collect(const Console& console) const;
    int WriteManifest(const Console& console, const SweepGrid& grid) const;
    int PerformOneRun(const Console& console, const SweepGrid& grid) const;
    int RunHere(const Console& console, const SweepGrid& grid, int jobs) const;

    CLI::App& parser_;
    CLI::App* collect_ = nullptr;
    std::string sweepFile_, output_, jobs_, manifest_, run_, collectFolder_;
    bool dryRun_ = false, yes_ = false, quiet_ = false;
    CLI::Option* jobsOption_ = nullptr;
    CLI::Option* manifestOption_ = nullptr;
    CLI::Option* runOption_ = nullptr;
};

} // namespace taon
