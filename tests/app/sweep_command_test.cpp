// The sweep command: its runs against single `run`s, bad sweep files, the manifest's lines and
// collecting.
#include <gtest/gtest.h>

#include "command_line_call.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::ReadBytes;
using fixtures::TaonFileBytes;
using fixtures::TempDir;
using fixtures::WriteBytes;

// A folder with a ring of four taons and a sweep file beside it. dir has to be declared first,
// because members are initialised in order of declaration and both paths are built from it.
struct SweepCommandFixture {
    TempDir dir;
    std::string sweep = (dir / "sweep.toml").string(), out = (dir / "out").string();
    // The default grid is one file, one step count, two laws, two dt and two cool settings, which
    // makes 8 runs.
    SweepCommandFixture(const std::string& text = "files = [\"ring.tao\"]\nsteps = 400\nlaw = [\"E\", \"PE\"]\n"
                                                  "dt = [0.01, 0.02]\ncool = [false, true]\n")
    {
        WriteBytes(dir / "ring.tao", TaonFileBytes({.dt = 0.01L, .padding = {1, 2, 3}},
                                                   {{.slot = 1, .x = 1, .u = 0.5L},
                                                    {.slot = 3, .y = 1, .v = -0.5L},
                                                    {.slot = 5, .b = 2, .x = -1, .u = -0.5L},
                                                    {.slot = 41, .y = -1, .v = 0.5L}}));
        WriteBytes(dir / "sweep.toml", text);
    }
};

// Repeats each run of the sweep as a single run and compares the files byte for byte. Three jobs
// may finish in any order, so a result has to be found by its run number.
TEST(SweepCommand, EveryRunIsTheSameFileAsTheSameRunOfTheRunCommand)
{
    const SweepCommandFixture fixture;
    const Outcome sweep = Call({"sweep", fixture.sweep, "--output", fixture.out, "--jobs", "3"});
    ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
    EXPECT_NE(sweep.out.find("8 runs in "), std::string::npos) << sweep.out;
    int run = 0;
    // The loops must nest as the sweep numbers its runs, with cool changing fastest and law
    // slowest: run 1 is E, 0.01 without Cool, run 8 is PE, 0.02 with Cool.
    for (const char* law : {"E", "PE"})
        for (const char* dt : {"0.01", "0.02"})
            for (bool cool : {false, true}) {
                const std::string single = (fixture.dir / "single.tao").string();
                std::vector<std::string> args{"run", (fixture.dir / "ring.tao").string(), "--steps", "400", "--law",
                                              law, "--dt", dt, "--output", single};
                if (cool)
                    args.push_back("--cool");
                ASSERT_EQ(Call(args).exitCode, 0);
                char name[32];
                // Six digits with leading zeros, so the first run is 000001.tao.
                std::snprintf(name, sizeof name, "%06d.tao", ++run);
                EXPECT_EQ(ReadBytes(fixture.dir / "out" / "runs" / name), ReadBytes(single)) << name;
            }
    const std::string summary = ReadBytes(fixture.dir / "out" / "summary.csv");
    // The leading line end ties the 8 to the start of a row.
    EXPECT_NE(summary.find("\n8,ring.tao,PE,0.02,true,false,400,0,,0,4,"), std::string::npos) << summary;
}

// The bad value is on the third line of the sweep file, and the message must say so. The output
// folder must not even be created.
TEST(SweepCommand, ABadSweepFileIsRefusedWithItsLineBeforeAnythingRuns)
{
    const SweepCommandFixture fixture("files = [\"ring.tao\"]\nsteps = 10\ndt = [0.01, \"x\"]\n");
    const Outcome refused = Call({"sweep", fixture.sweep, "--output", fixture.out});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, "taltomerix3: " + fixture.sweep + ":3: dt: 'x' is not a valid floating point value\n");
    EXPECT_FALSE(std::filesystem::exists(fixture.out));

}

TEST(SweepCommand, AGridBeyondTheLimitNeedsYesAndADryRunPrintsThePlan)
{
    std::string values;
    // Builds "0, 1, ..., 100". Used for both steps and dt it gives 101 * 101 = 10201 runs, just
    // over the limit of 10000.
    for (int k = 0; k < 101; ++k)
        values += (k ? ", " : "") + std::to_string(k);
    const SweepCommandFixture fixture("files = [\"ring.tao\"]\nsteps = [" + values + "]\ndt = [" + values +
                                      "]\n");
    const Outcome refused = Call({"sweep", fixture.sweep, "--output", fixture.out});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("the grid makes 10201 runs, more than 10000; give --yes"), std::string::npos);
    const Outcome dry = Call({"sweep", fixture.sweep, "--output", fixture.out, "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0);
    // Steps change fastest: the first two runs share a dt of 0 and differ only in 0 and 1 steps.
    // Without a law in the sweep file the plan shows E.
    EXPECT_TRUE(dry.out.starts_with("10201 runs into " + fixture.out + ":\nrun,input,law,dt,cool,blockade,steps\n"
                                    "1,ring.tao,E,0,false,false,0\n2,ring.tao,E,0,false,false,1\n"));
    EXPECT_FALSE(std::filesystem::exists(fixture.out));
}

// Follows a sweep split into separate calls: write the manifest, perform some runs by number,
// collect, then try to go on with a changed sweep file.
TEST(SweepCommand, TheManifestsLinesEachPerformOneRunAndCollectNamesTheMissing)
{
    const SweepCommandFixture fixture;
    const std::string manifest = (fixture.dir / "runs.txt").string();
    const Outcome written = Call({"sweep", fixture.sweep, "--output", fixture.out, "--manifest", manifest});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const std::string lines = ReadBytes(manifest);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 8);
    EXPECT_NE(lines.find(" sweep '" + fixture.sweep + "' --output '" + fixture.out + "' --quiet --run 8\n"),
              std::string::npos)
        << lines;
    EXPECT_TRUE(std::filesystem::exists(fixture.dir / "out" / "plan.csv"));

    // Only 2 and 5 of the 8 runs are performed, which leaves 1, 3-4 and 6-8, six in all.
    for (const char* run : {"2", "5"})
        EXPECT_EQ(Call({"sweep", fixture.sweep, "--output", fixture.out, "--quiet", "--run", run}).exitCode, 0);
    // The plan ends at run 8, so 9 is a usage error and not a missing run.
    EXPECT_EQ(Call({"sweep", fixture.sweep, "--output", fixture.out, "--run", "9"}).exitCode, 2);
    const Outcome partial = Call({"sweep", "collect", fixture.out});
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_EQ(partial.err, "6 runs are missing: 1, 3-4, 6-8\n");
    const std::string summary = ReadBytes(fixture.dir / "out" / "summary.csv");
    // The heading and the two finished runs. A partial collection still writes its summary.
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 3);

    // Changing the sweep file after the manifest was written is refused, not mixed in.
    WriteBytes(fixture.dir / "sweep.toml", "files = [\"ring.tao\"]\nsteps = 401\n");
    // Run 1 exists in the new plan too, so the refusal comes from the folder's contents and not
    // from the number.
    const Outcome changed = Call({"sweep", fixture.sweep, "--output", fixture.out, "--run", "1"});
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_NE(changed.err.find("holds the runs of another sweep"), std::string::npos) << changed.err;
}

} // namespace

} // namespace taon
