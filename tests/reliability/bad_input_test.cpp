// Bad input where the program reads what a user typed or chose: command-line arguments, typed
// numbers, taon files and the start file. Each gets a clear error and changes nothing it should not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <unistd.h>

#include "app/command_line.h"
#include "documents/commentary.h"
#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "taon_fixtures.h"

namespace taon {

namespace fs = std::filesystem;

namespace {

// Gives each test a new folder of its own and removes it with everything in it afterwards, so
// tests running side by side do not meet in the same files.
class TempFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
        // and holds the real name after the call.
        std::string pattern = (fs::path(::testing::TempDir()) / "taltomerix_input_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only once the folder exists. If mkdtemp fails, folder stays empty and the removal in
        // TearDown finds nothing to delete.
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// ---- Command line ----

struct CommandCase {
    const char* what;
    std::vector<std::string> args; // {good}, {short}, {fault}, {missing}, {out} stand for files
    int status;
    const char* message; // a part of standard error
};

// Faults in the arguments end with ExitUsage, inputs that cannot be read with ExitFileError, and a
// calculation that breaks down with ExitFloatFault. The step count 2147483648 is one more than the
// largest signed 32-bit number.
const CommandCase CommandCases[] = {
    {"unknown command", {"frobnicate"}, ExitUsage, "unknown command 'frobnicate'"},
    {"unknown option", {"run", "{good}", "--steps", "1", "--output", "{out}", "--fast"}, ExitUsage,
     "unexpected argument '--fast'"},
    {"two inputs", {"run", "{good}", "{good}", "--steps", "1", "--output", "{out}"}, ExitUsage, "unexpected argument"},
    {"run without anything", {"run"}, ExitUsage, "run needs INPUT.tao, --steps N and --output OUTPUT.tao"},
    {"no steps", {"run", "{good}", "--output", "{out}"}, ExitUsage, "run needs"},
    {"steps without value", {"run", "{good}", "--output", "{out}", "--steps"}, ExitUsage, "missing value for --steps"},
    {"output without value", {"run", "{good}", "--steps", "1", "--output"}, ExitUsage, "missing value for --output"},
    {"negative steps", {"run", "{good}", "--steps", "-1", "--output", "{out}"}, ExitUsage, "--steps takes a whole number"},
    {"steps beyond 32 bits", {"run", "{good}", "--steps", "2147483648", "--output", "{out}"}, ExitUsage,
     "--steps takes a whole number"},
    {"huge steps", {"run", "{good}", "--steps", "99999999999999999999999", "--output", "{out}"}, ExitUsage,
     "--steps takes a whole number"},
    {"steps with a fraction", {"run", "{good}", "--steps", "1.5", "--output", "{out}"}, ExitUsage, "not '1.5'"},
    {"empty steps", {"run", "{good}", "--steps", "", "--output", "{out}"}, ExitUsage, "not ''"},
    {"steps with letters", {"run", "{good}", "--steps", "1e3", "--output", "{out}"}, ExitUsage, "not '1e3'"},
    {"unknown law", {"run", "{good}", "--steps", "1", "--output", "{out}", "--law", "XE"}, ExitUsage,
     "--law takes E, PE, SE, SPE or PES"},
    {"dt with a comma", {"run", "{good}", "--steps", "1", "--output", "{out}", "--dt", "0,01"}, ExitUsage,
     "'0,01' is not a valid floating point value"},
    {"dt a lone minus", {"run", "{good}", "--steps", "1", "--output", "{out}", "--dt", "-"}, ExitUsage,
     "'-' is not a valid floating point value"},
    {"dt beyond the extended range", {"run", "{good}", "--steps", "1", "--output", "{out}", "--dt", "1e99999"},
     ExitUsage, "'1e99999' is not a valid floating point value"},
    {"missing input", {"run", "{missing}", "--steps", "1", "--output", "{out}"}, ExitFileError,
     "No such file or directory"},
    {"short input", {"run", "{short}", "--steps", "1", "--output", "{out}"}, ExitFileError, "Read beyond end of file"},
    {"input is a folder", {"run", "{folder}", "--steps", "1", "--output", "{out}"}, ExitFileError, "Is a directory"},
    {"faulting input", {"run", "{fault}", "--steps", "5", "--output", "{out}"}, ExitFloatFault,
     "step 1: Floating point division by zero"},
    {"list without a file", {"list"}, ExitUsage, "list needs FILE.tao"},
    {"list separator without value", {"list", "{good}", "--decimal-separator"}, ExitUsage,
     "missing value for --decimal-separator"},
    {"list separator too long", {"list", "{good}", "--decimal-separator", ".."}, ExitUsage, "takes one character"},
    {"list of a short file", {"list", "{short}"}, ExitFileError, "Read beyond end of file"},
    {"help with arguments", {"--help", "run"}, ExitUsage, "--help takes no arguments"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.what; }

// TempFolder is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadCommandLine : public TempFolder, public testing::WithParamInterface<CommandCase> {};

// Every refusal names its reason, prints nothing on standard output, and leaves an existing
// output file whole.
TEST_P(BadCommandLine, IsRefusedAndTheOutputStaysWhole)
{
    std::string faulting = fixtures::EasySquareFileBytes();
    // A coordinate takes 10 bytes, so this copies the first slot's X over the second's, and the
    // next line does the same for Z. The two taons then coincide, and the first step divides by
    // zero.
    std::copy_n(faulting.begin() + TaonRecordLayout::X, 10, faulting.begin() + TaonRecordLayout::X + 10);
    std::copy_n(faulting.begin() + TaonRecordLayout::Z, 10, faulting.begin() + TaonRecordLayout::Z + 10);
    fixtures::WriteBytes(folder / "good.tao", fixtures::EasySquareFileBytes());
    fixtures::WriteBytes(folder / "short.tao", fixtures::EasySquareFileBytes().substr(0, 100));
    fixtures::WriteBytes(folder / "fault.tao", faulting); // slots 1 and 2 in one place
    // The old contents need not be a valid taon file; they are compared byte for byte after the
    // refused command.
    const std::string oldOutput = "the output of an earlier run";
    fixtures::WriteBytes(folder / "out.tao", oldOutput);
    const std::map<std::string, fs::path> files{{"{good}", folder / "good.tao"},   {"{short}", folder / "short.tao"},
                                                {"{fault}", folder / "fault.tao"}, {"{missing}", folder / "no.tao"},
                                                {"{out}", folder / "out.tao"},     {"{folder}", folder}};
    // A copy, because the parameter is const and the names in braces are replaced by real paths.
    // An argument is replaced only when the whole of it is such a name.
    std::vector<std::string> args = GetParam().args;
    for (std::string& arg : args)
        if (files.contains(arg))
            arg = files.at(arg).string();

    std::ostringstream out, err;
    // The '.' is the decimal separator here, which is why the case with 0,01 is refused.
    EXPECT_EQ(RunCommandLine(args, '.', out, err), GetParam().status);
    EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(fixtures::ReadBytes(folder / "out.tao"), oldOutput);
    // A missing input must not be created by the attempt to open it.
    EXPECT_FALSE(fs::exists(folder / "no.tao"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadCommandLine, testing::ValuesIn(CommandCases));

TEST_F(TempFolder, ListOfRandomBytesShowsEveryRow)
{
    std::string random(TaonRecordSize, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Unsigned
    // arithmetic wraps around by definition, and the shift takes higher bits because the lowest
    // ones of such a generator repeat after a short cycle.
    unsigned seed = 12345;
    for (char& byte : random)
        byte = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    fixtures::WriteBytes(folder / "random.tao", random);
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine({"list", (folder / "random.tao").string()}, '.', out, err), ExitOk) << err.str();
    const std::string listing = out.str();
    // The number of lines does not depend on the contents: bytes that make no sensible numbers
    // must still be listed in full, without an error.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 49);
}

// ---- Typed numbers ----

struct NumberCase {
    std::string text;
    // The one decimal separator that is accepted: 1.5 is refused with a comma and 1,5 with a
    // point.
    char separator;
};

// Cuts the text to 20 characters, since one of the cases is 10000 digits long.
void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << "'" << c.text.substr(0, 20) << "' with '" << c.separator << "'";
}

class BadNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(BadNumber, GetsTheConversionMessage)
{
    const std::string text = GetParam().text;
    try {
        ParseNumber(text, GetParam().separator);
        // Reached only if no exception came. FAIL records the failure and returns; an exception of
        // another type would pass the handler below and fail the test as well.
        FAIL() << "'" << text << "' was taken as a number";
    } catch (const ConversionError& error) {
        // The message must quote the text whole and unchanged, however long or empty it is.
        EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid floating point value");
    }
}

// Covers empty and half-finished numbers, the wrong or a doubled separator, stray signs, letters
// and spaces, and values too large for the type. The 10000 nines have no exponent but come to
// about 1e10000, beyond the extended range of about 1e4932.
INSTANTIATE_TEST_SUITE_P(Texts, BadNumber,
                         testing::Values(NumberCase{"", ','}, NumberCase{"-", ','}, NumberCase{"1-2", ','},
                                         NumberCase{"1.5", ','}, NumberCase{"1,5", '.'}, NumberCase{"1,,5", ','},
                                         NumberCase{"0,0a1", ','}, NumberCase{"a", '.'}, NumberCase{"1e", '.'},
                                         NumberCase{"1e99999", ','}, NumberCase{"-1e99999", ','},
                                         NumberCase{"--1", '.'}, NumberCase{"1 2", '.'},
                                         NumberCase{std::string(10000, '9'), '.'}));

// ---- Taon files ----

class BadTaonFile : public TempFolder {
protected:
    // The record and the state as they were before the bad load.
    void ExpectUnchanged(const TaonFileRecord& record)
    {
        // A record filled with 0x5A shows a partial read as well as a cleared record, which a
        // record of zeros could not.
        const TaonFileRecord expected = [] {
            TaonFileRecord r{};
            r.fill(0x5A);
            return r;
        }();
        EXPECT_EQ(record, expected);
    }
};

TEST_F(BadTaonFile, ShortFilesAreReadBeyondEndAndChangeNothing)
{
    // The sizes are the edges of being too short: nothing, one byte, half a record and one byte
    // less than a record.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, TaonRecordSize / 2, TaonRecordSize - 1}) {
        SCOPED_TRACE(size);
        fixtures::WriteBytes(folder / "short.tao", fixtures::EasySquareFileBytes().substr(0, size));
        TaonFileRecord record;
        // Filled again for each size, so a change made by one case cannot hide in the next.
        record.fill(0x5A);
        try {
            ReadTaonFile(folder / "short.tao", record);
            ADD_FAILURE() << "a short file was read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.IoCode(), 100);
            EXPECT_NE(std::string(error.what()).find("short.tao"), std::string::npos);
        }
        ExpectUnchanged(record);
    }
}

TEST_F(BadTaonFile, AFolderOrAMissingNameIsAnErrorThatChangesNothing)
{
    // The folder itself, a missing file in an existing folder, and a file whose folder is missing
    // must all end in the same error type.
    for (const fs::path& name : {folder, folder / "missing.tao", folder / "no folder" / "x.tao"}) {
        SCOPED_TRACE(name);
        TaonFileRecord record;
        record.fill(0x5A);
        EXPECT_THROW(ReadTaonFile(name, record), FileError);
        ExpectUnchanged(record);
    }
}

TEST_F(BadTaonFile, ALongFileGivesItsFirstRecord)
{
    const std::string square = fixtures::EasySquareFileBytes();
    // The 100000 bytes after the record are 0xFF, so reading past it or from the wrong place would
    // show in the comparison.
    fixtures::WriteBytes(folder / "long.tao", square + std::string(100000, '\xFF'));
    TaonFileRecord record{};
    ReadTaonFile(folder / "long.tao", record);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()), record.size()), square);
}

// ---- The start file ----

TEST_F(TempFolder, StartFileContentsGiveTheNameUpToTheLineEnd)
{
    // Built from single characters, because a string literal would end at the zero byte. The
    // expected name is the first five characters, zero byte included, up to the carriage return.
    const std::string binary{'\x01', '\xFF', '\0', 'a', '\x7F', '\r', 'b'};
    // A name of 1048576 characters must come back whole, so no fixed buffer length may cut it.
    const std::string veryLong(1 << 20, 'n');
    // The name ends at a carriage return or at the character 0x1A, but a line feed alone belongs
    // to it: "\n" comes back unchanged while "\r\n" gives an empty name.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"\n", "\n"}, {"\r\n", ""}, {binary, binary.substr(0, 5)}, {veryLong, veryLong},
        {"name.tao\x1arest", "name.tao"},
    };
    for (const auto& [content, name] : cases) {
        SCOPED_TRACE(testing::PrintToString(content.substr(0, 20)));
        fixtures::WriteBytes(folder / "Start.048", content);
        EXPECT_EQ(ReadStartFile(folder / "Start.048"), name);
    }
}

// A folder holds no text: it is a file that cannot be opened, never a library exception that
// nothing catches.
TEST_F(TempFolder, StartFileOrCommentaryThatIsAFolderCannotBeOpened)
{
    fs::create_directory(folder / "Start.048");
    fs::create_directory(folder / "ring.txt");
    // The result is nullopt and not an empty string, which is what an existing empty file gives.
    EXPECT_EQ(ReadStartFile(folder / "Start.048"), std::nullopt);
    EXPECT_EQ(TryReadCommentary(folder / "ring.txt"), std::nullopt);
}

} // namespace

} // namespace taon
