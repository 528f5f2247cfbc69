#pragma once

#include "model/taon_state.h"

namespace taon {

// The model's logarithm as a declaration only, for the reference step, whose sources rename it
// to the C library's (see CMakeLists.txt): the model's own header defines it inline.
Extended Logarithm(Extended x);

} // namespace taon
