#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dynamics/laws.h"
#include "model/taon_state.h"

namespace CLI {
class App;
class Option;
}

namespace taon {

// Declares an option or argument that names a file: an empty name is a wrong argument, as no
// file has it. Every subcommand declares its file names with it.
CLI::Option* AddFileOption(CLI::App& parser, const std::string& name, std::string& value,
                           const std::string& description);

// The values of the subcommands' options, read from their texts; a text that is no such value
// is a UsageError that says what the option takes.

// A whole number from least to most, the value of the named option (--every, --frames, ...).
std::int32_t WholeNumberOption(const std::string& option, const std::string& text, std::int32_t least,
                               std::int32_t most = INT32_MAX);
// --steps: a whole number from 0 to 2147483647.
std::int32_t StepCountOption(const std::string& text);
// --law: the command-line name of a law (law_descriptor.h).
Law LawOption(const std::string& text);
// --dt: a number with a full stop as decimal separator.
Extended TimeStepOption(const std::string& text);
// --decimal-separator: one printable ASCII character that is no digit, sign, E or tab, so the
// listing's numbers and cells stay unambiguous.
char SeparatorOption(const std::string& text);

// --follow: "cm" (none: the centre of mass of the present taons) or a slot number 1 to 48.
std::optional<int> FollowOption(const std::string& text);

// --size: WIDTHxHEIGHT in pixels, each from 1 to MaxPictureSide.
struct PictureSize {
    int width = 0, height = 0;
};
inline constexpr int MaxPictureSide = 16384;
PictureSize PictureSizeOption(const std::string& text);

} // namespace taon
