// Prints every headless subcommand, one a line in the order of the usage: its name, a tab and its
// description. The build writes a manual page for each line, so a new subcommand gets its page
// from its own --help with nothing written for it.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/subcommands.h"

int main()
{
    CLI::App program;
    for (const auto& subcommand : taon::DeclareSubcommands(program))
        std::cout << subcommand->Parser().get_name() << '\t' << subcommand->Parser().get_description() << '\n';
    return 0;
}
