// Every write path of the program under a failing disk: the failure is reported with the system's
// reason, the file that was there keeps every byte, and no temporary file stays behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/command_line.h"
#include "documents/commentary.h"
#include "documents/start_file.h"
#include "documents/taon_csv.h"
#include "documents/taon_file.h"
#include "model/errors.h"
#include "taon_fixtures.h"

namespace taon {

namespace fs = std::filesystem;

namespace {

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The input of the command-line run, written once by the test program itself, never under a fault.
const fs::path& CommandLineInput()
{
    static const fs::path input = [] {
        const fs::path path = fs::path(::testing::TempDir()) / ("taltomerix_input_" + std::to_string(::getpid()));
        fixtures::WriteBytes(path, std::string(reinterpret_cast<const char*>(fixtures::EasySquareRecord().data()), TaonRecordSize));
        return path;
    }();
    return input;
}

// What a failed write told the user.
struct Outcome {
    bool failed = false;
    std::string message;
    int ioCode = 0; // -1 where the path reports no code (the command line)
};

// One way the program writes a file, with new content bigger than any fault's limit.
struct WritePath {
    const char* name;
    const char* fileName;
    std::function<Outcome(const fs::path&)> write;
};

Outcome Catching(const std::function<void()>& write)
{
    try {
        write();
        return {};
    } catch (const FileError& error) {
        return {true, error.what(), error.IoCode()};
    }
}

const WritePath WritePaths[] = {
    {"TaonFile", "ring.tao",
     [](const fs::path& path) { return Catching([&] { WriteTaonFile(path, fixtures::EasySquareRecord()); }); }},
    {"StartFile", "Start.048",
     [](const fs::path& path) {
         return Catching([&] { WriteStartFile(path, "/home/somebody/taons/" + std::string(300, 'n') + ".tao"); });
     }},
    {"Commentary", "ring.txt",
     [](const fs::path& path) {
         std::string text;
         for (int line = 0; line < 40; ++line)
             text += "line " + std::to_string(line) + " of a commentary\n";
         return Catching([&] { WriteCommentary(path, text, path.parent_path() / "ring.tao"); });
     }},
    {"ListingCsv", "listing.csv",
     [](const fs::path& path) { return Catching([&] { WriteListingCsv(path, fixtures::StartedState()); }); }},
    {"SeriesCsv", "series.csv",
     [](const fs::path& path) {
         return Catching([&] {
             TaonState state = fixtures::StartedState();
             fixtures::Place(state, {.slot = 1, .x = 0.1L});
             SeriesCsvWriter series(path);
             series.Record(0, state);
             series.Record(1, state);
             series.Commit();
         });
     }},
    {"CommandLineRecord", "series.csv",
     [](const fs::path& path) {
         // The series is written before the output, so a failing series leaves no output either.
         const fs::path output = fs::path(::testing::TempDir()) / ("taltomerix_unreached_" + std::to_string(::getpid()));
         std::ostringstream out, err;
         const int status = RunCommandLine(
             {"run", CommandLineInput(), "--steps", "2", "--output", output, "--record", path}, '.', out, err);
         return Outcome{status == ExitFileError && !fs::exists(output), err.str(), -1};
     }},
    {"CommandLineRender", "picture.png",
     [](const fs::path& path) {
         std::ostringstream out, err;
         const int status = RunCommandLine({"render", CommandLineInput(), "--output", path}, '.', out, err);
         return Outcome{status == ExitFileError, err.str(), -1};
     }},
    {"CommandLineRunOutput", "out.tao",
     [](const fs::path& path) {
         std::ostringstream out, err;
         const int status = RunCommandLine({"run", CommandLineInput(), "--steps", "2", "--output", path}, '.', out, err);
         return Outcome{status == ExitFileError, err.str(), -1};
     }},
};

// Runs the write in a child process, optionally with a file-size limit, and brings back what it
// reported. A child keeps a limit or a crash away from the test program.
Outcome WriteInChild(const WritePath& path, const fs::path& target, rlim_t sizeLimit = RLIM_INFINITY)
{
    int channel[2];
    if (::pipe(channel) != 0)
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN); // as the program does: the write fails instead
        const rlimit limit{sizeLimit, sizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const Outcome outcome = path.write(target);
        const std::string report = std::to_string(outcome.failed) + "\n" + std::to_string(outcome.ioCode) + "\n" +
                                   outcome.message;
        const bool sent = ::write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writing process died, status " << status;

    std::istringstream lines(report);
    Outcome outcome;
    std::string failed, code;
    std::getline(lines, failed);
    std::getline(lines, code);
    outcome.failed = failed == "1";
    outcome.ioCode = code.empty() ? 0 : std::stoi(code);
    outcome.message.assign(std::istreambuf_iterator<char>(lines), std::istreambuf_iterator<char>());
    return outcome;
}

void PrintTo(const WritePath& path, std::ostream* out) { *out << path.name; }

class DiskFault : public testing::TestWithParam<WritePath> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "taltomerix_disk_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        target = folder / GetParam().fileName;
        CommandLineInput();
    }
    void TearDown() override
    {
        if (mounted)
            ::umount(folder.c_str());
        fs::remove_all(folder);
    }

    // The file the failed write must leave alone: short, so that only the new content hits a limit.
    void PlaceOldFile()
    {
        fixtures::WriteBytes(target, oldBytes);
        before = Entries(folder);
    }

    void ExpectReported(const Outcome& outcome, const fs::path& name, int error, int ioCode)
    {
        EXPECT_TRUE(outcome.failed) << "the write was reported as done";
        EXPECT_NE(outcome.message.find(name.string()), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.message.find(std::strerror(error)), std::string::npos) << outcome.message;
        if (outcome.ioCode != -1) {
            EXPECT_EQ(outcome.ioCode, ioCode);
        }
    }

    void ExpectOldFileWhole()
    {
        EXPECT_EQ(fixtures::ReadBytes(target), oldBytes);
        EXPECT_EQ(Entries(folder), before) << "a temporary file stayed behind";
    }

    const std::string oldBytes = "old content\r\nthat must survive\r\n";
    fs::path folder, target;
    std::set<std::string> before;
    bool mounted = false;
};

TEST_P(DiskFault, FileSizeLimitKeepsTheOldFile)
{
    PlaceOldFile();
    const Outcome outcome = WriteInChild(GetParam(), target, 64);
    ExpectReported(outcome, target, EFBIG, 101);
    ExpectOldFileWhole();
}

TEST_P(DiskFault, FullFileSystemKeepsTheOldFile)
{
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
    mounted = true;
    PlaceOldFile();
    {
        // Fill every block but leave the inodes, so the temporary file opens and its write fails.
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(512, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    before = Entries(folder);
    const Outcome outcome = WriteInChild(GetParam(), target);
    ExpectReported(outcome, target, ENOSPC, 101);
    ExpectOldFileWhole();
}

TEST_P(DiskFault, FolderThatDoesNotExistCreatesNothing)
{
    const fs::path missing = folder / "no such folder" / GetParam().fileName;
    const Outcome outcome = WriteInChild(GetParam(), missing);
    ExpectReported(outcome, missing, ENOENT, 0);
    EXPECT_TRUE(Entries(folder).empty());
}

TEST_P(DiskFault, FullDeviceIsReportedAndStaysADevice)
{
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const std::set<std::string> devices = Entries("/dev");
    const Outcome outcome = WriteInChild(GetParam(), "/dev/full");
    ExpectReported(outcome, "/dev/full", ENOSPC, 101);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(Entries("/dev"), devices) << "a temporary file stayed behind in /dev";
}

INSTANTIATE_TEST_SUITE_P(EveryWritePath, DiskFault, testing::ValuesIn(WritePaths),
                         [](const auto& info) { return std::string(info.param.name); });

// The one input file of the command-line path goes when the tests are done.
class RemoveCommandLineInput : public testing::Environment {
public:
    void TearDown() override { fs::remove(CommandLineInput()); }
};
const auto* const Cleanup = testing::AddGlobalTestEnvironment(new RemoveCommandLineInput);

} // namespace

} // namespace taon
