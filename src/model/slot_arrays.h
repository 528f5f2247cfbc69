#pragma once

#include <array>
#include <cstring>
#include <limits>

namespace taon {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the model needs the 80-bit x87 extended type as long double");

inline constexpr int MaxTaons = 48;

// Per-slot arrays are indexed by slot number, 1 to MaxTaons; entry 0 is never used.
template <typename T>
using SlotArray = std::array<T, MaxTaons + 1>;
using Extended = long double;
using ExtendedSlots = SlotArray<Extended>;

// The same bits as an assignment, copied as bytes: an x87 load or store of the 10-byte value takes
// about four cycles, a copy of its 16 bytes one. The two may be the same value.
inline void CopyExtended(Extended& to, const Extended& from) { std::memmove(&to, &from, sizeof to); }

// Values held per axis are indexed 0, 1, 2 for x, y, z, so that code treating the axes alike is one loop.
inline constexpr int Axes = 3;

} // namespace taon
