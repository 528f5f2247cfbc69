/*
 * Tests the commands run, list and render from their arguments to the files and texts they leave
 * behind. Call runs a command inside this process; Program and InterruptedProgram start the built
 * program where the environment, a resource limit or a signal matters. SampleFile supplies the
 * common input, AfterRunSteps works out the expected record by calling RunStep directly, and
 * ExpectedListing builds the expected text. A change to the sample therefore also means changing
 * ExpectedListing, the count of taons present and the byte offsets used below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>
#include <limits>
#include <sys/wait.h>

#include "command_line_call.h"
#include "documents/quoted_name.h"
#include "documents/taon_file.h"
#include "dynamics/run_step.h"
#include "dynamics/step_threads.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::ReadBytes;
using fixtures::TaonFileBytes;
using fixtures::TempDir;
using fixtures::WriteBytes;

// Four taons that pull each other about, an absent slot with values and a non-zero padding.
std::string SampleFile()
{
    // Slots 1 to 4 and 48 are present; slot 7 has values but is marked absent, so it must stay out
    // of steps and listings and yet survive a save. Slot 48 is the last one, and its values reach
    // the limits of the listing's number format, such as 1E15 and a third.
    return TaonFileBytes({.annDistance = 0.01L, .dt = 0.001L, .annOn = 1, .padding = {0x12, 0x34, 0x56}},
                         {{.slot = 1, .a = 5, .b = 1.5L, .x = 0.212L, .y = 0.212L, .z = -0.212L},
                          {.slot = 2, .a = 5, .b = 1.5L, .x = 0.212L, .y = 0.212L, .z = 0.212L, .v = 1e-5L},
                          {.slot = 3, .a = 5, .b = 1.5L, .x = -0.212L, .y = 0.212L, .z = 0.212L, .u = -2.5e15L},
                          {.slot = 4, .a = 5, .b = 1.5L, .x = -0.212L, .y = 0.212L, .z = -0.212L, .w = 0.0001L},
                          {.slot = 7, .a = 3, .b = 2, .x = 9, .present = 0},
                          {.slot = 48, .a = -1.25L, .b = 123456789012345.0L, .x = 1e15L, .y = -1e-5L, .z = 1.0L / 3,
                           .v = 0.5L, .u = -0.75L, .w = 2}});
}

TEST(CommandLine, HelpPrintsTheUsage)
{
    const Outcome help = Call({"--help"});
    EXPECT_EQ(help.exitCode, ExitOk);
    EXPECT_NE(help.out.find("taltomerix3 run INPUT.tao --steps N --output OUTPUT.tao"), std::string::npos);
    EXPECT_NE(help.out.find("taltomerix3 list FILE.tao [--velocities] [--decimal-separator C]"), std::string::npos);
    EXPECT_NE(help.out.find("[--record SERIES.csv [--every K]]"), std::string::npos);
    EXPECT_NE(help.out.find("taltomerix3 render INPUT.tao --output PICTURE.png [--size WxH] [--steps N]"),
              std::string::npos);
    EXPECT_EQ(help.err, "");

    TempDir dir;
    // The same request to the built program shows that main passes arguments, output and exit code
    // through unchanged.
    const Outcome program = Program(dir, "--help");
    EXPECT_EQ(program.exitCode, 0);
    EXPECT_EQ(program.out, help.out);
}

TEST(CommandLine, ReadmeShowsTheUsageAsHelpPrintsIt)
{
    const std::string readme = ReadBytes(TALTOMERIX_README);
    const std::string usage = Call({"--help"}).out;
    // The readme has to quote the usage word for word as a complete fenced block, so a change to
    // the help text needs the same change there.
    EXPECT_NE(readme.find("```\n" + usage + "```\n"), std::string::npos) << usage;
}

TEST(CommandLine, RenderNeedsNoDisplay)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", SampleFile());
    const Outcome render = Program(dir, "render " + Quoted(dir / "in.tao") + " --output " + Quoted(dir / "out.png"),
                                   "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR ");
    EXPECT_EQ(render.exitCode, 0) << render.err;
    EXPECT_EQ(render.err, ""); // nor Qt's notes about the missing variables
    // These four bytes open a PNG file. The hex escape ends before the P, which is not a hex
    // digit.
    EXPECT_EQ(ReadBytes(dir / "out.png").substr(0, 4), "\x89PNG");
}

TEST(CommandLine, WrongArgumentsPrintTheUsageAndExit2)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", SampleFile());
    const std::string in = (dir / "in.tao").string(), out = (dir / "out.tao").string();
    // Besides malformed values, the table holds options that are wrong only in their combination:
    // --every without --record for run, or on its own for render. It also holds outputs that would
    // overwrite the input or each other. --follow takes a slot, and 49 is one past the last.
    const std::vector<std::vector<std::string>> wrong = {
        {"run", in, "--output", out},
        {"run", in, "--steps", "5"},
        {"run", "--steps", "5", "--output", out},
        {"run", in, "--steps", "-1", "--output", out},
        {"run", in, "--steps", "1.5", "--output", out},
        {"run", in, "--steps", "99999999999", "--output", out},
        {"run", in, "--steps", "5", "--output", out, "--law", "X"},
        {"run", in, "--steps", "5", "--output", out, "--dt", "0,1"},
        {"run", in, "--steps", "5", "--output", out, "--fast"},
        {"run", in, in, "--steps", "5", "--output", out},
        {"run", in, "--output", out, "--steps"},
        {"list"},
        {"list", in, "--decimal-separator", ",,"},
        {"list", in, "--positions"},
        {"run", in, "--steps", "5", "--output", out, "--every", "3"},
        {"run", in, "--steps", "5", "--output", out, "--record", out + ".csv", "--every", "0"},
        {"render", in},
        {"render", in, "--output", out, "--size", "640"},
        {"render", in, "--output", out, "--size", "0x480"},
        {"render", in, "--output", out, "--size", "640x99999"},
        {"render", in, "--output", out, "--every", "2"},
        {"render", in, "--output", out, "--frames", "0"},
        {"render", in, "--output", out, "--trail", "0"},
        {"render", in, "--output", out, "--steps", "-2"},
        {"render", in, "--output", out, "--fast"},
        {"render", in, "--output", out, "--follow", "49"},
        {"render", in, "--output", out, "--follow", "centre"},
        {"run", in, "--steps", "5", "--output", out, "--record", out},
        {"run", in, "--steps", "5", "--output", out, "--record", (dir / "." / "in.tao").string()},
        {"render", in, "--output", in},
        {"walk", in},
        {"--help", "run"},
    };
    for (const auto& args : wrong) {
        const Outcome outcome = Call(args);
        // The arguments are joined so that a failed expectation says which command it was.
        std::string joined;
        for (const auto& arg : args)
            joined += arg + " ";
        EXPECT_EQ(outcome.exitCode, ExitUsage) << joined;
        EXPECT_NE(outcome.err.find("Usage:"), std::string::npos) << joined;
        EXPECT_EQ(outcome.out, "") << joined;
    }
    // None of the commands may have got as far as creating its output.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tao"));
}

TEST(CommandLine, ArgumentsThatNameTheSameFileAreNamed)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", SampleFile());
    const std::string in = (dir / "in.tao").string(), out = (dir / "out.tao").string();
    // This path climbs out of the folder and comes back in, so it names out.tao by a different
    // text; comparing the strings as they are would miss that.
    const std::string otherSpelling = (dir / ".." / dir.path().filename() / "out.tao").string();
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        // Neither exists yet: the names are compared.
        {{"run", in, "--steps", "1", "--output", out, "--record", otherSpelling}, "--record and --output name the same file"},
        {{"run", in, "--steps", "1", "--output", out, "--record", (dir / "sub" / ".." / "in.tao").string()}, "--record and INPUT.tao name the same file"},
        {{"render", in, "--output", (dir / "." / "in.tao").string()}, "--output and INPUT.tao name the same file"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Call(c.args);
        EXPECT_EQ(outcome.exitCode, ExitUsage) << c.reason;
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
    }
    // A link to the output is the output.
    WriteBytes(out, "old");
    // Here the two names differ even when tidied up, so the link has to be followed to find that
    // both are one file.
    std::filesystem::create_symlink(out, dir / "link.csv");
    const Outcome linked = Call({"run", in, "--steps", "1", "--output", out, "--record", (dir / "link.csv").string()});
    EXPECT_EQ(linked.exitCode, ExitUsage);
    EXPECT_NE(linked.err.find("--record and --output name the same file"), std::string::npos) << linked.err;
    // Both files must be untouched: the clash has to be noticed before either is opened for
    // writing.
    EXPECT_EQ(ReadBytes(out), "old");
    EXPECT_EQ(ReadBytes(in), SampleFile());
}

// A pipeline whose reader starts late: the pipe fills long before, and the writer waits for it.
TEST(CommandLine, SeriesAndOutputIntoAPipeReadLateAreWhole)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", SampleFile());
    const std::string in = Quoted(dir / "in.tao");
    // The same run into ordinary files gives the reference for what must come through the pipe.
    ASSERT_EQ(Call({"run", (dir / "in.tao").string(), "--steps", "200", "--output", (dir / "out.tao").string(),
                    "--record", (dir / "series.csv").string()})
                  .exitCode,
              ExitOk);
    const std::string series = ReadBytes(dir / "series.csv");
    // 2 << 16 is 131072 bytes, twice the 65536 of a usual pipe. A shorter series would fit in
    // whole, and the writer would never have to wait.
    ASSERT_GT(series.size(), 2u << 16); // twice what the pipe holds
    // Redirections take effect from left to right: standard error first joins the pipe, then
    // standard output alone moves to piped.tao. So the series travels through the pipe and the
    // record goes to the file. The reader sleeps for a second before it takes anything, and -q
    // keeps progress out of the series.
    const std::string command =
        "('" TALTOMERIX3_BINARY "' run " + in + " --steps 200 --output /dev/stdout --record /dev/stderr -q 2>&1 >" +
        Quoted(dir / "piped.tao") + "; echo $? >" + Quoted(dir / "status") + ") | (sleep 1; cat >" +
        Quoted(dir / "piped.csv") + ")";
    ASSERT_EQ(std::system(("sh -c \"" + command + "\"").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir / "status"), "0\n");
    EXPECT_TRUE(ReadBytes(dir / "piped.csv") == series);
    // Equality also means that no summary line was mixed into the record on standard output.
    EXPECT_TRUE(ReadBytes(dir / "piped.tao") == ReadBytes(dir / "out.tao"));
}

TEST(CommandLine, AnInterruptedCommandLeavesNoTemporaryFileAndOldFilesWhole)
{
    TempDir dir;
    // Standard error goes to a folder of its own: a file in dir would look like the run's temporary file.
    TempDir errDir;
    WriteBytes(dir / "in.tao", SampleFile());
    const std::string in = (dir / "in.tao").string(), out = (dir / "out.tao").string(),
                      series = (dir / "series.csv").string(), picture = (dir / "frame.png").string();
    // The names are in the order in which Entries is expected to give them, and their number is
    // what runAtWork compares with.
    const std::vector<std::string> before = {"in.tao", "out.tao", "series.csv"};
    // The series' temporary file is made just before the first step.
    const auto runAtWork = [&](pid_t) { return dir.Entries().size() > before.size(); };
    // The first frame is in place while eight are still to come, so the signal arrives between the
    // first and the last.
    const auto renderAtWork = [&](pid_t) { return std::filesystem::exists(dir / "frame-000001.png"); };
    // The step counts are far too large to finish before the signal. The expected status is 128
    // plus the signal's number, as a shell reports it: 130 for SIGINT, which is 2, and 143 for
    // SIGTERM, which is 15. A run leaves its old files alone, while render keeps the frames it has
    // completed.
    const struct {
        std::vector<std::string> args;
        std::function<bool(pid_t)> atWork;
        int signal, status;
        std::string message;
        std::vector<std::string> left;
    } cases[] = {
        {{"run", in, "--steps", "2000000000", "--output", out, "--record", series, "--every", "100000000"},
         runAtWork, SIGINT, 130, "; " + QuotedName(out) + " and the series " + QuotedName(series) + " were not written.\n", before},
        {{"run", in, "--steps", "2000000000", "--output", out, "--record", series, "--every", "100000000"},
         runAtWork, SIGTERM, 143, "; " + QuotedName(out) + " and the series " + QuotedName(series) + " were not written.\n", before},
        {{"render", in, "--output", picture, "--size", "40x30", "--frames", "9", "--every", "2000000000"},
         renderAtWork, SIGTERM, 143, " steps.\n1 of 9 frames were written.\n",
         {"frame-000001.png", "in.tao", "out.tao", "series.csv"}},
    };
    for (const auto& c : cases) {
        // The old contents are written before the program starts, because runAtWork counts the
        // files of the folder and must see just one more than these three.
        WriteBytes(out, "old output");
        WriteBytes(series, "old series");
        const int status = InterruptedProgram(c.args, c.atWork, c.signal, errDir / "err");
        const std::string err = ReadBytes(errDir / "err");
        EXPECT_EQ(status, c.status) << err;
        EXPECT_EQ(err.rfind("Interrupted after ", 0), 0u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(ReadBytes(out), "old output");
        EXPECT_EQ(ReadBytes(series), "old series");
        // An exact list also catches a temporary file left behind, whatever its name.
        EXPECT_EQ(dir.Entries(), c.left);
        // Removed so that a further case would not find it and signal too early; where no frame
        // was made, remove simply returns false.
        std::filesystem::remove(dir / "frame-000001.png");
    }
}

TEST(Run, ZeroStepsWritesBackTheInputBytesExactly)
{
    TempDir dir;
    std::string bytes = SampleFile();
    // The Present bytes start at 3864 = 24 + 8 * 480: a 24-byte header, then eight fields of 48
    // ten-byte values.
    bytes[3864 + 9] = 2; // a Present byte other than 1
    // A signalling NaN and an unnormal in an absent slot.
    const std::uint8_t odd[2][10] = {{1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}, {0, 0, 0, 0, 0, 0, 0, 0x40, 0x05, 0x00}};
    // 984 is 24 + 2 * 480 and 2424 is 24 + 5 * 480, the starts of the third and sixth fields; 10 *
    // 20 goes on to element 20 of each. Converting such values to another floating-point type and
    // back would not keep their bits.
    std::copy(odd[0], odd[0] + 10, bytes.begin() + 984 + 10 * 20);
    std::copy(odd[1], odd[1] + 10, bytes.begin() + 2424 + 10 * 20);
    // The text behind the record must be ignored: the output is compared with the bytes without
    // it.
    WriteBytes(dir / "in.tao", bytes + "and more");
    const Outcome outcome =
        Call({"run", (dir / "in.tao").string(), "--steps", "0", "--output", (dir / "out.tao").string()});
    EXPECT_EQ(outcome.exitCode, ExitOk) << outcome.err;
    EXPECT_TRUE(ReadBytes(dir / "out.tao") == bytes);
}

// The state after n window run steps from the file, stored the way a save stores it.
std::string AfterRunSteps(const std::string& fileBytes, int steps, const StepOptions& options)
{
    TaonFileRecord record{};
    // The string must hold at least TaonRecordSize bytes; anything after them is left out.
    std::copy(fileBytes.begin(), fileBytes.begin() + TaonRecordSize, record.begin());
    TaonState state = fixtures::StartedState();
    PicturePoints points;
    LoadSnapshot(record, state, points);
    // One probe serves the whole loop, so whatever a step leaves in it reaches the next step.
    ProbeValues probe;
    for (int step = 0; step < steps; ++step)
        RunStep(state, points, probe, options, ListedValues::Positions);
    // The record that was loaded is reused, so any byte the store does not set keeps the file's
    // value.
    StoreSnapshot(state, record);
    return {record.begin(), record.end()};
}

TEST(Run, StepsExactlyAsTheWindowsRunStep)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", SampleFile());
    const std::string in = (dir / "in.tao").string(), out = (dir / "out.tao").string();
    // The options after the law are cool and blockade, in that order. The first two rows show that
    // E is the law when none is given. The rows with --threads expect the same record as a direct
    // run, so the number of threads must not change a single bit of the result.
    const struct {
        std::vector<std::string> options;
        StepOptions step;
    } cases[] = {
        {{}, {Law::E}},
        {{"--law", "E"}, {Law::E}},
        {{"--law", "PES", "--cool"}, {Law::PES, true}},
        {{"--blockade", "--law", "SPE"}, {Law::SPE, false, true}},
        {{"--law", "PE", "--cool", "--blockade"}, {Law::PE, true, true}},
        {{"--law", "SE"}, {Law::SE}},
        {{"--threads", "1"}, {Law::E}},
        {{"--law", "PES", "--threads", "3"}, {Law::PES}},
        {{"--threads", "16", "--blockade"}, {Law::E, false, true}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"run", in, "--steps", "25", "--output", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome outcome = Call(args);
        ASSERT_EQ(outcome.exitCode, ExitOk) << outcome.err;
        // The files must be equal byte for byte, not within a tolerance, so even a different order
        // of additions in the step could show here.
        EXPECT_TRUE(ReadBytes(out) == AfterRunSteps(SampleFile(), 25, c.step)) << static_cast<int>(c.step.law);
        // One summary line.
        EXPECT_EQ(outcome.out.find('\n'), outcome.out.size() - 1) << outcome.out;
        EXPECT_EQ(outcome.out.rfind("25 steps", 0), 0u) << outcome.out;
        // Slots 1 to 4 and 48 make five; slot 7 is not counted, and none of the cases may lose a
        // taon in its 25 steps.
        EXPECT_NE(outcome.out.find("5 taons present"), std::string::npos) << outcome.out;
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(Run, ThreadsOptionSetsTheStepsThreadsAndItsAbsenceEveryUsableCore)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", SampleFile());
    const std::vector<std::string> run{"run", (dir / "in.tao").string(), "--steps", "1", "--output",
                                       (dir / "out.tao").string()};
    std::vector<std::string> withThreads = run;
    withThreads.insert(withThreads.end(), {"--threads", "5"});
    ASSERT_EQ(Call(withThreads).exitCode, ExitOk);
    // The number of threads is state of the process and outlives the call, which is why it can be
    // read here.
    EXPECT_EQ(StepThreads(), 5);
    // This call must come second: the 5 is still set, so the expectation below holds only if a run
    // without the option sets the number anew.
    ASSERT_EQ(Call(run).exitCode, ExitOk);
    EXPECT_EQ(StepThreads(), UsableCores());
}

TEST(Run, DtReplacesTheFilesTimeStep)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", SampleFile());
    const Outcome outcome = Call({"run", (dir / "in.tao").string(), "--steps", "3", "--output",
                                  (dir / "out.tao").string(), "--dt", "2.5E-3"});
    ASSERT_EQ(outcome.exitCode, ExitOk) << outcome.err;
    std::string expectedInput = SampleFile();
    const auto dt = fixtures::ExtendedBytes(2.5e-3L);
    // The time step follows the ten-byte annihilation distance, so it starts at byte 10. Patching
    // it into the input makes the expected run use 0.0025 instead of 0.001, and the new value must
    // be saved in the output too.
    std::copy(dt.begin(), dt.end(), expectedInput.begin() + 10);
    EXPECT_TRUE(ReadBytes(dir / "out.tao") == AfterRunSteps(expectedInput, 3, {}));
}

TEST(Run, AFaultStopsAtItsStepAndWritesNothing)
{
    TempDir dir;
    // Slots 2 and 5 meet head-on at x = 0 after step 4 of dt 0.25; the massless pair exerts no force.
    WriteBytes(dir / "in.tao", TaonFileBytes({.dt = 0.25L}, {{.slot = 2, .a = 0, .x = -1, .v = 1},
                                                            {.slot = 5, .a = 0, .x = 1, .v = -1}}));
    const std::string keep = TaonFileBytes({}, {{.slot = 9}});
    WriteBytes(dir / "out.tao", keep);
    const Outcome outcome =
        Call({"run", (dir / "in.tao").string(), "--steps", "10", "--output", (dir / "out.tao").string()});
    EXPECT_EQ(outcome.exitCode, ExitFloatFault);
    // After four steps -1 + 4 * 0.25 and 1 - 4 * 0.25 are both 0, so step 5 is the first to find
    // no distance between the two. The message counts steps from 1.
    EXPECT_EQ(outcome.err, "step 5: Floating point division by zero\n");
    EXPECT_EQ(outcome.out, "");
    // Four good steps came before the fault, yet none of them may reach the file: the output is
    // replaced only after a complete run.
    EXPECT_TRUE(ReadBytes(dir / "out.tao") == keep);

    // Four steps end just before the meeting.
    EXPECT_EQ(Call({"run", (dir / "in.tao").string(), "--steps", "4", "--output", (dir / "out.tao").string()}).exitCode,
              ExitOk);
}

TEST(Run, BadInputOrOutputIsAnErrorWithExit1AndKeepsTheOutput)
{
    TempDir dir;
    // One byte less than a record is already too short.
    WriteBytes(dir / "short.tao", SampleFile().substr(0, TaonRecordSize - 1));
    WriteBytes(dir / "in.tao", SampleFile());
    const std::string keep = TaonFileBytes({}, {{.slot = 9}});
    WriteBytes(dir / "out.tao", keep);
    const struct {
        std::string input, output, mentions;
    } cases[] = {
        {(dir / "missing.tao").string(), (dir / "out.tao").string(), "missing.tao"},
        {(dir / "short.tao").string(), (dir / "out.tao").string(), "Read beyond end of file"},
        {dir.path().string(), (dir / "out.tao").string(), "Is a directory"},
        {(dir / "in.tao").string(), (dir / "no" / "such" / "folder.tao").string(), "folder.tao"},
        {(dir / "in.tao").string(), dir.path().string(), ""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Call({"run", c.input, "--steps", "2", "--output", c.output});
        EXPECT_EQ(outcome.exitCode, ExitFileError) << c.input << " " << c.output;
        EXPECT_NE(outcome.err.find(c.mentions), std::string::npos) << outcome.err;
        // The arguments were in order, so a file error gives its reason without the usage, unlike
        // a wrong argument.
        EXPECT_EQ(outcome.err.find("Usage"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(ReadBytes(dir / "out.tao") == keep);
    }
    // Neither a temporary file nor the missing folders of the fourth case may appear.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in.tao", "out.tao", "short.tao"}));
}

TEST(Run, AWriteThatFailsHalfwayKeepsTheOldOutputWhole)
{
    TempDir dir;
    WriteBytes(dir / "in.tao", SampleFile());
    const std::string keep = TaonFileBytes({}, {{.slot = 9}});
    WriteBytes(dir / "out.tao", keep);
    // A file-size limit of two 512-byte blocks: the new record cannot be written.
    const Outcome outcome = Program(dir, "run " + Quoted(dir / "in.tao") + " --steps 1 --output " +
                                             Quoted(dir / "out.tao"), "ulimit -f 2; ");
    // Going over the limit raises SIGXFSZ, which by default ends a process. An exit code of 1
    // shows that the program lived on to report the failed write as an ordinary error.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find("out.tao"), std::string::npos) << outcome.err;
    EXPECT_TRUE(ReadBytes(dir / "out.tao") == keep);
    // The partly written temporary file must be gone as well.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in.tao", "out.tao"}));
}

TEST(Run, TheProgramReportsAFaultOnStandardError)
{
    TempDir dir;
    // Both taons start at the same point, so the first step already divides by a distance of zero.
    WriteBytes(dir / "in.tao", TaonFileBytes({}, {{.slot = 3, .x = 0.5L}, {.slot = 4, .x = 0.5L}}));
    const Outcome outcome = Program(dir, "run " + Quoted(dir / "in.tao") + " --steps 3 --law PES --output " +
                                             Quoted(dir / "out.tao"));
    // The number is written out because it is what a calling script sees.
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.err, "step 1: Floating point division by zero\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.tao"));
}

// The whole listing of SampleFile: header, 48 rows, tabs between the cells.
std::string ExpectedListing(bool velocities, char separator)
{
    // The text is taken by value, so the literals stay as they are and just the returned copy gets
    // the separator.
    const auto sep = [&](std::string text) {
        for (char& c : text)
            if (c == '.')
                c = separator;
        return text;
    };
    std::string listing = velocities ? "=A= true\tA\tB\tu(x)\tu(y)\tu(z)\n" : "=A= true\tA\tB\tX\tY\tZ\n";
    for (int slot = 1; slot <= 48; ++slot) {
        std::string row = std::to_string(slot);
        // The first four taons share A, B and Y and differ in the signs of X and Z, so two
        // conditions replace four rows. The velocities have no such pattern and are looked up by
        // slot - 1.
        if (slot <= 4) {
            const char* x = slot <= 2 ? "0.212" : "-0.212";
            const char* z = slot == 1 || slot == 4 ? "-0.212" : "0.212";
            const char* velocity[4] = {"0\t0\t0", "1E-5\t0\t0", "0\t-2.5E15\t0", "0\t0\t0.0001"};
            row += sep("\t5\t1.5\t") + (velocities ? sep(velocity[slot - 1]) : sep(std::string(x) + "\t0.212\t" + z));
        } else if (slot == 48) {
            // The format shows 15 significant digits: 123456789012345 just fits and stays plain,
            // 1E15 would need a sixteenth and gets an exponent, and a third ends after fifteen
            // threes. Among small numbers 0.0001 stays plain, while 0.00001 becomes 1E-5.
            row += sep("\t-1.25\t123456789012345\t") +
                   (velocities ? sep("0.5\t-0.75\t2") : sep("1E15\t-1E-5\t0.333333333333333"));
        } else {
            // An absent slot keeps its row with the number and five empty cells, and so does slot
            // 7 in spite of its stored values.
            row += "\t\t\t\t\t";
        }
        listing += row + "\n";
    }
    return listing;
}

TEST(List, PrintsTheListingWithEitherSeparator)
{
    TempDir dir;
    WriteBytes(dir / "sample.tao", SampleFile());
    const std::string file = (dir / "sample.tao").string();
    // Without the option the locale's separator is used; with it the option wins, whichever way
    // the two differ.
    const struct {
        std::vector<std::string> options;
        char locale;
        bool velocities;
        char separator;
    } cases[] = {
        {{}, '.', false, '.'},
        {{}, ',', false, ','},
        {{"--velocities"}, '.', true, '.'},
        {{"--decimal-separator", ","}, '.', false, ','},
        {{"--decimal-separator", "."}, ',', false, '.'},
        {{"--velocities", "--decimal-separator", ","}, '.', true, ','},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"list", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Outcome outcome = Call(args, c.locale);
        EXPECT_EQ(outcome.exitCode, ExitOk);
        EXPECT_EQ(outcome.out, ExpectedListing(c.velocities, c.separator));
        EXPECT_EQ(outcome.err, "");
    }
    // Nothing is written by a listing.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"sample.tao"});
}

TEST(List, ShowsAnnihilationOffAndFailsOnAShortFile)
{
    TempDir dir;
    WriteBytes(dir / "off.tao", TaonFileBytes({.annOn = 0}, {}));
    const Outcome off = Call({"list", (dir / "off.tao").string()});
    EXPECT_EQ(off.out.substr(0, off.out.find('\n')), "=A= false\tA\tB\tX\tY\tZ");
    // The header and 48 slots make 49 lines even for an empty ensemble.
    EXPECT_EQ(std::count(off.out.begin(), off.out.end(), '\n'), 49);

    // A file without a single byte fails like one that is cut short, and no part of a listing may
    // come out before the error.
    WriteBytes(dir / "empty.tao", "");
    const Outcome empty = Call({"list", (dir / "empty.tao").string()});
    EXPECT_EQ(empty.exitCode, ExitFileError);
    EXPECT_NE(empty.err.find("Read beyond end of file"), std::string::npos);
    EXPECT_EQ(empty.out, "");
}

} // namespace

} // namespace taon
