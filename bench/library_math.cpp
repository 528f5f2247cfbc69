// The C library's functions under the model's names, for the literal step built a second time as
// the reference of speed (see CMakeLists.txt, which renames the model's functions in this
// library's sources).
#include <cmath>

#include "model/exponential.h"
#include "model/logarithm.h"
#include "model/sine_cosine.h"

namespace taon {

Extended Exponential(Extended x) { return expl(x); }
Extended Logarithm(Extended x) { return logl(x); }
Extended Sine(Extended x) { return sinl(x); }
Extended Cosine(Extended x) { return cosl(x); }

} // namespace taon
