#include <gtest/gtest.h>

#include "documents/quoted_name.h"

namespace taon {

namespace {

TEST(QuotedName, EscapesWhatCouldSplitAMessageOrReachTheTerminalAndKeepsTheRest)
{
    const struct {
        std::string name, quoted;
    } cases[] = {
        {"ring.tao", "\"ring.tao\""},
        {"a\nb\r\tc", "\"a\\nb\\r\\tc\""},
        {"\x1b[31mred\x07", "\"\\x1B[31mred\\x07\""},
        {std::string("nul\0x", 5), "\"nul\\x00x\""},
        {"del\x7f", "\"del\\x7F\""},
        {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
        // UTF-8 characters stay; a C1 control (the one-byte CSI of a terminal) does not.
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x80", "\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x80\""},
        {"\xC2\x9B" "31m", "\"\\u009B31m\""},
        // Bytes that are no UTF-8: a lone CSI, a cut sequence, an overlong form, a surrogate.
        {"\x9B" "31m", "\"\\x9B31m\""},
        {"\xE2\x82", "\"\\xE2\\x82\""},
        {"\xC0\xAF", "\"\\xC0\\xAF\""},
        {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedName(c.name), c.quoted) << c.quoted;
}

} // namespace

} // namespace taon
