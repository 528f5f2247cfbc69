/*
 * Converts extended values to display text and typed text back to values. The standard conversions
 * ignore the locale and know only the full stop, so the separator is swapped after writing and
 * before reading.
 */
#include "model/number_text.h"

#include <charconv>
#include <cmath>

#include "model/errors.h"

namespace taon {

std::string FormatNumber(Extended value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Also catches negative zero, which would otherwise print as "-0".
    if (value == 0)
        return "0";

    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, written.ptr);

    const auto exponentAt = text.find('e');
    // Drops the plus sign and the exponent's leading zeros: "1.5e-05" becomes "1.5E-5", "1e+15"
    // becomes "1E15".
    if (exponentAt != std::string::npos) {
        const char sign = text[exponentAt + 1];
        std::string digits = text.substr(exponentAt + 2);
        digits.erase(0, digits.find_first_not_of('0'));
        text = text.substr(0, exponentAt) + "E" + (sign == '-' ? "-" : "") + digits;
    }
    const auto pointAt = text.find('.');
    if (pointAt != std::string::npos)
        text[pointAt] = decimalSeparator;
    return text;
}

Extended ParseNumber(std::string_view text, char decimalSeparator)
{
    std::string mapped(text);
    bool convertible = true;
    // With a comma as separator "1,5" is read as 1.5, while "1.5" is refused.
    for (char& c : mapped) {
        if (c == '.' && decimalSeparator != '.')
            convertible = false; // a separator the locale does not use
        else if (c == decimalSeparator)
            c = '.';
    }
    Extended value = 0;
    if (convertible && !mapped.empty()) {
        const char* first = mapped.data();
        const char* last = first + mapped.size();
        const auto [end, error] = std::from_chars(first, last, value);
        // Reaching the end rejects trailing characters, as in "1.5x"; from_chars itself takes
        // neither leading blanks nor a plus sign.
        if (error == std::errc() && end == last && std::isfinite(value))
            return value;
    }
    throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace taon
