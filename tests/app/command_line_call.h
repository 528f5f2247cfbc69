#pragma once

#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/command_line.h"

namespace taon {

struct Outcome {
    int exitCode;
    std::string out, err;
};

// Runs the command line in this process with its two outputs captured.
inline Outcome Call(const std::vector<std::string>& args, char localeSeparator = '.', bool errIsTerminal = false)
{
    std::ostringstream out, err;
    const int code = RunCommandLine(args, localeSeparator, out, err, errIsTerminal);
    return {code, out.str(), err.str()};
}

// Starts the built program with args, its standard error to errFile; returns its process id.
inline pid_t StartProgram(const std::vector<std::string>& args, const std::filesystem::path& errFile)
{
    std::vector<char*> argv{const_cast<char*>(TALTOMERIX3_BINARY)};
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err, STDERR_FILENO);
        ::execv(TALTOMERIX3_BINARY, argv.data());
        ::_exit(127);
    }
    ::close(err);
    return child;
}

} // namespace taon
