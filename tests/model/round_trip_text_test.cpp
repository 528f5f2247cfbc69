/*
 * Checks that the text written for an extended number gives the same ten bytes when the C library
 * reads it back. ExpectRoundTrip does this for one value, and the tests feed it the edges of the
 * range, random normal numbers and random subnormals. NaNs and invalid patterns are tested apart,
 * because only their sign survives in the text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "model/round_trip_text.h"
#include "taon_fixtures.h"

namespace taon {

namespace {

using Limits = std::numeric_limits<Extended>;

// The ten bytes of the value read back from its text by the C library, as any other tool would.
std::array<std::uint8_t, 10> ReadBack(const std::string& text)
{
    char* end = nullptr;
    const Extended value = std::strtold(text.c_str(), &end);
    // strtold stops at the first character it can't use, so the end pointer has to be at the
    // terminator; otherwise a text with a valid beginning would pass.
    EXPECT_EQ(*end, '\0') << "'" << text << "' was not read whole";
    return fixtures::ExtendedBytes(value);
}

void ExpectRoundTrip(Extended value)
{
    const std::string text = RoundTripText(value);
    // Compares bytes and not numbers, because 0 == -0 would hide a lost sign.
    EXPECT_EQ(ReadBack(text), fixtures::ExtendedBytes(value)) << text;
    // Without blanks and commas the text can stand as one field in a line separated by either.
    EXPECT_EQ(text.find_first_of(", "), std::string::npos) << text;
}

TEST(RoundTripText, ReadsBackToTheSameBitsAtTheEdgesOfTheRange)
{
    // Includes the neighbours that too few digits would merge, such as 1 and 1 + epsilon, the
    // largest subnormal, and 2^64 - 1, which uses all 64 bits of the significand.
    const Extended edges[] = {0,
                              -0.0L,
                              1,
                              -1,
                              0.1L,
                              1.0L / 3,
                              2.0L / 3,
                              Limits::max(),
                              Limits::lowest(),
                              Limits::min(),
                              -Limits::min(),
                              Limits::denorm_min(),
                              -Limits::denorm_min(),
                              Limits::min() / 3,
                              Limits::min() - Limits::denorm_min(),
                              Limits::epsilon(),
                              1 + Limits::epsilon(),
                              1e-4L,
                              9.99999999999999999999e-5L,
                              1e21L,
                              999999999999999999999.0L,
                              18446744073709551615.0L,
                              Limits::infinity(),
                              -Limits::infinity()};
    for (const Extended value : edges)
        ExpectRoundTrip(value);
}

TEST(RoundTripText, ReadsBackToTheSameBitsForRandomPatterns)
{
    std::mt19937_64 random(11);
    int checked = 0;
    // Only patterns that reach the check are counted, so the skipped ones don't reduce the 20000.
    while (checked < 20000) {
        std::uint8_t bytes[10];
        const std::uint64_t significand = random() | (1ull << 63); // the integer bit of a normal number
        const std::uint16_t signAndExponent = static_cast<std::uint16_t>(random());
        std::memcpy(bytes, &significand, 8);
        std::memcpy(bytes + 8, &signAndExponent, 2);
        if ((signAndExponent & 0x7fff) == 0x7fff || (signAndExponent & 0x7fff) == 0)
            continue; // infinities, NaNs and denormals have their own cases
        ExpectRoundTrip(fixtures::ExtendedFromBytes(bytes));
        ++checked;
    }
    for (int k = 0; k < 5000; ++k) {
        std::uint8_t bytes[10] = {};
        // No integer bit: with it and a zero exponent the pattern is no valid number.
        const std::uint64_t significand = (random() >> 1) >> (random() % 63);
        std::memcpy(bytes, &significand, 8);
        // The bytes are in little-endian order, so the last one holds the sign and the upper
        // exponent bits. 0x80 sets the sign and leaves the exponent 0.
        bytes[9] = k % 2 ? 0x80 : 0; // denormals of either sign
        ExpectRoundTrip(fixtures::ExtendedFromBytes(bytes));
    }
}

TEST(RoundTripText, WritesPlainTextsOtherToolsRead)
{
    EXPECT_EQ(RoundTripText(0), "0");
    EXPECT_EQ(RoundTripText(-0.0L), "-0");
    EXPECT_EQ(RoundTripText(1.5L), "1.5");
    EXPECT_EQ(RoundTripText(-1234567.25L), "-1234567.25");
    // The stored number is slightly above 0.1, and 21 significant digits show it. That many are
    // enough to tell apart any two numbers with a 64-bit significand.
    EXPECT_EQ(RoundTripText(0.1L), "0.100000000000000000001");
    // Below 1e-4 the text changes to an exponent of at least two digits.
    EXPECT_EQ(RoundTripText(0.0000152587890625L), "1.52587890625e-05"); // 2^-16
    EXPECT_EQ(RoundTripText(Limits::infinity()), "INF");
    EXPECT_EQ(RoundTripText(-Limits::infinity()), "-INF");
}

TEST(RoundTripText, NaNsAndInvalidPatternsBecomeNaNOfTheirSign)
{
    // The last two bytes read as 0x3fff, the exponent field of 1, but byte 7 is 0x40 where a valid
    // number has its top bit set.
    std::uint8_t unnormal[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xff, 0x3f}; // no integer bit, exponent not 0
    std::uint8_t negativeUnnormal[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xc0};
    EXPECT_EQ(RoundTripText(Limits::quiet_NaN()), "NAN");
    EXPECT_EQ(RoundTripText(-Limits::quiet_NaN()), "-NAN");
    EXPECT_EQ(RoundTripText(Limits::signaling_NaN()), "NAN");
    EXPECT_EQ(RoundTripText(fixtures::ExtendedFromBytes(unnormal)), "NAN");
    EXPECT_EQ(RoundTripText(fixtures::ExtendedFromBytes(negativeUnnormal)), "-NAN");
    for (const char* text : {"NAN", "-NAN"}) {
        const Extended value = std::strtold(text, nullptr);
        EXPECT_TRUE(std::isnan(value));
        // A NaN is unequal to everything, so its sign has to be read with signbit.
        EXPECT_EQ(std::signbit(value), text[0] == '-');
    }
}

} // namespace

} // namespace taon
