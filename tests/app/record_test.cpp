// "taltomerix3 run ... --record SERIES.csv": the series checked value by value against the steps
// run here, through a fault too.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/command_line_call.h"
#include "documents/taon_file.h"
#include "dynamics/run_step.h"
#include "file_size_limit.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::TempDir;

// One line of the series. The values stay text so that ExpectStep can convert them at full long
// double precision.
struct Row {
    long step;
    int slot;
    std::vector<std::string> values; // A, B, X, Y, Z, V, U, W
};

// Checks the header, then splits each further line at its commas. A line of the wrong width is
// reported and left out, so the rows after it are still read.
std::vector<Row> SeriesRows(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "step,slot,A,B,X,Y,Z,V,U,W");
    std::vector<Row> rows;
    while (std::getline(lines, line)) {
        std::istringstream cells(line);
        std::vector<std::string> cell;
        for (std::string c; std::getline(cells, c, ',');)
            cell.push_back(c);
        EXPECT_EQ(cell.size(), 10u) << line;
        // Ten cells are step, slot and the eight values, so the values start at the third cell. A
        // line ending in a comma gives only nine, because getline yields no cell after the last
        // comma.
        if (cell.size() == 10)
            rows.push_back({std::stol(cell[0]), std::stoi(cell[1]), {cell.begin() + 2, cell.end()}});
    }
    return rows;
}

// The rows a recorded step must have: one per present taon, every value to the bit.
void ExpectStep(std::vector<Row>::const_iterator& row, std::vector<Row>::const_iterator end, long step,
                const TaonState& state)
{
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        if (!state.Present[slot])
            continue;
        // ASSERT leaves this helper only, not the calling test. It must come before row is
        // dereferenced, since row may already stand at the end.
        ASSERT_NE(row, end) << "step " << step << " slot " << slot << " missing";
        EXPECT_EQ(row->step, step);
        EXPECT_EQ(row->slot, slot);
        const Extended expected[] = {state.A[slot], state.B[slot], state.X[slot], state.Y[slot],
                                     state.Z[slot], state.V[slot], state.U[slot], state.W[slot]};
        // Comparing bytes also tells 0 from -0, which == would not. The series must print enough
        // digits for strtold to give back the very same number.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(fixtures::ExtendedBytes(std::strtold(row->values[k].c_str(), nullptr)),
                      fixtures::ExtendedBytes(expected[k]))
                << "step " << step << " slot " << slot << " column " << k;
        // row is the caller's iterator, so the next call goes on with the next recorded step, and
        // after the last call it must stand at the end of the rows.
        ++row;
    }
}

// Builds the starting state from the same bytes the command reads. The caller keeps points with
// the state, because each RunStep takes both.
TaonState Loaded(const std::string& bytes, PicturePoints& points)
{
    TaonState state;
    state.Count = MaxTaons;
    TaonFileRecord record{};
    // std::copy checks no bounds: bytes may not be longer than the record.
    std::copy(bytes.begin(), bytes.end(), record.begin());
    LoadSnapshot(record, state, points);
    return state;
}

TEST(RunRecord, SeriesHoldsStepZeroEveryKthStepAndTheLastValueByValue)
{
    TempDir dir;
    const std::string bytes = fixtures::TaonFileBytes(
        {.dt = 0.001L}, {{.slot = 2, .a = 2, .b = 1.5L, .x = 0.3L, .v = 0.1L},
                         {.slot = 5, .a = 1, .b = 1.25L, .x = -0.2L, .y = 0.1L},
                         {.slot = 9, .a = 3, .b = 1.5L, .z = 0.25L, .w = -0.5L}});
    fixtures::WriteBytes(dir / "three.tao", bytes);
    for (const int every : {1, 3}) {
        const Outcome run = Call({"run", dir / "three.tao", "--steps", "10", "--output", dir / "out.tao", "--law", "PE",
                                  "--record", dir / "series.csv", "--every", std::to_string(every)});
        ASSERT_EQ(run.exitCode, ExitOk) << run.err;

        const std::vector<Row> rows = SeriesRows(fixtures::ReadBytes(dir / "series.csv"));
        auto row = rows.cbegin();
        PicturePoints points;
        TaonState state = Loaded(bytes, points);
        ProbeValues probe;
        ExpectStep(row, rows.cend(), 0, state);
        for (long step = 1; step <= 10; ++step) {
            RunStep(state, points, probe, {.law = Law::PE}, ListedValues::Positions);
            // The last step is recorded even when it is no multiple. For every 3 the steps are 0,
            // 3, 6, 9 and 10.
            if (step % every == 0 || step == 10)
                ExpectStep(row, rows.cend(), step, state);
        }
        EXPECT_EQ(row, rows.cend()) << "every " << every;
        // Three taons at 11 recorded steps make 33 rows, at 5 recorded steps 15.
        EXPECT_EQ(rows.size(), 3u * (every == 1 ? 11 : 5)) << "every " << every;
    }
}

TEST(RunRecord, FaultKeepsTheSeriesUpToTheLastCompletedStep)
{
    TempDir dir;
    // Slot 2 runs away until the square of the pair's distance overflows.
    const std::string bytes = fixtures::TaonFileBytes(
        {.dt = 1}, {{.slot = 1, .a = 1, .b = 1}, {.slot = 2, .a = 1, .b = 1, .x = 0.3e2466L, .v = 0.3e2466L}});
    fixtures::WriteBytes(dir / "away.tao", bytes);
    const Outcome run = Call({"run", dir / "away.tao", "--steps", "100", "--output", dir / "out.tao", "--record",
                              dir / "series.csv", "--every", "10"});
    ASSERT_EQ(run.exitCode, ExitFloatFault);
    const std::string& err = run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tao"));
    // rfind from position 0 tests the prefix only. The number then starts at character 5, and stol
    // stops at the first character after it.
    ASSERT_EQ(err.rfind("step ", 0), 0u) << err;
    const long faultStep = std::stol(err.substr(5));
    // A fault in step 1 would make step 0 the last completed step, and the checks below would ask
    // for its rows twice.
    ASSERT_GT(faultStep, 1) << err;
    EXPECT_NE(err.find("steps 0 to " + std::to_string(faultStep - 1)), std::string::npos) << err;

    const std::vector<Row> rows = SeriesRows(fixtures::ReadBytes(dir / "series.csv"));
    auto row = rows.cbegin();
    PicturePoints points;
    TaonState state = Loaded(bytes, points);
    ProbeValues probe;
    ExpectStep(row, rows.cend(), 0, state);
    // Stops one step short of the fault, at the last state the command could complete.
    for (long step = 1; step < faultStep; ++step)
        RunStep(state, points, probe, {}, ListedValues::Positions);
    ExpectStep(row, rows.cend(), faultStep - 1, state);
    // With every 10 only step 0 and the last completed step are expected, which holds while the
    // fault comes no later than step 11.
    EXPECT_EQ(row, rows.cend());
}

// The missing folder makes the series impossible to open. The error has to name the series, and no
// output may appear.
TEST(RunRecord, SeriesThatCannotBeWrittenIsAnErrorBeforeAnyStep)
{
    TempDir dir;
    fixtures::WriteBytes(dir / "in.tao", fixtures::EasySquareFileBytes());
    const Outcome run = Call({"run", dir / "in.tao", "--steps", "5", "--output", dir / "out.tao", "--record",
                              dir / "no such folder" / "series.csv"});
    EXPECT_EQ(run.exitCode, ExitFileError);
    EXPECT_NE(run.err.find("series.csv"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tao"));
}

TEST(RunRecord, DiskFailingMidSeriesLeavesTheOldSeriesWholeAndNoOutput)
{
    TempDir dir;
    fixtures::WriteBytes(dir / "in.tao", fixtures::EasySquareFileBytes());
    fixtures::WriteBytes(dir / "series.csv", "the old series\n");
    // About 900 bytes a step: the limit is reached some hundred steps into the run, after the
    // writer has already flushed a part of the series.
    constexpr rlim_t Limit = 100000;
    Outcome run;
    // 400 steps at some 900 bytes would need about 360000 bytes, well over the limit. The outcome
    // is kept outside the lambda so that the checks come after the limited call.
    WithFileSizeLimit([&] {
        run = Call({"run", dir / "in.tao", "--steps", "400", "--output", dir / "out.tao", "--record",
                    dir / "series.csv"});
    }, Limit);
    EXPECT_EQ(run.exitCode, ExitFileError);
    EXPECT_NE(run.err.find("series.csv"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(std::strerror(EFBIG)), std::string::npos) << run.err;
    EXPECT_EQ(fixtures::ReadBytes(dir / "series.csv"), "the old series\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in.tao", "series.csv"})) << "no output, no temporary file";
}

} // namespace

} // namespace taon
