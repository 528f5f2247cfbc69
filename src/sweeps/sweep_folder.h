#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace taon {

// What collecting a sweep's rows found.
struct CollectedSummary {
    std::int64_t runs = 0;
    std::vector<std::int64_t> missing; // the runs without a row, in order
};

// The folder of a sweep: plan.csv (the settings of every run), runs/ with each run's result file
// and summary row, and summary.csv once the rows are collected. A run writes its row last, so a
// run with a row is whole and a run without one has left nothing behind under its names.
class SweepFolder {
public:
    explicit SweepFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::string PlanFile() const;
    std::string SummaryFile() const;
    std::string ResultFile(std::int64_t run) const;
    std::string RowFile(std::int64_t run) const;

    // Makes the folder and writes the plan, or checks that the plan there is this one: a folder
    // never mixes the runs of two sweeps. Throws FileError.
    void Prepare(const std::string& plan) const;
    bool HasRow(std::int64_t run) const;
    // Writes summary.csv: the plan's header with the outcome's columns, then the row of every run
    // that has one, in run order. A row whose settings are not the plan's counts as missing.
    // Throws FileError.
    CollectedSummary Collect() const;

private:
    std::string RunFile(std::int64_t run, const char* extension) const;

    std::filesystem::path folder_;
};

// "4, 17, 22-24".
std::string RunRanges(const std::vector<std::int64_t>& runs);

} // namespace taon
