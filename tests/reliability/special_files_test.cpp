// Files that are not regular files: a FIFO would hold a reader or a writer for ever, a folder
// holds no bytes, an endless device never ends. None of them may freeze the program or exhaust
// its memory; each is a file that cannot be opened, or a clear error.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "app/command_line.h"
#include "documents/atomic_file.h"
#include "documents/commentary.h"
#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "documents/whole_file.h"
#include "model/errors.h"
#include "taon_fixtures.h"

namespace taon {

namespace fs = std::filesystem;

namespace {

// An exit status read by WEXITSTATUS lies between 0 and 255, so -1 cannot be mistaken for one.
constexpr int TimedOut = -1;

// Runs the check in a child process and returns its exit status, or TimedOut when it has not
// ended within the time (the child is then killed): a check that waits for ever fails instead of
// holding the test run. The child's memory is limited, so an unbounded read fails quickly too.
int ExitStatusWithin(std::chrono::seconds limit, const std::function<int()>& check)
{
    // The child works on a copy of the memory, so nothing the check changes there reaches the
    // parent, not even a failed EXPECT. Checks therefore give their verdict as the returned
    // number.
    const pid_t child = ::fork();
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        // 1 << 30 bytes is 1 GiB of address space. The address sanitizer reserves far more than
        // that for itself, so its builds go without the limit.
        const rlimit memory{std::size_t{1} << 30, std::size_t{1} << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        int status = 97;
        // An exception must not leave the child, or it would unwind into the copied test runner
        // and go on with the tests there. It becomes status 96, and _exit then ends the child
        // without the exit handlers inherited from the parent.
        try {
            status = check();
        } catch (...) {
            status = 96;
        }
        ::_exit(status);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG waitpid gives 0 while the child still runs, so the loop looks again every 10 ms
    // until the child ends or the time is up. After a kill, the second waitpid blocks until the
    // child is reaped, so no zombie is left.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return TimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // 98 stands for a child ended by a signal, such as a crash.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// The text of the FileError the action throws, or "" when it throws none.
std::string FileErrorText(const std::function<void()>& action)
{
    // Other exceptions pass through; inside a check they end as status 96.
    try {
        action();
    } catch (const FileError& error) {
        return error.what();
    }
    return {};
}

class SpecialFiles : public testing::Test {
protected:
    fixtures::TempDir dir;

    std::string MakeFifo(const std::string& name) const
    {
        const std::string path = (dir / name).string();
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    std::string MakeSocket(const std::string& name) const
    {
        // The path must fit into sun_path with its closing zero, as a longer one would be cut and
        // the socket bound under another name.
        const std::string path = (dir / name).string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Binding creates the socket's file, and closing the descriptor does not remove it, so the
        // returned path stays a socket.
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        return path;
    }

    std::string MakeFolder(const std::string& name) const
    {
        const std::string path = (dir / name).string();
        fs::create_directory(path);
        return path;
    }
};

TEST_F(SpecialFiles, AFifoSocketOrFolderIsAFileThatCannotBeOpenedByEveryReader)
{
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {MakeFifo("fifo"), "Is a FIFO, not a regular file"},
        {MakeSocket("socket"), "No such device or address"},
        {MakeFolder("folder"), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const int status = ExitStatusWithin(std::chrono::seconds(5), [&] {
            TaonFileRecord record{};
            // A mark that must survive both failed reads, showing that neither touched the
            // caller's record.
            record[7] = 7;
            const bool tested = TryReadTaonFile(c.path, record);
            const std::string checked = FileErrorText([&] { ReadTaonFile(c.path, record); });
            const bool asExpected = !tested && record[7] == 7 && !ReadStartFile(c.path) &&
                                    !TryReadCommentary(c.path) &&
                                    checked == "Cannot open \"" + c.path + "\": " + c.reason;
            return asExpected ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
    }
}

TEST_F(SpecialFiles, ListingAFifoFromTheCommandLineFailsAtOnce)
{
    const std::string fifo = MakeFifo("fifo.tao");
    const int status = ExitStatusWithin(std::chrono::seconds(5), [&] {
        std::ostringstream out, err;
        return RunCommandLine({"list", fifo}, '.', out, err);
    });
    // 1 is the command line's own failure status; a wait would give TimedOut and an escaped
    // exception 96.
    EXPECT_EQ(status, 1);
}

TEST_F(SpecialFiles, SavingOntoAFifoNobodyReadsFailsAtOnceWithTheReason)
{
    const std::string fifo = MakeFifo("fifo.tao");
    const int status = ExitStatusWithin(std::chrono::seconds(5), [&] {
        const std::string error = FileErrorText([&] { WriteTaonFile(fifo, fixtures::EasySquareRecord()); });
        return error == "Cannot write \"" + fifo + "\": No such device or address" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    // A save that replaced the target by renaming a new file over it would have left a regular
    // file here.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A reader that takes its time: the pipe fills long before it starts reading.
TEST_F(SpecialFiles, AFullFifoFailsTheWindowsWritesAtOnceButIsWaitedForOnTheCommandLine)
{
    const std::string fifo = MakeFifo("fifo.csv");
    // 1 MiB, sixteen times the 64 KiB that a Linux pipe holds by default, so the write cannot
    // finish unless someone reads.
    const std::string bytes(1 << 20, 'x');
    const int failing = ExitStatusWithin(std::chrono::seconds(10), [&] {
        // Opened without blocking, since no writer exists yet. The open reader lets the writer in,
        // but it never reads, so the pipe fills and the write gets the error for a call that would
        // block.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        const std::string error = FileErrorText([&] { WriteFileAtomically(fifo, bytes); });
        ::close(reader);
        return error == "Cannot write \"" + fifo + "\": Resource temporarily unavailable" ? 0 : 1;
    });
    EXPECT_EQ(failing, 0);

    const int waiting = ExitStatusWithin(std::chrono::seconds(10), [&] {
        // The open itself must not block, because the writer comes later in this same process. The
        // flag is then cleared so that each read waits for data instead of failing on an empty
        // pipe.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
        std::size_t received = 0;
        std::thread slowReader([&] {
            // The pause also lets the writer open the FIFO first: a read with no writer returns 0,
            // which would end the loop with nothing received.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            char buffer[4096];
            ssize_t count = 0;
            while ((count = ::read(reader, buffer, sizeof buffer)) > 0)
                received += static_cast<std::size_t>(count);
        });
        const std::string error = FileErrorText([&] { WriteFileAtomically(fifo, bytes, PipeWrites::WaitWhenFull); });
        // The loop ends when the writer has closed its end and read gives 0. Only after the join
        // may received be read here without a data race.
        slowReader.join();
        ::close(reader);
        return error.empty() && received == bytes.size() ? 0 : 1;
    });
    EXPECT_EQ(waiting, 0);
}

TEST_F(SpecialFiles, AnEndlessDeviceAsStartFileOrCommentaryIsTooLargeToRead)
{
    // The child's 1 GiB limit leaves ample room for the 16 MiB allowed, while a read without a
    // bound would hit it and give another status than 0.
    const int status = ExitStatusWithin(std::chrono::seconds(20), [&] {
        const std::string expected = "Cannot read \"/dev/zero\": File too large (more than 16 MiB)";
        const bool asExpected = FileErrorText([] { ReadStartFile("/dev/zero"); }) == expected &&
                                FileErrorText([] { TryReadCommentary("/dev/zero"); }) == expected;
        return asExpected ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST_F(SpecialFiles, TextFilesUpToTheLimitAreReadWhole)
{
    const std::string name = (dir / "large.txt").string();
    fixtures::WriteBytes(name, std::string(TextFileLimit, 'a'));
    // The limit itself is still allowed; one byte more is refused with a FileError rather than cut
    // short.
    EXPECT_EQ(TryReadWholeFile(name)->size(), TextFileLimit);
    fixtures::WriteBytes(name, std::string(TextFileLimit + 1, 'a'));
    EXPECT_THROW(TryReadWholeFile(name), FileError);
}

TEST_F(SpecialFiles, DevicesThatAnswerAtOnceAreRead)
{
    // An empty text, unlike the missing one that a FIFO or folder gives.
    EXPECT_EQ(TryReadCommentary("/dev/null"), "");
    TaonFileRecord record;
    // Filled with non-zero bytes first, so the zeros compared below must have come from the
    // device. An endless device does no harm here, as the read stops once the record is full.
    record.fill(0x5A);
    ReadTaonFile("/dev/zero", record);
    EXPECT_EQ(record, TaonFileRecord{});
}

} // namespace

} // namespace taon
