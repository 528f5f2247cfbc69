#pragma once

#include <cstdint>
#include <cstring>

#include "model/taon_state.h"

namespace taon {

// The x87 extended format: a 64-bit significand with an explicit integer bit, then the sign bit
// and a 15-bit exponent biased by 16383.
inline constexpr int ExtendedExponentBias = 16383;

struct ExtendedBits {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
};

inline ExtendedBits BitsOf(Extended value)
{
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, sizeof bits.signAndExponent);
    return bits;
}

// 2^n for -16382 <= n <= 16383.
inline Extended PowerOfTwo(int n)
{
    Extended value = 0;
    const std::uint64_t significand = std::uint64_t{1} << 63;
    const auto signAndExponent = static_cast<std::uint16_t>(n + ExtendedExponentBias);
    std::memcpy(&value, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + 8, &signAndExponent, sizeof signAndExponent);
    return value;
}

// Adding this to a value below 2^62 in magnitude rounds it to an integer k, and the significand of
// the sum is then RoundingShiftSignificand + k.
inline constexpr Extended RoundingShift = 0x1.8p63L;
inline constexpr std::uint64_t RoundingShiftSignificand = 0xC000000000000000;

// The integer that x + RoundingShift holds.
inline std::int64_t ShiftedInteger(Extended shifted)
{
    return static_cast<std::int64_t>(BitsOf(shifted).significand - RoundingShiftSignificand);
}

// The value, hidden from the compiler: arithmetic on it happens at run time and raises its flags.
inline Extended AtRunTime(Extended value)
{
    asm volatile("" : "+m"(value));
    return value;
}

} // namespace taon
