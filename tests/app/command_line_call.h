#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "built_program.h"

namespace taon {

// Runs the command line in this process with its two outputs captured.
inline Outcome Call(const std::vector<std::string>& args, char localeSeparator = '.', bool errIsTerminal = false)
{
    std::ostringstream out, err;
    const int code = RunCommandLine(args, localeSeparator, out, err, errIsTerminal);
    return {code, out.str(), err.str()};
}

} // namespace taon
