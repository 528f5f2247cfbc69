/*
 * Checks the binary taon file from both ends: the conversion between a state and a fixed-size
 * record, and the reading and writing of that record on disk. Expected bytes come from a fixture
 * that builds files independently of StoreSnapshot, and comparisons are made byte by byte. Reading
 * fills a record that LoadSnapshot turns into a state; StoreSnapshot puts a state back into a
 * record without touching its padding, which is how padding travels from the last file read to the
 * next one written. Permission and disk failures are provoked in forked children, so that the test
 * process keeps its own rights and limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include "documents/taon_file.h"
#include "model/errors.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::ReadBytes;
using fixtures::TaonFileBytes;
using fixtures::TempDir;
using fixtures::WriteBytes;

// Needs at least TaonRecordSize bytes, since the copy does not check; anything beyond them is
// ignored.
TaonFileRecord RecordOf(const std::string& bytes)
{
    TaonFileRecord record{};
    std::copy(bytes.begin(), bytes.begin() + TaonRecordSize, record.begin());
    return record;
}

std::string BytesOf(const TaonFileRecord& record) { return {record.begin(), record.end()}; }

// The first offset at which two byte strings differ, or -1; keeps failure reports short.
long FirstDifference(const std::string& a, const std::string& b)
{
    // Both ends are passed, so strings of unequal length are fine: when one is a prefix of the
    // other, the result is the shorter length.
    const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at == a.end() && a.size() == b.size() ? -1 : at - a.begin();
}

// A configuration that fills every field with its own value, empty slots included.
std::vector<fixtures::Taon> DistinctTaons()
{
    std::vector<fixtures::Taon> taons;
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        const Extended n = slot;
        // The presence byte mixes three values: slot 15 gets 0 because the test for 3 comes first,
        // slot 10 gets 2 and slot 1 gets 1.
        taons.push_back({slot, n + 0.5L, -n, n / 3, n * 7, -n / 9, n * 1e-7L, n * 1e300L, -n * 1e-300L,
                         static_cast<std::uint8_t>(slot % 3 == 0 ? 0 : slot % 5 == 0 ? 2 : 1)});
    }
    return taons;
}

TEST(TaonFileRecord, ExtendedNumbersAreTheTenBytesOfTheX87Format)
{
    TaonState s = fixtures::StartedState();
    s.A[1] = 1.5L;
    TaonFileRecord record{};
    StoreSnapshot(s, record);
    const std::uint8_t hundredth[10] = {0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0x0A, 0xD7, 0xA3, 0xF8, 0x3F};
    const std::uint8_t oneAndAHalf[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F};
    EXPECT_TRUE(std::equal(hundredth, hundredth + 10, record.begin()));
    // Offset 24 is where A of slot 1 begins, after the header numbers, flag and padding.
    EXPECT_TRUE(std::equal(oneAndAHalf, oneAndAHalf + 10, record.begin() + 24));
}

TEST(StoreSnapshot, WritesEveryFieldAtItsOffset)
{
    const fixtures::Globals globals{.annDistance = 0.25L, .dt = -3e-9L, .annOn = 2};
    TaonState s = fixtures::StartedState();
    s.AnnDistance = globals.annDistance;
    s.Dt = globals.dt;
    s.AnnOn = globals.annOn;
    for (const fixtures::Taon& t : DistinctTaons())
        fixtures::Place(s, t);
    s.WorkX[4] = 99; // working copies are not saved
    TaonFileRecord record{};
    StoreSnapshot(s, record);
    EXPECT_EQ(FirstDifference(BytesOf(record), TaonFileBytes(globals, DistinctTaons())), -1);
}

TEST(StoreSnapshot, NeverWritesThePadding)
{
    TaonFileRecord record{};
    // The padding is marked beforehand, so both clearing it and overwriting it would be noticed.
    record[21] = 0x11, record[22] = 0x22, record[23] = 0x33;
    StoreSnapshot(fixtures::StartedState(), record);
    EXPECT_EQ(record[21], 0x11);
    EXPECT_EQ(record[22], 0x22);
    EXPECT_EQ(record[23], 0x33);
}

TEST(LoadSnapshot, LoadsEveryFieldSyncsAllSlotsAndTouchesNothingElse)
{
    const std::string bytes = TaonFileBytes({.annDistance = 0.5L, .dt = 2e-3L, .annOn = 2}, DistinctTaons());
    TaonState s = fixtures::StartedState();
    PicturePoints points;
    LoadSnapshot(RecordOf(bytes), s, points);

    EXPECT_EQ(s.AnnDistance, 0.5L);
    EXPECT_EQ(s.Dt, 2e-3L);
    EXPECT_EQ(s.AnnOn, 2);
    for (const fixtures::Taon& t : DistinctTaons()) {
        const int i = t.slot;
        EXPECT_EQ(s.Present[i], t.present) << i;
        EXPECT_EQ(s.A[i], t.a);
        EXPECT_EQ(s.B[i], t.b);
        EXPECT_EQ(s.X[i], t.x);
        EXPECT_EQ(s.Y[i], t.y);
        EXPECT_EQ(s.Z[i], t.z);
        EXPECT_EQ(s.V[i], t.v);
        EXPECT_EQ(s.U[i], t.u);
        EXPECT_EQ(s.W[i], t.w);
        // Empty slots too.
        EXPECT_EQ(s.WorkX[i], t.x);
        EXPECT_EQ(s.WorkW[i], t.w);
        EXPECT_EQ(points.Y[i], t.y);
        EXPECT_EQ(points.Z[i], t.z);
    }
    // Count is the full number of slots although 16 of the 48 loaded ones are empty, so it does
    // not count present taons.
    EXPECT_EQ(s.Count, MaxTaons);
}

TEST(Snapshots, RoundTripEveryBitPattern)
{
    // NaNs with payloads, a signalling NaN, infinities, denormals, negative zero and unnormals:
    // whatever a file holds comes back bit for bit.
    std::string bytes = TaonFileBytes({.annOn = 9, .padding = {1, 2, 3}}, DistinctTaons());
    const std::uint8_t patterns[][10] = {
        {1, 2, 3, 4, 5, 6, 7, 0xC0, 0xFF, 0x7F},          // quiet NaN with a payload
        {1, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF},          // signalling NaN, negative
        {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F},          // infinity
        {1, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00},          // smallest denormal
        {0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x80},          // negative zero
        {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x40, 0x01, 0x40}, // unnormal: integer bit clear
        {0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x7F},          // pseudo-infinity
        {0x37, 0x13, 0, 0, 0, 0, 0, 0x80, 0x00, 0x00},    // pseudo-denormal
    };
    std::size_t slot = 0;
    for (const auto& pattern : patterns) {
        // The offsets are the first, third, fifth and eighth of the arrays, which are 480 bytes
        // (48 numbers of 10) apart from 24 on. The slot index is zero-based here: pattern 3 in the
        // array at 984 starts at 984 + 30 = 1014.
        for (std::size_t array : {24, 984, 1944, 3384})
            std::copy(pattern, pattern + 10, bytes.begin() + static_cast<std::ptrdiff_t>(array + 10 * slot));
        ++slot;
    }
    std::copy(patterns[0], patterns[0] + 10, bytes.begin());     // the annihilation distance
    std::copy(patterns[5], patterns[5] + 10, bytes.begin() + 10); // the time step
    // Eight arrays of 480 bytes after offset 24 end at 3864, so this is the last slot's single
    // byte; a value other than 0, 1 or 2 has to survive as well.
    bytes[3864 + 47] = static_cast<char>(0xFF);
    TaonState s = fixtures::StartedState();
    PicturePoints points;
    LoadSnapshot(RecordOf(bytes), s, points);
    TaonFileRecord record{};
    // StoreSnapshot leaves these three bytes alone, so they are set to the padding of the source
    // bytes; otherwise the comparison would stop at offset 21.
    record[21] = 1, record[22] = 2, record[23] = 3;
    StoreSnapshot(s, record);
    EXPECT_EQ(FirstDifference(BytesOf(record), bytes), -1);
}

TEST(ReadTaonFile, ReadsTheFirstRecordOfAnyFileLongEnough)
{
    TempDir dir;
    std::string bytes = TaonFileBytes({.padding = {7, 8, 9}}, DistinctTaons());
    WriteBytes(dir / "long.tao", bytes + "trailing bytes are never read");
    TaonFileRecord record{};
    ReadTaonFile((dir / "long.tao").string(), record);
    EXPECT_EQ(FirstDifference(BytesOf(record), bytes), -1);

    // Written back, it is one record long.
    WriteTaonFile((dir / "long.tao").string(), record);
    EXPECT_EQ(FirstDifference(ReadBytes(dir / "long.tao"), bytes), -1);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"long.tao"});
}

TEST(ReadTaonFile, AShortFileFailsWithIoError100AndLoadsNothing)
{
    TempDir dir;
    const std::string bytes = TaonFileBytes({.padding = {0xAA, 0xBB, 0xCC}}, DistinctTaons());
    // An empty file, one that ends after its first number, and one a single byte too short.
    for (std::size_t length : {std::size_t{0}, std::size_t{10}, TaonRecordSize - 1}) {
        WriteBytes(dir / "short.tao", bytes.substr(0, length));
        TaonFileRecord record{};
        // With a filler in the record, even a partial read into the caller's buffer would show.
        record.fill(0x5A);
        try {
            ReadTaonFile((dir / "short.tao").string(), record);
            ADD_FAILURE() << length << " bytes read without an error";
        } catch (const FileError& error) {
            EXPECT_EQ(error.IoCode(), 100);
            EXPECT_NE(std::string(error.what()).find("short.tao"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("Read beyond end of file"), std::string::npos) << error.what();
        }
        EXPECT_EQ(FirstDifference(BytesOf(record), std::string(TaonRecordSize, 0x5A)), -1) << length;
        TaonFileRecord tested{};
        // The testing variant returns false only where the file cannot be opened; a file that
        // opens but is too short still throws.
        EXPECT_THROW(TryReadTaonFile((dir / "short.tao").string(), tested), FileError);
    }
}

TEST(ReadTaonFile, AMissingFileOrAFolderIsAnErrorOrATestedOutcome)
{
    TempDir dir;
    TaonFileRecord record{};
    // A marker that must outlive both failed attempts.
    record[5] = 1;
    EXPECT_FALSE(TryReadTaonFile((dir / "missing.tao").string(), record));
    // A folder is no taon file either: it cannot be opened, rather than failing to be read.
    EXPECT_FALSE(TryReadTaonFile(dir.path().string(), record));
    EXPECT_EQ(record[5], 1);
    try {
        ReadTaonFile((dir / "missing.tao").string(), record);
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("missing.tao"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos);
    }
}

// Runs the check in a child process that is not root (dropping to "nobody" when the tests run as
// root, since root may write any file) and returns its exit status.
template <typename Check>
int RunUnprivileged(Check check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is dropped first, because after setuid the process would no longer have the
        // right to change it. Exit status 99 matches no expected result, so a failed drop fails
        // the test. The child leaves through _exit, which skips destructors; otherwise its copy of
        // the caller's TempDir could clean up the folder the parent still uses.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status, so 98 stands for that.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST(ReadTaonFile, OpensReadOnlySoAReadOnlyFileOpens)
{
    TempDir dir;
    // The child may run as another user, who needs access to the folder as well as to the file.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const std::string bytes = TaonFileBytes({}, DistinctTaons());
    const auto file = dir / "locked.tao";
    WriteBytes(file, bytes);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const int status = RunUnprivileged([&] {
        TaonFileRecord record{};
        try {
            return TryReadTaonFile(file.string(), record) && BytesOf(record) == bytes ? 0 : 1;
        } catch (...) {
            // Exceptions are turned into a status here, because one escaping the check would
            // unwind into the forked copy of the test runner.
            return 2;
        }
    });
    EXPECT_EQ(status, 0);
}

TEST(WriteTaonFile, WritesExactlyOneRecordAndLeavesNoOtherFile)
{
    TempDir dir;
    const std::string bytes = TaonFileBytes({.padding = {4, 5, 6}}, DistinctTaons());
    // The old content is longer than a record, so a write that did not shorten the file would
    // leave some of it behind.
    WriteBytes(dir / "old.tao", std::string(5000, 'x'));
    WriteTaonFile((dir / "old.tao").string(), RecordOf(bytes));
    WriteTaonFile((dir / "new.tao").string(), RecordOf(bytes));
    EXPECT_EQ(FirstDifference(ReadBytes(dir / "old.tao"), bytes), -1);
    EXPECT_EQ(FirstDifference(ReadBytes(dir / "new.tao"), bytes), -1);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"new.tao", "old.tao"}));
}

TEST(WriteTaonFile, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile)
{
    TempDir dir;
    const std::string old = TaonFileBytes({.annOn = 1}, {{.slot = 3, .a = 42}});
    const auto file = dir / "keep.tao";
    WriteBytes(file, old);
    // A file-size limit below one record makes the write fail halfway, as a full disk would.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal kills a process that exceeds the file-size limit; ignored, it
        // lets the write fail with an error that the code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for the whole process and the hard limit is lowered too, which is why it
        // is set only in the child.
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteTaonFile(file.string(), RecordOf(TaonFileBytes({}, DistinctTaons())));
        } catch (const FileError& error) {
            ::_exit(error.IoCode() == 101 ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that was killed by a signal would leave no meaningful status to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error, 2: not I/O error 101";
    EXPECT_EQ(FirstDifference(ReadBytes(file), old), -1);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep.tao"});
}

TEST(WriteTaonFile, AFileThatMayNotBeWrittenIsNotReplaced)
{
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const auto file = dir / "protected.tao";
    const std::string old = TaonFileBytes({}, {{.slot = 1}});
    const int status = RunUnprivileged([&] {
        // The child creates the file itself, so that it owns it and the owner's read-only
        // permission applies to it. Renaming another file over this one would need only the
        // folder's permission, which is granted, so the refusal has to come from the file's own
        // mode.
        WriteBytes(file, old);
        std::filesystem::permissions(file, std::filesystem::perms::owner_read);
        try {
            WriteTaonFile(file.string(), RecordOf(TaonFileBytes({}, DistinctTaons())));
        } catch (const FileError& error) {
            return std::string(error.what()).find("Permission denied") != std::string::npos ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(status, 0) << "1: replaced, 2: another reason";
    EXPECT_EQ(FirstDifference(ReadBytes(file), old), -1);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"protected.tao"});
}

TEST(DocumentRecord, PaddingFollowsTheLastFileRead)
{
    TempDir dir;
    TaonFileRecord buffer{};
    const TaonState state = fixtures::StartedState();
    // All calls share one buffer and one state, so the padding is the only thing that differs
    // between the files read in.
    const auto roundTrip = [&](std::array<std::uint8_t, 3> padding) {
        WriteBytes(dir / "in.tao", TaonFileBytes({.padding = padding}, {}));
        ReadTaonFile((dir / "in.tao").string(), buffer);
        StoreSnapshot(state, buffer);
        WriteTaonFile((dir / "out.tao").string(), buffer);
        return ReadBytes(dir / "out.tao").substr(21, 3);
    };
    // The explicit length of 3 is needed because the zero byte would otherwise end the literal.
    EXPECT_EQ(roundTrip({0x5A, 0, 0xA5}), std::string("\x5A\x00\xA5", 3));
    EXPECT_EQ(roundTrip({1, 2, 3}), std::string("\x01\x02\x03", 3));
    // A file too short to be read leaves the padding of the last file that was.
    WriteBytes(dir / "short.tao", TaonFileBytes({.padding = {7, 8, 9}}, {}).substr(0, 100));
    // The first 100 bytes include the padding 7, 8, 9, so a reader that copied what it got before
    // failing would change the buffer.
    EXPECT_THROW(ReadTaonFile((dir / "short.tao").string(), buffer), FileError);
    StoreSnapshot(state, buffer);
    WriteTaonFile((dir / "out.tao").string(), buffer);
    EXPECT_EQ(ReadBytes(dir / "out.tao").substr(21, 3), std::string("\x01\x02\x03", 3));
}

} // namespace

} // namespace taon
