// The built program under faults a shell can bring about: standard output that cannot be written,
// signals, the longest names, FIFOs, strange names and arguments, no display. Whatever happens,
// the exit status says it, standard error says why, and every file is whole or absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "built_program.h"
#include "documents/quoted_name.h"
#include "fifo_rescuer.h"
#include "taon_fixtures.h"

namespace taon {

namespace fs = std::filesystem;

namespace {

using fixtures::ReadBytes;
using fixtures::WriteBytes;

// Starts the built binary as a real child process and holds its exit status, its standard error
// and the files it leaves against exact expectations. Each test has its own temporary folder with
// one input, in.tao, so a stray temporary file shows up in the folder's listing. Program() takes a
// shell command line, so redirections, limits and environment changes can be put around it.
// IntoAClosedPipe() and InterruptedProgram() take argument lists instead, for faults that need
// hold of the process itself.
class CommandLineFaults : public testing::Test {
protected:
    // in.tao is part of every listing of the folder that the tests expect, and of their entry
    // counts.
    void SetUp() override { WriteBytes(dir / "in.tao", fixtures::EasySquareFileBytes()); }

    std::string In() const { return (dir / "in.tao").string(); }
    // A run that reaches its writes at once.
    std::string ShortRun(const std::string& output) const
    {
        // The output goes into the command as it is, so callers quote it themselves. That lets a
        // case pass shell text such as a printf substitution, or a bare "./".
        return "run " + Quoted(In()) + " --steps 3 --output " + output;
    }
    // The exit status and standard error of the program started with its standard output on the
    // write end of a pipe whose reader has gone.
    Outcome IntoAClosedPipe(const std::vector<std::string>& args) const
    {
        int ends[2];
        // The read end is closed before the fork, so the child cannot inherit it. With a reader
        // still open anywhere, the write would succeed or block instead of raising SIGPIPE.
        EXPECT_EQ(::pipe(ends), 0);
        ::close(ends[0]);
        // O_CLOEXEC closes this descriptor at the exec, while the copy dup2 makes on standard
        // error does not inherit the flag and stays open.
        const int err = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(ends[1], STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            // An ignored signal stays ignored across an exec. Without this reset, a test program
            // started with SIGPIPE ignored would hand that on to the child.
            std::signal(SIGPIPE, SIG_DFL);
            // execv takes pointers to non-const characters but leaves the strings alone, so the
            // casts are sound. The pointers stay valid because args outlives the call.
            std::vector<char*> argv{const_cast<char*>(TALTOMERIX3_BINARY)};
            for (const auto& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            ::execv(TALTOMERIX3_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(ends[1]);
        ::close(err);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The status is put in the shell's form, in which death by signal n reads as 128 + n.
        // Standard output went into the pipe, so there is none to return.
        const Outcome outcome{ShellStatus(status), "", ReadBytes(dir / "stderr")};
        fs::remove(dir / "stderr");
        return outcome;
    }

    fixtures::TempDir dir;
};

TEST_F(CommandLineFaults, StandardOutputThatCannotBeWrittenIsAnErrorAndAClosedPipeIsQuiet)
{
    // Every slot full: a listing of several blocks.
    std::vector<fixtures::Taon> taons;
    // Thirds, sevenths and elevenths mostly have no short decimal form, so the listed numbers are
    // long ones: slot 1 has x = 0.333... and y = -0.142857...
    for (int slot = 1; slot <= 48; ++slot)
        taons.push_back({.slot = slot, .x = slot / 3.0L, .y = -slot / 7.0L, .z = slot / 11.0L});
    WriteBytes(dir / "full.tao", fixtures::TaonFileBytes({}, taons));
    const std::string examples = "examples", help = "--help", runHelp = "run --help";
    const std::string list = "list " + Quoted(dir / "full.tao");
    // Each case breaks standard output in another way: /dev/full fails every write with "No space
    // left on device", the limit stops a regular file as it grows, and >&- starts the program with
    // descriptor 1 closed. The reason is the system's text for that error.
    const struct {
        std::string arguments, shellPrefix, redirection, reason;
    } cases[] = {
        {list, "", ">/dev/full", "No space left on device"},
        {examples, "", ">/dev/full", "No space left on device"},
        {help, "", ">/dev/full", "No space left on device"},
        {runHelp, "", ">/dev/full", "No space left on device"},
        {ShortRun(Quoted(dir / "out.tao")), "", ">/dev/full", "No space left on device"},
        // A file-size limit of one 512-byte block: the listing is longer.
        {list, "ulimit -f 1; ", ">" + Quoted(dir / "listing"), "File too large"},
        {help, "", ">&-", "Bad file descriptor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments + " " + c.redirection);
        const Outcome outcome = Program(dir, c.arguments + " " + c.redirection, c.shellPrefix);
        EXPECT_EQ(outcome.exitCode, 1);
        // The whole of standard error is compared, so a second message or a missing line end fails
        // too.
        EXPECT_EQ(outcome.err, "taltomerix3: Cannot write the standard output: " + c.reason + "\n");
    }
    // The run's output itself was written before its summary line.
    EXPECT_EQ(ReadBytes(dir / "out.tao").size(), 3912u);

    // A reader that goes away, as `head` does, is no error to report: the program must end as
    // SIGPIPE would end it, with 128 + 13 = 141, and without a word.
    for (const auto& args : std::vector<std::vector<std::string>>{{"list", In()}, {"examples"}, {"--help"}}) {
        const Outcome closed = IntoAClosedPipe(args);
        EXPECT_EQ(closed.exitCode, 141) << args[0];
        EXPECT_EQ(closed.err, "") << args[0];
    }
}

TEST_F(CommandLineFaults, EverySignalThatEndsARunLeavesNoTemporaryFileAndExits128PlusItsNumber)
{
    const std::string out = (dir / "out.tao").string(), series = (dir / "series.csv").string(),
                      picture = (dir / "frame.png").string();
    // Two billion steps keep the run busy far longer than the signal needs to arrive, so it cannot
    // finish first.
    const std::vector<std::string> run = {"run", In(), "--steps", "2000000000", "--output", out, "--record", series,
                                          "--every", "100000000"};
    // The first frame is written at once and the second lies two billion steps away. The signal
    // therefore lands between them, which makes "1 of 9 frames" certain.
    const std::vector<std::string> render = {"render", In(), "--output", picture, "--size", "40x30",
                                             "--frames", "9", "--every", "2000000000"};
    // The series' temporary file is made just before the first step.
    const auto runAtWork = [&](pid_t) { return dir.Entries().size() > 1; };
    const auto renderAtWork = [&](pid_t) { return fs::exists(dir / "frame-000001.png"); };
    for (const int signal : {SIGHUP, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
        SCOPED_TRACE(signal);
        // The error file lies beside the folder, not in it. Inside, it would be a second entry and
        // make runAtWork true before the run has made its temporary file.
        const fs::path errFile = dir.path().parent_path() / (dir.path().filename().string() + ".err");
        // SIGHUP is 1, so its run must end with 129; SIGALRM is 14 and gives 142.
        EXPECT_EQ(InterruptedProgram(run, runAtWork, signal, errFile), 128 + signal);
        // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
        EXPECT_EQ(ReadBytes(errFile).rfind("Interrupted after ", 0), 0u) << ReadBytes(errFile);
        EXPECT_NE(ReadBytes(errFile).find(" and the series " + QuotedName(series) + " were not written.\n"),
                  std::string::npos)
            << ReadBytes(errFile);
        // Both the series' temporary file and the unwritten output must be gone.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"in.tao"});

        EXPECT_EQ(InterruptedProgram(render, renderAtWork, signal, errFile), 128 + signal);
        EXPECT_NE(ReadBytes(errFile).find(" steps.\n1 of 9 frames were written.\n"), std::string::npos)
            << ReadBytes(errFile);
        // A frame that was finished before the signal is kept.
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"frame-000001.png", "in.tao"}));
        // A frame left here would make renderAtWork true at once for the next signal, before the
        // new process has drawn anything.
        fs::remove(dir / "frame-000001.png");
        fs::remove(errFile);
    }
}

TEST_F(CommandLineFaults, NamesUpToTheLongestTheFileSystemTakesAreWritten)
{
    // The limit belongs to the file system that holds the folder. pathconf gives -1 where it knows
    // none, which the assertion below refuses as well.
    const long longest = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GE(longest, 255);
    // Lengths at and just under 255 leave little or no room to lengthen a name: at 252 only three
    // more bytes fit. A temporary name made by adding a longer ending to the target's would fail
    // here.
    for (const std::size_t length : {248, 249, 252, 255}) {
        SCOPED_TRACE(length);
        // The extension takes four bytes, so length 255 means 251 times 'n' and ".tao".
        const std::string stem(length - 4, 'n');
        const fs::path out = dir / (stem + ".tao"), series = dir / (stem + ".csv"), picture = dir / (stem + ".png");
        const Outcome run = Program(dir, ShortRun(Quoted(out)) + " --record " + Quoted(series));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const Outcome render = Program(dir, "render " + Quoted(In()) + " --size 8x8 --output " + Quoted(picture));
        EXPECT_EQ(render.exitCode, 0) << render.err;
        EXPECT_EQ(ReadBytes(out).size(), 3912u);
        EXPECT_EQ(ReadBytes(series).rfind("step,slot,", 0), 0u);
        // The hex escape ends before 'P', which is no hex digit, so the literal is four bytes:
        // 0x89 and "PNG".
        EXPECT_EQ(ReadBytes(picture).substr(0, 4), "\x89PNG");
        // The input and the three files just written. They are removed below so that the count
        // holds for the next length.
        EXPECT_EQ(dir.Entries().size(), 4u);
        fs::remove(out);
        fs::remove(series);
        fs::remove(picture);
    }
}

// A FIFO named as output or series is waited for until its reader comes, as a pipe is.
TEST_F(CommandLineFaults, AFifoWhoseReaderComesLateIsWaitedForAndCtrlCEndsTheWait)
{
    const std::string fifo = (dir / "fifo").string(), out = (dir / "out.tao").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The same run into regular files gives the bytes that must later come out of the FIFO.
    const Outcome expected = Program(dir, ShortRun(Quoted(out)) + " --record " + Quoted(dir / "series.csv"));
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    const struct {
        std::string options;
        fs::path expectedBytes;
    } cases[] = {
        {" --output " + Quoted(fifo), out},
        {" --output " + Quoted(dir / "other.tao") + " --record " + Quoted(fifo), dir / "series.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        FifoRescuer rescuer(fifo);
        // The reader comes after the program has started, as a shell's `cat` might.
        std::string received;
        // Program() returns only when the program has ended, and the program waits for a reader.
        // Reading on this same thread would therefore never begin, so the reader needs a thread of
        // its own.
        std::thread reader([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
            char buffer[4096];
            ssize_t count = 0;
            // read gives 0 once the last writer has closed its end, and that ends the loop. A FIFO
            // has no length to go by.
            while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
                received.append(buffer, static_cast<std::size_t>(count));
            ::close(fd);
        });
        const Outcome outcome = Program(dir, "run " + Quoted(In()) + " --steps 3" + c.options);
        // The join comes before received is looked at, so the string needs no lock.
        reader.join();
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_TRUE(received == ReadBytes(c.expectedBytes));
        EXPECT_FALSE(rescuer.Rescued());
    }

    // Ctrl+C while it waits for the reader of its series, then of its output.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } waits[] = {
        {{"run", In(), "--steps", "3", "--output", out, "--record", fifo},
         "Interrupted after 0 of 3 steps; " + QuotedName(out) + " and the series " + QuotedName(fifo) +
             " were not written.\n"},
        {{"run", In(), "--steps", "3", "--output", fifo}, "Interrupted after 3 of 3 steps; " + QuotedName(fifo) +
                                                              " was not written.\n"},
    };
    for (const auto& wait : waits) {
        FifoRescuer rescuer(fifo);
        const fs::path errFile = dir / "err";
        // SIGINT is 2, so the status is 128 + 2 = 130.
        EXPECT_EQ(InterruptedProgram(wait.args, WaitsForTheOtherEndOfAFifo, SIGINT, errFile), 130);
        EXPECT_EQ(ReadBytes(errFile), wait.message);
        EXPECT_FALSE(rescuer.Rescued());
        fs::remove(errFile);
    }
    // Renaming a finished temporary file over the name would have put a regular file in the FIFO's
    // place.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(CommandLineFaults, MessagesNameWhatHappenedAndEscapeControlCharacters)
{
    fs::create_directory(dir / "folder");
    WriteBytes(dir / "old.tao", "old");
    const std::string out = (dir / "out.tao").string();
    // A name with a line end and an escape sequence, in a folder that is not there.
    const std::string hostile = (dir / "missing" / "a\nb\x1b[31m.tao").string();
    // The shell's printf turns \n and \033 into the bytes of the name above. The double quotes
    // keep the line end from splitting it into two arguments.
    const std::string hostileShell = "\"$(printf '" + (dir / "missing").string() + "/a\\nb\\033[31m.tao')\"";
    // Status 1 stands for a file that cannot be written, status 2 for a command line that is
    // refused. A name ending in a slash counts as a directory even if nothing of that name exists,
    // as with "nowhere/".
    const struct {
        std::string arguments;
        int status;
        std::string message; // a part of standard error
    } cases[] = {
        {ShortRun(hostileShell), 1, "Cannot write " + QuotedName(hostile) + ": No such file or directory\n"},
        {ShortRun("./"), 1, "Cannot write \"./\": Is a directory\n"},
        {ShortRun(Quoted(dir / "folder") + "/"), 1, "Cannot write " + QuotedName((dir / "folder").string() + "/") +
                                                       ": Is a directory\n"},
        {ShortRun(Quoted(dir / "nowhere") + "/"), 1, ": Is a directory\n"},
        {"render " + Quoted(In()) + " --output " + Quoted(dir / "folder") + "/", 1, ": Is a directory\n"},
        {ShortRun("''"), 2, "--output: a file name cannot be empty"},
        {ShortRun(Quoted(out)) + " --record ''", 2, "--record: a file name cannot be empty"},
        {"render " + Quoted(In()) + " --output ''", 2, "--output: a file name cannot be empty"},
        {"list ''", 2, "FILE.tao: a file name cannot be empty"},
        {"frobnicate", 2, "unknown command 'frobnicate', and no file of that name"},
        {"\"$(printf 'frob\\033]0;title\\007')\"", 2, "unknown command 'frob\\x1B]0;title\\x07'"},
        {ShortRun(Quoted(out)) + " \"$(printf 'x\\ny')\"", 2, "unexpected argument 'x\\ny'"},
    };
    // Each case runs with the test's folder as its working directory, so "./" means that folder
    // and a file made under a relative name would show up in the listing below.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // No display: a word taken for a file must not start the window.
        const Outcome outcome =
            Program(dir, c.arguments, "cd " + Quoted(dir.path()) + "; env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb ");
        EXPECT_EQ(outcome.exitCode, c.status);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        // An escape byte from a name must come out as the four characters \x1B, never raw, or it
        // could command the terminal.
        EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos);
        EXPECT_EQ(outcome.out, "");
    }
    // Nothing was made, in the folder nor beside it.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"folder", "in.tao", "old.tao"}));
    // The listing shows only the top level, so a file made inside the folder needs this check.
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// A dangling link is followed as a link to an existing file is: its file is written, the link stays.
TEST_F(CommandLineFaults, ALinkAsOutputIsFollowedWhetherItsFileIsThereOrNot)
{
    // A relative link target is resolved from the link's own folder, so target.tao must appear
    // beside the link, wherever the program was started.
    fs::create_symlink("target.tao", dir / "dangling.tao");
    WriteBytes(dir / "existing.tao", "old");
    fs::create_symlink("existing.tao", dir / "link.tao");
    for (const char* link : {"dangling.tao", "link.tao"}) {
        SCOPED_TRACE(link);
        const Outcome outcome = Program(dir, ShortRun(Quoted(dir / link)));
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        // is_symlink looks at the link itself. A rename over the link's name would have turned it
        // into a regular file.
        EXPECT_TRUE(fs::is_symlink(dir / link));
        EXPECT_EQ(ReadBytes(dir / link).size(), 3912u);
    }
    // Read under their own names, the files prove that the bytes went through the links.
    EXPECT_EQ(ReadBytes(dir / "target.tao").size(), 3912u);
    EXPECT_EQ(ReadBytes(dir / "existing.tao").size(), 3912u);
}

// Each writer renames its own whole file over the name: the last one wins, whole.
TEST_F(CommandLineFaults, ConcurrentWritersOfOneOutputLeaveItWhole)
{
    constexpr int Writers = 6;
    // Writer k runs 10 k steps.
    const auto run = [&](int k, const std::string& output, const std::string& series) {
        // The step counts run from 10 to 60, so each writer has a result of its own to be
        // recognized by.
        return "run " + Quoted(In()) + " --steps " + std::to_string(10 * k) + " --output " + Quoted(dir / output) +
               " --record " + Quoted(dir / series);
    };
    std::vector<std::string> outputs, series;
    std::string together;
    for (int k = 1; k <= Writers; ++k) {
        const std::string name = std::to_string(k);
        // Every run is first made alone, into files of its own, to get the bytes a whole result
        // must equal.
        ASSERT_EQ(Program(dir, run(k, "out" + name, "series" + name)).exitCode, 0);
        outputs.push_back(ReadBytes(dir / ("out" + name)));
        series.push_back(ReadBytes(dir / ("series" + name)));
        together += "'" TALTOMERIX3_BINARY "' " + run(k, "out.tao", "series.csv") + " >/dev/null & ";
    }
    // Each command ends in "&", so all six run at once, and "wait" holds the shell until the last
    // has ended.
    ASSERT_EQ(std::system((together + "wait").c_str()), 0);
    // Output and series are looked up separately because they are renamed separately: the last
    // output and the last series may come from different writers.
    EXPECT_NE(std::find(outputs.begin(), outputs.end(), ReadBytes(dir / "out.tao")), outputs.end());
    EXPECT_NE(std::find(series.begin(), series.end(), ReadBytes(dir / "series.csv")), series.end());
    // in.tao, out.tao and series.csv, with two reference files for each of the six writers: 3 + 12
    // = 15.
    EXPECT_EQ(dir.Entries().size(), 3u + 2 * Writers); // no temporary file is left
}

TEST_F(CommandLineFaults, TheWindowWithoutADisplaySaysSoAndExits1)
{
    fs::create_directory(dir / "config");
    // QT_QPA_PLATFORM is unset too, since a value such as "offscreen" would let the window open
    // with no display at all. The configuration folder of its own keeps the user's settings out of
    // the test.
    const std::string noDisplay = "XDG_CONFIG_HOME=" + Quoted(dir / "config") +
                                  " env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    // No argument and a lone file name both ask for the window.
    for (const std::string& arguments : {std::string(), Quoted(In())}) {
        SCOPED_TRACE(arguments);
        const Outcome outcome = Program(dir, arguments, noDisplay);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, "taltomerix3: The window cannot open: no display could be reached (DISPLAY is not "
                               "set). The commands of taltomerix3 --help need none.\n");
    }
}

TEST_F(CommandLineFaults, TheDecimalSeparatorIsOnePrintableCharacterTheListingCanTellFromItsNumbers)
{
    // The separator is appended as shell text, so ';' and the space carry their own quotes in the
    // list below.
    const std::string list = "list " + Quoted(In()) + " --decimal-separator ";
    for (const char* accepted : {",", "';'", "' '", "_", "/"}) {
        const Outcome outcome = Program(dir, list + accepted);
        EXPECT_EQ(outcome.exitCode, 0) << accepted << outcome.err;
        // One line for each of the 48 slots and one more.
        EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 49);
    }
    const std::string ambiguous = ": in the listing a digit, a sign, E or a tab could not be told from the separator";
    // The line end is given literally in single quotes because $(...) strips line ends from the
    // end of its result and would leave an empty argument. The two entries in hex bytes are single
    // UTF-8 characters of two and three bytes, refused by their length in bytes.
    const struct {
        std::string separator, reason;
    } refused[] = {
        {"5", "cannot be '5'" + ambiguous},
        {"+", "cannot be '+'" + ambiguous},
        {"-", "cannot be '-'" + ambiguous},
        {"E", "cannot be 'E'" + ambiguous},
        {"e", "cannot be 'e'" + ambiguous},
        {"\"$(printf '\\t')\"", "cannot be '\\t'" + ambiguous},
        {"\"$(printf '\\r')\"", "takes a printable character, not '\\r'"},
        {"\"$(printf '\\033')\"", "takes a printable character, not '\\x1B'"},
        {"'\n'", "takes a printable character, not '\\n'"},
        {"\xC2\xB7", "takes a character of one byte (ASCII); '\xC2\xB7' takes 2"},
        {"\xE2\x82\xAC", "takes a character of one byte (ASCII); '\xE2\x82\xAC' takes 3"},
        {"''", "takes one character, not ''"},
        {",,", "takes one character, not ',,'"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.separator);
        const Outcome outcome = Program(dir, list + c.separator);
        EXPECT_EQ(outcome.exitCode, 2);
        // The line end after the reason makes sure that nothing more follows it on that line.
        EXPECT_NE(outcome.err.find("--decimal-separator " + c.reason + "\n"), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

} // namespace

} // namespace taon
