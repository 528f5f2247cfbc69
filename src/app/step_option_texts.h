#pragma once

#include <optional>
#include <string>

#include "dynamics/integrator.h"

namespace CLI {
class App;
class Option;
}

namespace taon {

// The options that say how the steps of a subcommand run, as the window's controls do: --law,
// --dt, --cool and --blockade, and how many threads they take (--threads). Declared on each
// subcommand that runs steps, read once parsed.
class StepOptionTexts {
public:
    void Declare(CLI::App& parser);
    // Throws UsageError for a law or time step that is none.
    StepOptions Options() const;
    std::optional<Extended> Dt() const;
    // Sets the threads of the steps to come; throws UsageError for a number that is none.
    void ApplyThreads() const;

private:
    std::string law_ = "E", dt_, threads_;
    bool cool_ = false, blockade_ = false;
    CLI::Option* dtOption_ = nullptr;
    CLI::Option* threadsOption_ = nullptr;
};

} // namespace taon
