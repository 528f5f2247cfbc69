#pragma once

#include <optional>
#include <string>

#include "documents/taon_file.h"
#include "dynamics/integrator.h"
#include "model/taon_state.h"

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

// The state a headless subcommand starts from: the taon file with all its fields (dt, annihilation
// distance and switch included), its dt replaced when one is given, and the picture points it
// syncs. The file's bytes stay in record, whose padding a later save carries over. Throws FileError.
TaonState LoadRunInput(const std::string& input, std::optional<Extended> dt, TaonFileRecord& record,
                       PicturePoints& points);

} // namespace taon
