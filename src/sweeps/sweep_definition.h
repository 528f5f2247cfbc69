#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/taon_state.h"
#include "model/errors.h"

namespace taon {

// A sweep file that cannot be read or is no valid sweep; the text names the file and, where one
// is to blame, the line: "ring.toml:7: dt: an empty list".
class SweepFileError : public TaonError {
public:
    using TaonError::TaonError;
};

// What one list of a sweep file sets; every list is one axis of the grid.
enum class SweepAxisKind { Input, Law, Dt, Cool, Blockade, Steps, SetA, ScaleA, SetB, ScaleB };

struct SweepAxis {
    SweepAxisKind kind;
    std::string column;              // its column in the summary
    std::vector<std::string> values; // the texts of its values, as the summary shows them
    std::vector<int> slots;          // for the settings of A and B: the slots they change
};

// A taon file a sweep starts from: an example by name or a file of the user's.
struct SweepInput {
    std::string name; // as the summary shows it
    std::string file; // where it is read from
    Extended dt = 0;  // its own time step, for the runs that keep it
};

// A sweep file, checked: its inputs exist and are taon files, each of its values is one of its
// key's kind.
struct SweepDefinition {
    std::string file; // the sweep file as named
    std::vector<SweepInput> inputs;
    // Input, Law, Dt, Cool, Blockade and Steps always, in this order, then the slot settings in
    // the file's order. A Dt axis without values keeps each input's own time step.
    std::vector<SweepAxis> axes;
    bool keepResults = true;      // write each run's result file
};

// Reads and checks a sweep file; examples are looked up in examplesFolder, files named relative to
// the sweep file's folder. Throws SweepFileError.
SweepDefinition ReadSweepFile(const std::string& name, const std::filesystem::path& examplesFolder);

} // namespace taon
