/*
 * Turns option texts into checked values, and throws a UsageError that quotes the text when it
 * cannot. Whole numbers, slots and picture sides share WholeNumber, which reports failure as an
 * empty optional so that each caller can word its own message. AddFileOption works earlier: its
 * check hangs on the parser, so an empty file name is refused during parsing.
 */
#include "app/option_values.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>

#include "app/subcommand.h"
#include "documents/quoted_name.h"
#include "dynamics/law_descriptor.h"
#include "model/errors.h"
#include "model/number_text.h"

namespace taon {

namespace {

// The whole number the text is, when it is one from least to most.
std::optional<std::int32_t> WholeNumber(std::string_view text, std::int32_t least, std::int32_t most)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so "12x" is refused, and so are an empty text and
    // "+5", as from_chars takes no plus sign. A number too large for 32 bits sets error instead of
    // wrapping.
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

} // namespace

CLI::Option* AddFileOption(CLI::App& parser, const std::string& name, std::string& value,
                           const std::string& description)
{
    return parser.add_option(name, value, description)->check([](const std::string& text) {
        return text.empty() ? std::string("a file name cannot be empty") : std::string();
    });
}

std::int32_t WholeNumberOption(const std::string& option, const std::string& text, std::int32_t least,
                               std::int32_t most)
{
    if (const auto value = WholeNumber(text, least, most))
        return *value;
    throw UsageError(option + " takes a whole number from " + std::to_string(least) + " to " + std::to_string(most) +
                     ", not '" + EscapedText(text) + "'");
}

std::int32_t StepCountOption(const std::string& text) { return WholeNumberOption("--steps", text, 0); }

Law LawOption(const std::string& text)
{
    if (const LawDescriptor* law = LawNamed(text))
        return law->law;
    throw UsageError("--law takes " + LawNames(", ", " or ") + ", not '" + EscapedText(text) + "'");
}

Extended TimeStepOption(const std::string& text)
{
    // The ConversionError is turned into a UsageError, so a bad --dt counts as a wrong argument.
    try {
        return ParseNumber(text, '.');
    } catch (const ConversionError& error) {
        throw UsageError("--dt: " + EscapedText(error.what()));
    }
}

char SeparatorOption(const std::string& text)
{
    const std::string option = "--decimal-separator";
    const std::string quoted = "'" + EscapedText(text) + "'";
    // Bytes that continue a character do not count: "·" and "€" are one character each.
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
    if (characters != 1)
        throw UsageError(option + " takes one character, not " + quoted);
    // "€" passes the count above as one character but has three bytes, and the result is a single
    // char, so it is refused here with its size.
    if (text.size() != 1)
        throw UsageError(option + " takes a character of one byte (ASCII); " + quoted + " takes " +
                         std::to_string(text.size()));
    const char c = text[0];
    // The cast is needed because isprint is undefined for a negative char. A tab is let through
    // although it is not printable, so that the next check can refuse it with the real reason.
    if (!std::isprint(static_cast<unsigned char>(c)) && c != '\t')
        throw UsageError(option + " takes a printable character, not " + quoted);
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == 'E' || c == 'e' || c == '\t')
        throw UsageError(option + " cannot be " + quoted +
                         ": in the listing a digit, a sign, E or a tab could not be told from the separator");
    return c;
}

std::optional<int> FollowOption(const std::string& text)
{
    // The empty result is a valid choice here, not a failure; failures throw.
    if (text == "cm")
        return std::nullopt;
    if (const auto slot = WholeNumber(text, 1, MaxTaons))
        return *slot;
    throw UsageError("--follow takes cm or a slot number from 1 to " + std::to_string(MaxTaons) + ", not '" +
                     EscapedText(text) + "'");
}

PictureSize PictureSizeOption(const std::string& text)
{
    // The first x splits the text: "640x480" gives 640 and 480, while "640x480x2" leaves "480x2"
    // as the height, which WholeNumber refuses.
    const std::size_t x = text.find('x');
    if (x != std::string::npos) {
        const auto width = WholeNumber(std::string_view(text).substr(0, x), 1, MaxPictureSide);
        const auto height = WholeNumber(std::string_view(text).substr(x + 1), 1, MaxPictureSide);
        if (width && height)
            return {*width, *height};
    }
    throw UsageError("--size takes WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(MaxPictureSide) +
                     ", not '" + EscapedText(text) + "'");
}

} // namespace taon
