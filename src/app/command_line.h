#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/exit_status.h"

namespace taon {

// Runs a headless subcommand ("run", "list", ...) or "--help", given the arguments after the
// program name, and returns the exit status. localeSeparator is the decimal separator of the
// user's locale, used by "list" by default; errIsTerminal lets a long run show its progress on err.
int RunCommandLine(const std::vector<std::string>& args, char localeSeparator, std::ostream& out, std::ostream& err,
                   bool errIsTerminal = false);

// The taon file the window opens when the arguments are nothing but its name (no subcommand's
// name, no option; an existing file, or a name with a folder or the extension .tao in it);
// otherwise nothing, and the arguments are a headless command.
std::optional<std::string> FileForTheWindow(const std::vector<std::string>& args);

void PrintUsage(std::ostream& out);

} // namespace taon
