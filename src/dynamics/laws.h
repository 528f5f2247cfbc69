#pragma once

#include "model/sine_cosine.h"
#include "model/taon_state.h"

namespace taon {

// The laws in the order of their descriptors (law_descriptor.h).
enum class Law { E, PE, SE, SPE, PES };
inline constexpr int LawCount = 5;

inline constexpr Extended LawC = 5;
inline constexpr Extended LawD = 0.1L;
inline constexpr Extended LawC2 = 5;
inline constexpr Extended LawD2 = 0.05L;

// The PES law's scale P of its w term and the weights of its u and w terms.
inline constexpr Extended LawP = 0.1L * LawD2;
inline constexpr Extended PesWeightU = 3 / LawD;
inline constexpr Extended PesWeightW = 0.4L / LawP;

// The SE and SPE laws' warped distance s = r + C sin(D r) and its slope s' = 1 + C D cos(D r).
// From sin(D r) and cos(D r) given, for a caller that takes both at once.
inline Extended WarpedFromSine(Extended r, Extended sine) { return r + LawC * sine; }
inline Extended WarpedSlopeFromCosine(Extended cosine) { return 1 + LawC * LawD * cosine; }
inline Extended Warped(Extended r) { return WarpedFromSine(r, Sine(LawD * r)); }
inline Extended WarpedSlope(Extended r) { return WarpedSlopeFromCosine(Cosine(LawD * r)); }

// Radial factor f(r) of the law for a partner with parameters a and b, its descriptor's: positive
// pushes the moving taon away, negative pulls it in. Raises floating-point flags on faults; the
// caller tests them.
Extended RadialFactor(Law law, Extended r, Extended a, Extended b);

enum class Axis { X, Y, Z };

// One acceleration component of present slot i: the sum over all other present partners, in slot
// order, of f(r) * c / r with c the coordinate difference, from the committed positions.
// Throws FloatError on the first partner whose term faults.
Extended Force(const TaonState& state, Law law, int i, Axis axis);

} // namespace taon
