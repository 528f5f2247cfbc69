#include "model/round_trip_text.h"

#include <charconv>
#include <cmath>

namespace taon {

namespace {
constexpr int SignificantDigits = 21;
}

std::string RoundTripText(Extended value)
{
    // The comparison, unlike a look at the exponent bits, also finds the invalid patterns.
    if (value != value)
        return std::signbit(value) ? "-NAN" : "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, SignificantDigits);
    return std::string(buffer, written.ptr);
}

} // namespace taon
