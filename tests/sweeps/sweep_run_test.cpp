// The runs of a sweep on this machine: their rows, a fault as a result, resuming after a stop, and
// collecting rows into the summary.
#include <gtest/gtest.h>

#include <atomic>

#include "documents/run_input.h"
#include "dynamics/diagnostics.h"
#include "dynamics/run_step.h"
#include "sweeps/local_sweep.h"
#include "sweeps/sweep_run.h"
#include "model/round_trip_text.h"
#include "sweeps/sweep_table.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::ReadBytes;
using fixtures::TaonFileBytes;
using fixtures::TempDir;
using fixtures::WriteBytes;

// The summary without its last column, the wall time.
std::string WithoutWallTimes(const std::string& summary)
{
    std::string kept;
    for (std::size_t begin = 0; begin < summary.size();) {
        const std::size_t end = summary.find('\n', begin);
        const std::string line = summary.substr(begin, end - begin);
        kept += line.substr(0, line.rfind(',')) + '\n';
        begin = end + 1;
    }
    return kept;
}

// A ring of four and a pair that starts on one point, so that its first step divides by zero.
struct SweepFixture {
    TempDir dir;
    SweepFixture()
    {
        WriteBytes(dir / "ring.tao", TaonFileBytes({.dt = 0.01L}, {{.slot = 1, .x = 1, .u = 0.5L},
                                                                    {.slot = 3, .y = 1, .v = -0.5L},
                                                                    {.slot = 5, .x = -1, .u = -0.5L},
                                                                    {.slot = 7, .y = -1, .v = 0.5L}}));
        WriteBytes(dir / "clash.tao", TaonFileBytes({}, {{.slot = 1, .x = 1}, {.slot = 2, .x = 1}}));
    }
    SweepGrid Grid(const std::string& text) const
    {
        WriteBytes(dir / "sweep.toml", text);
        return SweepGrid(ReadSweepFile((dir / "sweep.toml").string(), {}));
    }
};

constexpr const char* RingSweep = "files = [\"ring.tao\", \"clash.tao\"]\n"
                                  "steps = 3000\n"
                                  "law = [\"E\", \"SE\"]\n"
                                  "dt = [0.01, \"0.005\"]\n"
                                  "[[slots]]\nslots = [1, 3]\nA_scale = [1, 2]\n";

TEST(SweepRun, ARunIsTheSameStepsAsASingleRunAndItsRowSaysHowItEnded)
{
    const SweepFixture fixture;
    const SweepGrid grid = fixture.Grid(RingSweep);
    const SweepFolder folder(fixture.dir / "out");
    folder.Prepare(PlanTable(grid));
    // Run 8: ring.tao, SE, dt 0.005, A of slots 1 and 3 doubled.
    const std::optional<SweepRunOutcome> outcome = PerformSweepRun(grid, 8, folder, [] { return false; });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->exitStatus, 0);
    EXPECT_EQ(outcome->present, 4);

    TaonFileRecord record{};
    PicturePoints points;
    TaonState state = LoadRunInput((fixture.dir / "ring.tao").string(), 0.005L, record, points);
    state.A[1] *= 2;
    state.A[3] *= 2;
    ProbeValues probe;
    for (int step = 0; step < 3000; ++step)
        RunStep(state, points, probe, {Law::SE}, ListedValues::Positions);
    StoreSnapshot(state, record);
    WriteTaonFile((fixture.dir / "single.tao").string(), record);
    EXPECT_EQ(ReadBytes(folder.ResultFile(8)) == ReadBytes(fixture.dir / "single.tao"), true);
    ProbeStep(state, points, ListedValues::Velocities, probe);
    const std::string row = ReadBytes(folder.RowFile(8));
    EXPECT_TRUE(row.starts_with("8,ring.tao,SE,0.005,false,false,3000,2,0,,0,4," + RoundTripText(probe.CmDistance) +
                                "," + RoundTripText(probe.CmSpeed) + "," + outcome->energyStart + "," +
                                RoundTripText(Diagnose(state, {Law::SE}).energy) + ","))
        << row;
    // The four taons have one B but A of two is doubled: their energy is that of masses A.
    EXPECT_EQ(outcome->energyNote, "");
    EXPECT_LT(std::stold(outcome->energyError), 1e-2L);

    // A fault is a result: its row, no result file.
    const std::optional<SweepRunOutcome> fault = PerformSweepRun(grid, 9, folder, [] { return false; });
    ASSERT_TRUE(fault);
    EXPECT_EQ(ReadBytes(folder.RowFile(9)).substr(0, 63), "9,clash.tao,E,0.01,false,false,3000,1,3,Floating point division");
    EXPECT_EQ(fault->faultStep, 1);
    EXPECT_EQ(fault->energyEnd, "");
    EXPECT_FALSE(std::filesystem::exists(folder.ResultFile(9)));
}

TEST(SweepRun, AStoppedSweepLeavesOnlyWholeRunsAndGoesOnToTheSameSummary)
{
    const SweepFixture fixture;
    const SweepGrid grid = fixture.Grid(RingSweep);
    const SweepFolder whole(fixture.dir / "whole"), resumed(fixture.dir / "resumed");
    whole.Prepare(PlanTable(grid));
    const LocalSweepProgress uninterrupted = RunLocalSweep(grid, whole, 3, [] { return false; }, [](const auto&) {});
    EXPECT_EQ(uninterrupted.done, 16);
    EXPECT_EQ(uninterrupted.faulted, 8);
    EXPECT_TRUE(whole.Collect().missing.empty());

    resumed.Prepare(PlanTable(grid));
    // Stopped as soon as a run is whole: the runs under way at that moment are abandoned.
    std::atomic<bool> stopped{false};
    const LocalSweepProgress first = RunLocalSweep(
        grid, resumed, 2, [&] { return stopped.load(); },
        [&](const LocalSweepProgress& now) { stopped = stopped || now.done > 0; });
    const CollectedSummary partial = resumed.Collect();
    EXPECT_EQ(static_cast<std::int64_t>(partial.missing.size()), 16 - first.done);
    // Every run has both its files or neither (a fault has no result file), and no temporary file.
    for (const auto& entry : std::filesystem::directory_iterator(fixture.dir / "resumed" / "runs")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.ends_with(".tao") || name.ends_with(".row")) << name;
        if (name.ends_with(".tao")) {
            EXPECT_TRUE(std::filesystem::exists(entry.path().parent_path() / (entry.path().stem().string() + ".row")));
        }
    }
    const LocalSweepProgress second = RunLocalSweep(grid, resumed, 2, [] { return false; }, [](const auto&) {});
    EXPECT_EQ(second.doneBefore, first.done);
    EXPECT_EQ(second.doneBefore + second.done, 16);
    EXPECT_TRUE(resumed.Collect().missing.empty());
    EXPECT_EQ(WithoutWallTimes(ReadBytes(resumed.SummaryFile())), WithoutWallTimes(ReadBytes(whole.SummaryFile())));
}

TEST(SweepRun, CollectingNamesTheMissingRunsAndAFolderHoldsOneSweep)
{
    const SweepFixture fixture;
    const SweepGrid grid = fixture.Grid(RingSweep);
    const SweepFolder folder(fixture.dir / "out");
    folder.Prepare(PlanTable(grid));
    for (std::int64_t run : {2, 3, 7})
        PerformSweepRun(grid, run, folder, [] { return false; });
    // A row of another run's settings is no row of this one.
    std::filesystem::copy_file(folder.RowFile(2), folder.RowFile(4));
    const CollectedSummary collected = folder.Collect();
    EXPECT_EQ(collected.runs, 16);
    EXPECT_EQ(RunRanges(collected.missing), "1, 4-6, 8-16");
    const std::string summary = ReadBytes(folder.SummaryFile());
    EXPECT_TRUE(summary.starts_with("run,input,law,dt,cool,blockade,steps,slots1.A_scale,exit_status,fault,fault_step,"
                                    "present,long_vector_cm,speed_cm,energy_start,energy_end,relative_energy_error,energy_note,"
                                    "wall_seconds\n2,"));
    EXPECT_NE(summary.find("\n3,"), std::string::npos);

    const SweepGrid other = fixture.Grid("files = [\"ring.tao\"]\nsteps = 5\n");
    EXPECT_THROW(folder.Prepare(PlanTable(other)), FileError);
}

} // namespace

} // namespace taon
