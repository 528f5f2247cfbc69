#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace taon {

// Exit statuses of the headless subcommands.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFileError = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitFloatFault = 3;

// Runs "run", "list" or "--help" with the arguments after the program name.
// localeSeparator is the decimal separator of the user's locale, used by "list" by default.
int RunCommandLine(const std::vector<std::string>& args, char localeSeparator, std::ostream& out, std::ostream& err);

void PrintUsage(std::ostream& out);

} // namespace taon
