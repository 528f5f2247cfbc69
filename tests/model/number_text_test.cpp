/*
 * Checks the conversion between numbers and the text shown to the user, in both directions and
 * with either decimal separator, and the filter for typed keys. Formatting is tested from a table
 * of boundary values, parsing by exact values, by a round trip through the formatter and by texts
 * it has to refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <limits>

#include "model/errors.h"
#include "model/number_text.h"
#include "model/numeric_keys.h"

namespace taon {

namespace {

// One value with its expected text for each separator; the two differ only where a decimal
// separator is written.
struct FormatCase {
    Extended value;
    const char* point;
    const char* comma;
};

class FormatNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, FollowsTheListingRule)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, '.'), c.point);
    EXPECT_EQ(FormatNumber(c.value, ','), c.comma);
}

// The value is first rounded to 15 significant digits, and the rounded value picks the form: fixed
// from 1E-4 to below 1E15, an exponent otherwise. So 999999999999999.4 becomes 999999999999999 and
// stays fixed. Trailing zeros are dropped, and -0 loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, FormatNumberTest,
    testing::Values(FormatCase{0, "0", "0"}, FormatCase{-0.0L, "0", "0"}, FormatCase{5, "5", "5"},
                    FormatCase{1.5L, "1.5", "1,5"}, FormatCase{0.212L, "0.212", "0,212"},
                    FormatCase{-0.212L, "-0.212", "-0,212"}, FormatCase{1e-5L, "1E-5", "1E-5"},
                    FormatCase{0.0001L, "0.0001", "0,0001"}, FormatCase{0.00012345L, "0.00012345", "0,00012345"},
                    FormatCase{1e15L, "1E15", "1E15"}, FormatCase{2.5e15L, "2.5E15", "2,5E15"},
                    FormatCase{123456789012345.0L, "123456789012345", "123456789012345"},
                    FormatCase{999999999999999.4L, "999999999999999", "999999999999999"},
                    // rounds to 1E15 at 15 digits, so it takes the exponent form
                    FormatCase{999999999999999.6L, "1E15", "1E15"},
                    FormatCase{-1.25e-300L, "-1.25E-300", "-1,25E-300"}, FormatCase{1.0L / 3, "0.333333333333333", "0,333333333333333"},
                    FormatCase{100, "100", "100"}, FormatCase{1e20L, "1E20", "1E20"},
                    FormatCase{-0.0001L, "-0.0001", "-0,0001"}, FormatCase{12345.678L, "12345.678", "12345,678"},
                    FormatCase{1.23456789012345678L, "1.23456789012346", "1,23456789012346"},
                    // rounds up to 1E-4 at 15 digits, so it takes the fixed form
                    FormatCase{0.0000999999999999999995L, "0.0001", "0,0001"},
                    FormatCase{0.00009999999999999949L, "9.99999999999995E-5", "9,99999999999995E-5"},
                    FormatCase{std::numeric_limits<Extended>::max(), "1.18973149535723E4932", "1,18973149535723E4932"},
                    FormatCase{std::numeric_limits<Extended>::infinity(), "INF", "INF"},
                    FormatCase{-std::numeric_limits<Extended>::infinity(), "-INF", "-INF"},
                    FormatCase{std::numeric_limits<Extended>::quiet_NaN(), "NAN", "NAN"}));

TEST(ParseNumber, ReadsWithTheGivenSeparator)
{
    EXPECT_EQ(ParseNumber("0.212", '.'), 0.212L);
    EXPECT_EQ(ParseNumber("0,212", ','), 0.212L);
    EXPECT_EQ(ParseNumber("-1E-5", '.'), -1e-5L);
    EXPECT_EQ(ParseNumber("2,5E15", ','), 2.5e15L);
    // Far beyond the range of a double, so it shows that the parsing is done in the extended
    // format.
    EXPECT_EQ(ParseNumber("1e4000", '.'), std::stold("1e4000")); // within the extended range
}

TEST(ParseNumber, RoundTripsEveryFormattedText)
{
    // These values have at most 15 significant digits, so formatting loses nothing. A value such
    // as 1/3 is cut by the formatter and wouldn't come back equal.
    for (Extended value : {0.0001L, 1e-5L, 1.5L, -7.25e20L, 123456789012345.0L})
        for (char separator : {'.', ','})
            EXPECT_EQ(ParseNumber(FormatNumber(value, separator), separator), value);
}

TEST(ParseNumber, RefusesWhatIsNotANumber)
{
    // Each separator is refused when the other one is in force, and so are a leading blank,
    // trailing characters and numbers too large for the format.
    const struct {
        const char* text;
        char separator;
    } bad[] = {{"", '.'}, {"-", '.'}, {"1-2", '.'}, {"1.5", ','}, {"1,5", '.'}, {"12a", '.'},
               {" 1", '.'}, {"1E99999", '.'}, {"--1", '.'},
               // Not finite: the listing shows such values, but a typed number is never one.
               {"NAN", '.'}, {"nan", ','}, {"-nan", '.'}, {"INF", '.'}, {"-INF", ','}, {"inf", '.'},
               {"infinity", '.'}, {"-Infinity", ','}, {"1e5000", '.'}, {"-1E99999", ','}};
    for (const auto& c : bad) {
        try {
            ParseNumber(c.text, c.separator);
            // Reached only if ParseNumber returns instead of throwing.
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.what(), "'" + std::string(c.text) + "' is not a valid floating point value");
        }
    }
}

TEST(NumericKeyFilter, PassesDigitsSeparatorsMinusAndBackspaceOnly)
{
    const std::string passing = "0123456789,-.\b";
    // Runs over the 256 values of a signed char. The counter is an int because a char could not
    // reach 128 to end the loop.
    for (int code = -128; code < 128; ++code) {
        const char c = static_cast<char>(code);
        const bool passes = passing.find(c) != std::string::npos;
        // A refused key is turned into EscapeKey rather than dropped.
        EXPECT_EQ(NumericKeyFilter(c), passes ? c : EscapeKey) << "character " << code;
    }
}

} // namespace

} // namespace taon
