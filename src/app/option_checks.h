#pragma once

#include <CLI/CLI.hpp>

// Checks of option values, each with a message that says what the option takes.
CLI::Validator WholeStepCount();
CLI::Validator LawName();
CLI::Validator NumberWithFullStop();
CLI::Validator OneCharacter();
