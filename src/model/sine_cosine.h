#pragma once

#include "model/taon_state.h"

namespace taon {

// Sine and cosine within one unit in the last place for |x| < 2^32, from exactly rounded
// operations only, so that every x86-64 machine gives the same bits. Beyond 2^32 the argument is
// reduced exactly modulo the extended value nearest 2 pi: a fixed value in [-1, 1], not the
// accurate one. Infinities are invalid operations, NaNs pass through, as with the C library.
Extended Sine(Extended x);
Extended Cosine(Extended x);

// Both at once, with the same bits as the two functions.
struct SineAndCosine {
    Extended sine, cosine;
};
SineAndCosine SineCosine(Extended x);

} // namespace taon
