#pragma once

#include <bit>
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
    // A load of exactly the two bytes: the compiler would load more, past the end of the value
    // just stored, and such a load waits until the store has left for the cache.
    std::uint32_t signAndExponent;
    asm("movzwl 8(%1), %0" : "=r"(signAndExponent) : "r"(&value), "m"(value));
    bits.signAndExponent = static_cast<std::uint16_t>(signAndExponent);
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

// x below 2^63 in magnitude rounded to the nearest integer (ties to even, as the default control
// word rounds), as an integer: a store of the integer, cheaper than a store of the whole extended
// value. Rounds the way adding and subtracting RoundingShift does.
inline std::int64_t IntegerOf(Extended x)
{
    std::int64_t integer;
    asm("fistpll %0" : "=m"(integer) : "t"(x) : "st");
    return integer;
}

// 2^n for -1022 <= n <= 1023, as a double: multiplying by it is a load of 8 bytes, not 10.
inline double DoublePowerOfTwo(int n)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

// The value, computed where this stands: the compiler would compute it next to its use, among
// other work, and then hold more values at once than the x87 unit's eight registers (the rest
// go through memory, a 10-byte store and reload in the middle of a chain).
inline Extended ComputedHere(Extended value)
{
    asm volatile("" : "+t"(value));
    return value;
}

// The value, hidden from the compiler: arithmetic on it happens at run time and raises its flags.
inline Extended AtRunTime(Extended value)
{
    asm volatile("" : "+m"(value));
    return value;
}

} // namespace taon
