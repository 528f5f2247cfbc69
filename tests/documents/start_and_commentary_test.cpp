/*
 * Exercises the two small text files that go with a taon file: the start file, which holds one
 * name, and the commentary. The start file is written byte for byte and read up to an end
 * character, while the commentary has its line ends converted both ways. CommentName links a taon
 * file to its commentary, and since it can return the taon file's own name, WriteCommentary is
 * also given that name to compare.
 */
#include <gtest/gtest.h>

#include "documents/commentary.h"
#include "documents/start_file.h"
#include "model/errors.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using fixtures::ReadBytes;
using fixtures::TempDir;
using fixtures::WriteBytes;

// A missing file reads as nullopt and an empty one as an empty name, and the two must stay
// distinct. Writing the empty name last also shows that the longer old content is cut off.
TEST(StartFile, HoldsExactlyTheNameWithoutALineEnd)
{
    TempDir dir;
    const std::string start = (dir / "Start.048").string();
    EXPECT_EQ(ReadStartFile(start), std::nullopt);
    WriteStartFile(start, "/home/u/ring.tao");
    EXPECT_EQ(ReadBytes(start), "/home/u/ring.tao");
    EXPECT_EQ(ReadStartFile(start), "/home/u/ring.tao");
    WriteStartFile(start, "");
    EXPECT_EQ(ReadBytes(start), "");
    EXPECT_EQ(ReadStartFile(start), "");
}

TEST(StartFile, ReadsUpToTheFirstCarriageReturnOrEndMark)
{
    TempDir dir;
    const struct {
        std::string content, name;
    } cases[] = {
        {"ring.tao\r\nother.tao", "ring.tao"},
        {"ring.tao\nother.tao", "ring.tao\nother.tao"}, // a line feed is an ordinary character
        {"ring.tao\x1a garbage", "ring.tao"},
        {"\r\nring.tao", ""},
        {"ring.tao", "ring.tao"},
    };
    for (const auto& c : cases) {
        WriteBytes(dir / "Start.048", c.content);
        EXPECT_EQ(ReadStartFile((dir / "Start.048").string()), c.name) << c.content;
    }
}

// Four characters go whatever they are, with or without a dot: "DuduzaZodeda" loses "deda". A name
// of fewer than four keeps them all, so "abc" becomes "abc.txt".
TEST(CommentName, ReplacesTheLastFourCharactersByTxt)
{
    const struct {
        const char* taonFile;
        const char* commentary;
    } cases[] = {
        {"ring.tao", "ring.txt"},           {"/data/runs/ring.tao", "/data/runs/ring.txt"},
        {"DuduzaZodeda", "DuduzaZo.txt"},   {"abcd", ".txt"},
        {"abc", "abc.txt"},                 {"", ".txt"},
        {"ring.TAO", "ring.txt"},           {"notes.txt", "notes.txt"},
        // Characters of a UTF-8 name, not bytes: "ä" is two bytes, "€" three, the emoji four.
        {"ring.t\xc3\xa4\xc3\xa4", "ring.txt"}, {"\xe2\x82\xac\xe2\x82\xac.\xe2\x82\xac\xe2\x82\xac", "\xe2\x82\xac.txt"},
        {"r\xf0\x9f\x98\x80.tao", "r\xf0\x9f\x98\x80.txt"}, {"r.\xf0\x9f\x98\x80" "ao", "r.txt"}, {"\xc3\xa4\xc3\xa4\xc3\xa4", "\xc3\xa4\xc3\xa4\xc3\xa4.txt"},
        // Bytes that are not UTF-8 are characters each.
        {"ring.t\xe4\xe4", "ring.txt"},     {"ab\xc3", "ab\xc3.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommentName(c.taonFile), c.commentary) << c.taonFile;
}

// Line feeds become carriage return and line feed on disk and come back as line feeds. A line end
// at the very end must be neither lost nor added.
TEST(Commentary, IsWrittenWithCarriageReturnLineFeedAndReadBackLineForLine)
{
    TempDir dir;
    const std::string name = (dir / "ring.txt").string();
    const std::string taon = (dir / "ring.tao").string();
    WriteCommentary(name, "first\nsecond\n\nlast", taon);
    EXPECT_EQ(ReadBytes(name), "first\r\nsecond\r\n\r\nlast");
    EXPECT_EQ(TryReadCommentary(name), "first\nsecond\n\nlast");
    WriteCommentary(name, "ends with a line end\n", taon);
    EXPECT_EQ(ReadBytes(name), "ends with a line end\r\n");
    EXPECT_EQ(TryReadCommentary(name), "ends with a line end\n");
}

TEST(Commentary, AnyLineEndEndsALineOnLoading)
{
    TempDir dir;
    // "\r\n" counts as one line end but "\n\r" as two, hence the empty line between d and e.
    WriteBytes(dir / "c.txt", "a\rb\nc\r\nd\n\re");
    EXPECT_EQ(TryReadCommentary((dir / "c.txt").string()), "a\nb\nc\nd\n\ne");
    EXPECT_EQ(TryReadCommentary((dir / "none.txt").string()), std::nullopt);
}

TEST(Commentary, IsNeverWrittenOverItsTaonFile)
{
    TempDir dir;
    const std::string taon = (dir / "notes.txt").string();
    WriteBytes(taon, "taon bytes");
    // "notes.txt" is its own commentary name. The refusal has to come before the file is opened
    // for writing, or its content would already be gone.
    EXPECT_THROW(WriteCommentary(CommentName(taon), "text", taon), FileError);
    EXPECT_EQ(ReadBytes(taon), "taon bytes");
}

} // namespace

} // namespace taon
