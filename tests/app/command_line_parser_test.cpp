/*
 * Checks how arguments are read: help texts, error messages, the order and repetition of options,
 * the choice between a command and the window, and the progress line of a run. The commands run
 * through Call in this process, which gives back the exit code and both outputs. The progress line
 * is also driven directly on a string stream. One test starts the built program through the shell,
 * since it has to see a window that stays open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

#include "command_line_call.h"
#include "app/run_progress.h"
#include "taon_fixtures.h"

namespace taon {
namespace {

using fixtures::ReadBytes;
using fixtures::TaonFileBytes;
using fixtures::TempDir;
using fixtures::WriteBytes;

TEST(CommandLineHelp, EachSubcommandHasItsOwnHelp)
{
    // The mentions may occur anywhere in the help text and in any order, so the wording around
    // them can change without touching this table.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> mentions;
    } cases[] = {
        {{"run", "--help"}, {"Usage: taltomerix3 run", "--steps N", "--output OUTPUT.tao", "--law E|PE|SE|SPE|PES",
                             "--dt X", "--cool", "--blockade", "--threads N", "--quiet"}},
        {{"run", "-h"}, {"Usage: taltomerix3 run"}},
        // Help wins over what is missing.
        {{"run", "in.tao", "--help"}, {"Usage: taltomerix3 run"}},
        {{"list", "--help"}, {"Usage: taltomerix3 list", "--velocities", "--decimal-separator C"}},
        {{"-h"}, {"taltomerix3 [FILE.tao]", "taltomerix3 run INPUT.tao", "taltomerix3 list FILE.tao"}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Call(c.args);
        EXPECT_EQ(outcome.exitCode, ExitOk) << c.args[0];
        EXPECT_EQ(outcome.err, "");
        for (const auto& text : c.mentions)
            EXPECT_NE(outcome.out.find(text), std::string::npos) << text << " in\n" << outcome.out;
    }
    // A subcommand's help is its own, not the program's usage.
    EXPECT_EQ(Call({"list", "--help"}).out.find("--steps"), std::string::npos);
}

TEST(CommandLineErrors, SayWhatIsWrong)
{
    TempDir dir;
    const std::string in = (dir / "in.tao").string(), out = (dir / "out.tao").string();
    // The input is a valid file, so the errors below come from the arguments and not from reading
    // it.
    WriteBytes(in, TaonFileBytes({}, {{.slot = 1}}));
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"walk", in}, "unknown command 'walk'"},
        {{"--frob"}, "unknown option '--frob'"},
        {{"--help", "run"}, "--help takes no arguments"},
        {{"run", in, "--steps", "-1", "--output", out}, "--steps takes a whole number from 0 to 2147483647, not '-1'"},
        {{"run", in, "--steps", "2147483648", "--output", out}, "not '2147483648'"},
        {{"run", in, "--steps", "5", "--output", out, "--law", "pe"}, "--law takes E, PE, SE, SPE or PES, not 'pe'"},
        {{"run", in, "--steps", "5", "--output", out, "--dt", "1e"}, "--dt: '1e' is not a valid floating point value"},
        {{"run", in, "--steps", "5"}, "run needs INPUT.tao, --steps N and --output OUTPUT.tao"},
        {{"run", "--steps", "5", "--output", out}, "run needs INPUT.tao"},
        {{"list", in, "--velocities", "--frob"}, "unexpected argument '--frob'"},
        {{"run", in, "--steps", "5", "--output", out, "--dt", ""}, "--dt: '' is not a valid floating point value"},
        {{"list", in, "--decimal-separator", ""}, "--decimal-separator takes one character"},
        {{"run", in, "--steps", "5", "--output", out, "--threads", "0"}, "--threads takes a whole number from 1 to 64, not '0'"},
        {{"render", in, "--output", out, "--threads", "65"}, "--threads takes a whole number from 1 to 64, not '65'"},
        {{"run", in, "--steps", "5", "--output", out, "--threads", "all"}, "not 'all'"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Call(c.args);
        EXPECT_EQ(outcome.exitCode, ExitUsage) << c.reason;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(outcome.err.rfind("taltomerix3: ", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("\n\nUsage:\n"), std::string::npos) << outcome.err;
    }
    // Several of the rejected commands name out.tao, and none may create it: a wrong argument has
    // to be found before any output is opened.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"in.tao"});
}

TEST(CommandLineForms, OptionsInAnyOrderWithEqualsSignsAndRepeats)
{
    TempDir dir;
    const std::string in = (dir / "in.tao").string();
    WriteBytes(in, TaonFileBytes({}, {{.slot = 1, .x = 1}, {.slot = 2, .x = -1}}));
    // The rows spell one and the same run, seven cooled steps under PE, each into its own file. A
    // new row must keep those settings, or the comparison of the files fails.
    const std::vector<std::vector<std::string>> same = {
        {"run", in, "--steps", "7", "--output", (dir / "a.tao").string(), "--law", "PE", "--cool"},
        {"run", "--cool", "--law=PE", "--output=" + (dir / "b.tao").string(), "--steps=7", in},
        // The last of a repeated option counts.
        {"run", in, "--steps", "2", "--law", "SE", "--steps", "7", "--law", "PE", "--cool", "--output",
         (dir / "c.tao").string(), "--quiet"},
    };
    for (const auto& args : same) {
        const Outcome outcome = Call(args);
        ASSERT_EQ(outcome.exitCode, ExitOk) << outcome.err;
        // The third row gives 2 and then 7 steps, so a summary that starts with 7 shows that the
        // later value won.
        EXPECT_EQ(outcome.out.rfind("7 steps", 0), 0u) << outcome.out;
    }
    // The comparison is made inside EXPECT_TRUE, so a failure does not print two binary records.
    EXPECT_TRUE(ReadBytes(dir / "a.tao") == ReadBytes(dir / "b.tao"));
    EXPECT_TRUE(ReadBytes(dir / "a.tao") == ReadBytes(dir / "c.tao"));
}

TEST(CommandLineForms, OnlyALoneFileNameOpensTheWindow)
{
    // None of these files is created here, so the form of the argument decides. A slash or a .tao
    // ending in either case is enough for the window; a leading dash rules it out even before
    // .tao, and so does a second argument.
    const struct {
        std::vector<std::string> args;
        bool window;
    } cases[] = {
        {{"ring.tao"}, true},
        {{"/tmp/some folder/ring"}, true},
        {{"run"}, false},
        {{"list"}, false},
        {{"--help"}, false},
        {{"-x.tao"}, false},
        {{""}, false},
        {{"ring.tao", "other.tao"}, false},
        {{"list", "ring.tao"}, false},
        // A word that is neither a command nor a file nor named as one is a mistyped command.
        {{"frobnicate"}, false},
        {{"RING.TAO"}, true},
        {{"./frobnicate"}, true},
    };
    for (const auto& c : cases) {
        const auto file = FileForTheWindow(c.args);
        EXPECT_EQ(file.has_value(), c.window) << c.args[0];
        // EXPECT_EQ does not end the test, so the name is read only if there is one.
        if (file) {
            EXPECT_EQ(*file, c.args[0]);
        }
    }
}

TEST(RunProgressLine, SaysStepsRateAndTimeLeft)
{
    // The rate is done / seconds and the time left is the remaining steps divided by it: 1000
    // steps in 2 s are 500 steps/s, and the other 4000 need 8 s. With 100000 steps left at 100
    // steps/s, 1000 s become 16 min 40 s. From an hour up the seconds are dropped: 2147483646 s
    // are 596523 h 14 min and 6 s. At zero seconds there is no rate, so only the count appears.
    const struct {
        std::int64_t done, total;
        double seconds;
        std::string line;
    } cases[] = {
        {0, 5000, 0, "0 of 5000 steps"},
        {1000, 5000, 2, "1000 of 5000 steps, 500 steps/s, 8 s left"},
        {5000, 5000, 2, "5000 of 5000 steps, 2500 steps/s, 0 s left"},
        {100, 100100, 1, "100 of 100100 steps, 100 steps/s, 16 min 40 s left"},
        {1, 2147483647, 1, "1 of 2147483647 steps, 1 steps/s, 596523 h 14 min left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine(c.done, c.total, c.seconds), c.line);
}

TEST(RunProgressLine, IsRewrittenInPlaceAndErasedAtTheEnd)
{
    std::ostringstream terminal;
    // With both durations at zero the line is written from the first step on, so the test does not
    // have to wait.
    RunProgress progress(terminal, true, 3, std::chrono::seconds(0), std::chrono::seconds(0));
    for (int step = 1; step <= 3; ++step)
        progress.StepDone(step);
    progress.Finish();
    const std::string text = terminal.str();
    // Carriage return and the escape sequence ESC [ K go back to the first column and clear the
    // line, so a shorter text leaves nothing of a longer one behind.
    EXPECT_EQ(text.rfind("\r\033[K1 of 3 steps", 0), 0u) << text;
    EXPECT_NE(text.find("\r\033[K3 of 3 steps"), std::string::npos) << text;
    // The sequence is four characters long; ending with it means that the terminal line is left
    // blank for whatever is printed next.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\033[K");
    // A newline would leave the old line standing and start another at each update.
    EXPECT_EQ(text.find('\n'), std::string::npos);

    std::ostringstream hidden;
    // The false says that the stream is not to show progress, as when standard error goes to a
    // file.
    RunProgress silent(hidden, false, 3, std::chrono::seconds(0), std::chrono::seconds(0));
    silent.StepDone(1);
    silent.Finish();
    EXPECT_EQ(hidden.str(), "");
}

TEST(RunProgressLine, IsErasedWhenAnErrorEndsTheRun)
{
    std::ostringstream terminal;
    try {
        // The progress must live inside the try block: unwinding destroys it before the handler
        // runs, so its destructor has to erase the line although Finish is never reached.
        RunProgress progress(terminal, true, 3, std::chrono::seconds(0), std::chrono::seconds(0));
        progress.StepDone(1);
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error& error) {
        terminal << error.what();
    }
    const std::string text = terminal.str();
    EXPECT_EQ(text.rfind("\r\033[K1 of 3 steps", 0), 0u) << text;
    // The erasing sequence directly before the message shows that the error starts on a cleared
    // line.
    EXPECT_TRUE(text.ends_with("\r\033[Kdisk full")) << text;
}

TEST(RunProgressLine, AShortRunOnATerminalLeavesStandardErrorEmpty)
{
    TempDir dir;
    const std::string in = (dir / "in.tao").string();
    WriteBytes(in, TaonFileBytes({}, {{.slot = 1, .x = 1}, {.slot = 2, .x = -1}}));
    // The last case has no quiet option: there the line stays away because three steps are over
    // before it would first be shown.
    for (const char* quiet : {"--quiet", "-q", "--cool"}) {
        const Outcome outcome = Call({"run", in, "--steps", "3", "--output", (dir / "out.tao").string(), quiet}, '.', true);
        EXPECT_EQ(outcome.exitCode, ExitOk);
        EXPECT_EQ(outcome.err, "") << quiet;
    }
}

// The program given one taon file opens the window with it, as Open does: the start file names it.
TEST(CommandLineForms, TheProgramOpensALoneFileInTheWindow)
{
    TempDir dir;
    WriteBytes(dir / "ring.tao", TaonFileBytes({}, {{.slot = 1, .x = 1}, {.slot = 2, .x = -1}}));
    std::filesystem::create_directory(dir / "config");
    // The file is named relative to the working directory, hence the cd. The configuration folder
    // is redirected so that the test leaves the user's own settings alone, and timeout ends the
    // window, which nobody closes, after ten seconds with status 124.
    const std::string command = "cd '" + dir.path().string() + "' && XDG_CONFIG_HOME='" + (dir / "config").string() +
                                "' QT_QPA_PLATFORM=offscreen timeout 10 '" TALTOMERIX3_BINARY "' ring.tao";
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only for a process that exited normally, so this check has to stop
    // the test.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 124); // still open when the time ran out
    // The start file must hold the full path, although the program was given the bare name.
    EXPECT_EQ(ReadBytes(dir / "config" / "Taltomerix 3" / "Start.048"), (dir / "ring.tao").string());
}

} // namespace
} // namespace taon
