#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "documents/atomic_file.h"
#include "dynamics/diagnostics.h"

namespace taon {

class AtomicFileWriter;

// "run --diagnostics FILE.csv": the energy and momenta of the recorded steps as CSV,
// "step,time,kinetic,potential,energy,corrected_energy,relative_energy_error,momentum_x,...,
// angular_momentum_z", numbers as round-trip texts; the relative error is |E - E0| / |E0| with E0
// the energy at step 0. The file appears only at Commit, whole; until then an old file stays.
class RunDiagnostics {
public:
    // Throws FileError when the file cannot be made. Records step 0.
    RunDiagnostics(const std::string& name, const TaonState& start, const StepOptions& options,
                   PipeWrites pipe = PipeWrites::WaitWhenFull);
    ~RunDiagnostics();

    // After every step, cheaply: notes an annihilation.
    void AfterStep(const TaonState& state, std::int64_t step) { annihilations_.AfterStep(state, step); }
    void Record(std::int64_t step, const TaonState& state);
    // Writes the file, and says on err what the last recorded step found not conserved.
    void Commit(std::ostream& err);

private:
    std::unique_ptr<AtomicFileWriter> file_;
    StepOptions options_;
    AnnihilationWatch annihilations_;
    Extended firstEnergy_ = 0;
    Diagnostics last_;
    std::string row_;
};

} // namespace taon
