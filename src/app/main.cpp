#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"

int main(int argc, char** argv)
{
    // A file-size limit must fail the write (and be reported), not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::setlocale(LC_ALL, "");
    const char localeSeparator = *std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");

    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintUsage(std::cout);
        return ExitOk;
    }
    return RunCommandLine(args, localeSeparator, std::cout, std::cerr);
}
