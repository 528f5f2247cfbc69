/*
 * Keeps on disk which plan a sweep follows and which of its runs are finished. Prepare ties the
 * folder to one plan; after that a run counts as finished once its row file exists, and Collect
 * joins the finished rows into one summary. Collect reads the plan back from disk, so Prepare must
 * have succeeded for this folder first. The object itself holds only the path.
 */
#include "sweeps/sweep_folder.h"

#include <cstdio>
#include <system_error>

#include "documents/atomic_file.h"
#include "documents/quoted_name.h"
#include "documents/whole_file.h"
#include "model/errors.h"
#include "sweeps/sweep_table.h"

namespace taon {

namespace {

// Each line keeps its LF, which Collect relies on. Text after the last LF becomes a line without
// one, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin));
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::string WholeText(const std::string& name)
{
    std::optional<std::string> text = TryReadWholeFile(name);
    if (!text)
        throw FileError(QuotedName(name) + " cannot be opened.");
    return *text;
}

} // namespace

std::string SweepFolder::PlanFile() const { return (folder_ / "plan.csv").string(); }

std::string SweepFolder::SummaryFile() const { return (folder_ / "summary.csv").string(); }

std::string SweepFolder::RunFile(std::int64_t run, const char* extension) const
{
    // Six digits are a minimum width: run 12 gives "000012.row", and a number past 999999 makes
    // the name longer.
    char name[40];
    std::snprintf(name, sizeof name, "%06lld.%s", static_cast<long long>(run), extension);
    return (folder_ / "runs" / name).string();
}

std::string SweepFolder::ResultFile(std::int64_t run) const { return RunFile(run, "tao"); }

std::string SweepFolder::RowFile(std::int64_t run) const { return RunFile(run, "row"); }

void SweepFolder::Prepare(const std::string& plan) const
{
    std::error_code error;
    std::filesystem::create_directories(folder_ / "runs", error);
    if (error)
        throw FileError("The folder " + QuotedName((folder_ / "runs").string()) + " cannot be made: " + error.message() + ".");
    // A plan already there must match byte for byte; the rows under runs/ are then left as they
    // are, so a sweep can be taken up again.
    if (std::filesystem::exists(PlanFile())) {
        if (WholeText(PlanFile()) != plan)
            throw FileError(QuotedName(folder_.string()) + " holds the runs of another sweep (its plan.csv differs); give another " +
                            "folder, or remove that one.");
        return;
    }
    WriteFileAtomically(PlanFile(), plan);
}

bool SweepFolder::HasRow(std::int64_t run) const { return std::filesystem::is_regular_file(RowFile(run)); }

CollectedSummary SweepFolder::Collect() const
{
    const std::vector<std::string> plan = Lines(WholeText(PlanFile()));
    if (plan.empty())
        throw FileError(QuotedName(PlanFile()) + " is empty.");
    std::string header = plan.front();
    // The LF has to go, so that the outcome's columns can follow on the same line.
    header.pop_back();
    std::string summary = header;
    for (const std::string& column : OutcomeColumns())
        summary += "," + column;
    summary += '\n';
    CollectedSummary collected;
    collected.runs = static_cast<std::int64_t>(plan.size()) - 1;
    for (std::int64_t run = 1; run <= collected.runs; ++run) {
        std::string settings = plan[run];
        // The comma closes the last setting: "3,0.1" and its LF become "3,0.1,", which a row
        // starting with "3,0.15," does not match.
        settings.back() = ',';
        const std::optional<std::string> row = HasRow(run) ? TryReadWholeFile(RowFile(run)) : std::nullopt;
        if (row && row->starts_with(settings) && row->ends_with('\n'))
            summary += *row;
        else
            collected.missing.push_back(run);
    }
    WriteFileAtomically(SummaryFile(), summary);
    return collected;
}

// Expects ascending numbers. For 4, 17, 22, 23, 24 the third pass starts at k = 2, moves last to 4
// and adds "22-24"; no runs give an empty text.
std::string RunRanges(const std::vector<std::int64_t>& runs)
{
    std::string text;
    for (std::size_t k = 0; k < runs.size();) {
        std::size_t last = k;
        while (last + 1 < runs.size() && runs[last + 1] == runs[last] + 1)
            ++last;
        text += (text.empty() ? "" : ", ") + std::to_string(runs[k]);
        if (last > k)
            text += "-" + std::to_string(runs[last]);
        k = last + 1;
    }
    return text;
}

} // namespace taon
