/*
 * Turns arbitrary bytes into text that can be shown in a message. EscapedText walks the input one
 * UTF-8 sequence at a time, copying printable sequences and replacing the others with escapes;
 * QuotedName adds the quotes.
 */
#include "documents/quoted_name.h"

#include <cstdio>

namespace taon {

namespace {

// The length of the UTF-8 sequence that starts the text, or 0 when it starts with no valid one.
std::size_t SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    // 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would pass U+10FFFF, so they
    // get length 0.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                                               : 0;
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80)
            return 0;
    // Overlong forms and surrogates are no characters.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) >= 0xA0) || (lead == 0xF0 && byte(1) < 0x90) ||
        (lead == 0xF4 && byte(1) >= 0x90))
        return 0;
    return length;
}

std::string Escape(const char* format, unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string EscapedText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        const auto lead = static_cast<unsigned char>(text[0]);
        // Only one byte is dropped, so decoding resumes at the next: 0xC3 followed by "A" gives
        // \xC3 and then a plain A.
        if (length == 0) {
            escaped += Escape("\\x%02X", lead);
            text.remove_prefix(1);
            continue;
        }
        if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0)
            escaped += Escape("\\u%04X", static_cast<unsigned char>(text[1]));
        else if (lead == '\n')
            escaped += "\\n";
        else if (lead == '\t')
            escaped += "\\t";
        else if (lead == '\r')
            escaped += "\\r";
        else if (lead == '\\' || lead == '"')
            escaped += std::string("\\") + static_cast<char>(lead);
        else if (lead < 0x20 || lead == 0x7F)
            escaped += Escape("\\x%02X", lead);
        else
            escaped += text.substr(0, length);
        text.remove_prefix(length);
    }
    return escaped;
}

std::string QuotedName(std::string_view name) { return '"' + EscapedText(name) + '"'; }

} // namespace taon
