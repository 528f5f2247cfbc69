#pragma once

#include <memory>
#include <vector>

#include "app/subcommand.h"

namespace taon {

// Every headless subcommand, declared on the program's parser, in the order of the usage.
std::vector<std::unique_ptr<Subcommand>> DeclareSubcommands(CLI::App& program);

} // namespace taon
