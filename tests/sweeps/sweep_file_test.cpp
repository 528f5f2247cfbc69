// Reading sweep files: the grid they make, and the bad ones refused with their line and reason.
#include <gtest/gtest.h>

#include "sweeps/sweep_grid.h"
#include "sweeps/sweep_table.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::TaonFileBytes;
using fixtures::TempDir;
using fixtures::WriteBytes;

// A folder with one example, "pair", and a user's file "mine.tao" beside the sweep file.
struct SweepFixture {
    TempDir dir;
    SweepFixture()
    {
        std::filesystem::create_directory(dir / "examples");
        // The two inputs have different time steps, 0.25 and 0.5, so the dt column also tells
        // which input a run came from.
        WriteBytes(dir / "examples" / "pair.tao", TaonFileBytes({.dt = 0.25L}, {{.slot = 1, .x = 1}, {.slot = 2, .x = -1}}));
        WriteBytes(dir / "mine.tao", TaonFileBytes({.dt = 0.5L}, {{.slot = 1, .x = 2}, {.slot = 3, .x = -2}}));
    }
    // Each call overwrites sweep.toml, so one fixture serves many texts. The user's files are
    // named relative to the sweep file's folder, the examples by their name in the examples
    // folder.
    SweepGrid Read(const std::string& text) const
    {
        WriteBytes(dir / "sweep.toml", text);
        return SweepGrid(ReadSweepFile((dir / "sweep.toml").string(), dir / "examples"));
    }
};

TEST(SweepFile, EveryCombinationIsOneRunWithTheLastKeyChangingFastest)
{
    const SweepFixture fixture;
    const SweepGrid grid = fixture.Read("examples = [\"pair\"]\n"
                                        "files = [\"mine.tao\"]\n"
                                        "law = [\"E\", \"PES\"]\n"
                                        "steps = 10\n"
                                        "cool = [false, true]\n"
                                        "[[slots]]\n"
                                        "name = \"first\"\n"
                                        "slots = [1, \"3-4\"]\n"
                                        "B_scale = [0.5, \"2.000000000000000000001\"]\n"
                                        "A = 3\n");
    // Two inputs, two laws, two cool values and two B_scale values, with the single A adding no
    // runs: 16.
    ASSERT_EQ(grid.RunCount(), 2 * 2 * 2 * 2 * 1);
    // The columns have an order of their own: first.A comes before first.B_scale although the file
    // gives B_scale first, and dt and blockade appear although the file sets neither.
    EXPECT_EQ(grid.Columns(), (std::vector<std::string>{"run", "input", "law", "dt", "cool", "blockade", "steps",
                                                        "first.A", "first.B_scale"}));
    // The inputs' own time steps, as round-trip texts; a string keeps all its digits.
    EXPECT_EQ(grid.Run(1).texts, (std::vector<std::string>{"1", "pair", "E", "0.25", "false", "false", "10", "3", "0.5"}));
    // B_scale is the last column, so it changes from run 1 to run 2; cool follows at run 3, when
    // B_scale is back at its first value.
    EXPECT_EQ(grid.Run(2).texts.back(), "2.000000000000000000001");
    EXPECT_EQ(grid.Run(3).texts[4], "true");
    EXPECT_EQ(grid.Run(16).texts, (std::vector<std::string>{"16", "mine.tao", "PES", "0.5", "true", "false", "10", "3",
                                                            "2.000000000000000000001"}));
    const SweepRunSettings last = grid.Run(16);
    EXPECT_EQ(last.options.law, Law::PES);
    EXPECT_TRUE(last.options.cool);
    // The 0.5 in the dt column is the input's own step; the settings carry a dt only when the
    // sweep file sets one.
    EXPECT_FALSE(last.dt.has_value());
    ASSERT_EQ(last.changes.size(), 2u);
    EXPECT_EQ(last.changes[0].kind, SweepAxisKind::SetA);
    // The list [1, "3-4"] is spread out into single slots, both ends of the range included.
    EXPECT_EQ(last.changes[1].slots, (std::vector<int>{1, 3, 4}));
    // An 80-bit long double cannot hold the added 1e-21 next to 2, so this value equals 2; only
    // the text checked above shows that the digits were kept.
    EXPECT_EQ(last.changes[1].value, 2.000000000000000000001L);
    const std::string plan = PlanTable(grid);
    // One heading line and 16 runs.
    EXPECT_EQ(std::count(plan.begin(), plan.end(), '\n'), 17);
}

TEST(SweepFile, ANumberIsReadAsWrittenAsTheCommandLineReadsIt)
{
    const SweepFixture fixture;
    const SweepGrid grid = fixture.Read("examples = \"pair\"\nsteps = [0, 2147483647]\ndt = [0.0001, 1e-5, 3]\n");
    // Two steps by three dt values. Steps is the later column and changes fastest, although the
    // file gives it first: runs 1 and 2 have dt 0.0001, runs 3 and 4 have 1e-5, and runs 5 and 6
    // have 3.
    EXPECT_EQ(grid.RunCount(), 6);
    EXPECT_EQ(grid.Run(1).texts[3], "1e-04"); // the shortest text of the number written
    // Compared with a long double literal, because 0.0001 rounded to double first would be a
    // different number.
    EXPECT_EQ(*grid.Run(1).dt, 0.0001L);
    EXPECT_EQ(*grid.Run(3).dt, 1e-5L);
    EXPECT_EQ(grid.Run(5).texts[3], "3");
    EXPECT_EQ(grid.Run(6).steps, 2147483647);
}

TEST(SweepFile, BadFilesAreRefusedWithTheirLineAndReason)
{
    const SweepFixture fixture;
    const std::string sweep = (fixture.dir / "sweep.toml").string();
    // Each error is a fragment of the message that follows the file's path. A leading ":3:" is the
    // line at fault, while a fault of the whole file, such as a missing input, has no line number.
    // Where only the line is given, the wording of the reason is left open.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"examples = [\"pair\"]\nsteps = 1\nstep = 2\n", ":3: unknown key 'step'"},
        {"examples = [\"pair\"]\nsteps = 1\ndt = []\n", ":3: dt: an empty list"},
        {"examples = [\"pair\"]\nsteps = \"many\"\n", ":2: steps takes whole numbers from 0 to 2147483647"},
        {"examples = [\"pair\"]\nsteps = -1\n", ":2: steps takes whole numbers"},
        {"examples = [\"pair\"]\nsteps = 1\ncool = [true, 1]\n", ":3: cool takes true or false, not a whole number"},
        {"examples = [\"pair\"]\nsteps = 1\nlaw = \"X\"\n", ":3: law takes E, PE, SE, SPE or PES"},
        {"examples = [\"pair\"]\nsteps = 1\ndt = \"fast\"\n", ":3: dt: 'fast' is not a valid floating point value"},
        {"examples = [\"pair\"]\nsteps = 1\ndt = nan\n", ":3: dt: 'nan' is not a valid floating point value"},
        {"examples = [\"nothing\"]\nsteps = 1\n", ":1: no example is named 'nothing'"},
        {"steps = 1\nfiles = [\"gone.tao\"]\n", ":2: Cannot open"},
        {"steps = 1\n", ": names no input"},
        {"examples = [\"pair\"]\n", ": needs steps"},
        {"examples = [\"pair\"]\nsteps = 1\nsteps = 2\n", ":3: "},
        {"examples = [\"pair\"\nsteps = 1\n", ":2: "},
        {"examples = [\"pair\"]\nsteps = 1\n[[slots]]\nslots = \"all\"\n", ":3: [[slots]] sets none of"},
        {"examples = [\"pair\"]\nsteps = 1\n[[slots]]\nslots = [49]\nA = 1\n", ":4: slots takes whole numbers from 1 to 48"},
        {"examples = [\"pair\"]\nsteps = 1\n[[slots]]\nslots = [\"5-2\"]\nA = 1\n", ":4: slots takes \"all\" or a list"},
        {"examples = [\"pair\"]\nsteps = 1\n[[slots]]\nslots = 1\nA = 1\nC = 2\n", ":6: unknown key 'C' in [[slots]]"},
        {"examples = [\"pair\"]\nsteps = 1\n[[slots]]\nslots = [1]\nA = 1\n[[slots]]\nslots = [2]\nB = 1\nname = \"slots1\"\n",
         ":6: two [[slots]] tables are named 'slots1'"},
        {"examples = [\"pair\"]\nsteps = 1\n[record]\nresults = \"yes\"\n", ":4: results takes true or false"},
    };
    for (const auto& c : cases) {
        try {
            fixture.Read(c.text);
            // Records the failure and goes on, so one run shows every text that was wrongly
            // accepted.
            ADD_FAILURE() << "accepted:\n" << c.text;
        } catch (const SweepFileError& error) {
            // The full message starts with the sweep file's path, so a user with several files can
            // tell which one is meant.
            EXPECT_TRUE(std::string(error.what()).starts_with(sweep)) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.text << "\ngave: " << error.what();
        }
    }
}

TEST(SweepFile, TablesQuoteTheFieldsThatNeedIt)
{
    // A comma or a quote puts the field in quotes, and inner quotes are doubled: say "x" becomes
    // "say ""x""". The empty last field stays bare, leaving a comma right before the line feed.
    EXPECT_EQ(CsvLine({"a", "b,c", "say \"x\"", ""}), "a,\"b,c\",\"say \"\"x\"\"\",\n");
}

} // namespace

} // namespace taon
