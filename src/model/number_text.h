#pragma once

#include <string>
#include <string_view>

#include "model/taon_state.h"

namespace taon {

// The program's one number format: 15 significant digits, fixed notation from 1E-4 up to below
// 1E15 in magnitude, exponent notation otherwise ("1E-5", "2.5E15"); "NAN", "INF", "-INF".
std::string FormatNumber(Extended value, char decimalSeparator);

// Reads a typed number with the given decimal separator; the whole text must be the number, and a
// finite one: "NAN", "inf" or a number beyond the extended range would spoil every later step.
// Throws ConversionError "'<text>' is not a valid floating point value".
Extended ParseNumber(std::string_view text, char decimalSeparator);

} // namespace taon
