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
// --dt, --cool and --blockade. Declared on each subcommand that runs steps, read once parsed.
class StepOptionTexts {
public:
    void Declare(CLI::App& parser);
    // Throws UsageError for a law or time step that is none.
    StepOptions Options() const;
    std::optional<Extended> Dt() const;

private:
    std::string law_ = "E", dt_;
    bool cool_ = false, blockade_ = false;
    CLI::Option* dtOption_ = nullptr;
};

} // namespace taon
