#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "documents/taon_file.h"
#include "dynamics/diagnostics.h"
#include "dynamics/integrator.h"
#include "dynamics/probe.h"
#include "model/taon_state.h"

namespace taon {

// The two vectors each slot holds.
enum class SlotVectors { Positions, Velocities };
const std::array<ComponentPair, Axes>& ComponentsOf(SlotVectors vectors);

// An ensemble as a script holds it: the state with its file record (whose padding bytes travel
// into later saves), the options of its steps and the number of steps done. Its steps are those
// of `taltomerix3 run`.
class Simulation {
public:
    // No taon, with the time step and annihilation distance a new window starts with.
    Simulation();
    // The ensemble a taon file's record holds, copies and points synced.
    explicit Simulation(const TaonFileRecord& record);
    static Simulation FromFile(const std::string& path);

    const TaonState& Ensemble() const { return state_; }
    const StepOptions& Options() const { return options_; }
    std::int64_t StepsDone() const { return stepsDone_; }

    void SetOptions(const StepOptions& options) { options_ = options; }
    void SetDt(Extended dt) { state_.Dt = dt; }
    void SetAnnDistance(Extended distance) { state_.AnnDistance = distance; }
    // Keeps the raw byte while the switch stays as it was, so a file's own non-zero byte is saved back.
    void SetAnnihilation(bool on);
    // A law parameter, TaonState::A or TaonState::B.
    void SetParameter(ExtendedSlots TaonState::*parameter, int slot, Extended value) { (state_.*parameter)[slot] = value; }
    // The slot's three components, committed, working copies and (for positions) picture point
    // alike, as an edit sets them.
    void SetVector(SlotVectors vectors, int slot, const Extended* components);
    // Keeps the raw byte while the slot stays as it was. The taons a script removes or adds are no
    // annihilation: the watch for one counts from the new taons on.
    void SetPresent(int slot, bool present);

    // The state stored into the record read last, bit for bit.
    TaonFileRecord Record() const;
    // Writes the record atomically; throws FileError.
    void Save(const std::string& path) const;

    // Performs up to count steps as a run does, calling afterEachStep after each; it returns false
    // to stop early. A floating-point fault throws FloatError from the step it broke off, with
    // the state as that step left it and StepsDone() still counting only the completed steps.
    void Steps(std::int64_t count, const std::function<bool()>& afterEachStep);

    void SetStepsDone(std::int64_t steps) { stepsDone_ = steps; }

    // The energy and momenta of the state under its options, with what keeps them from being
    // conserved: among that, the step whose annihilation first removed taons, if one did.
    Diagnostics Diagnose() const { return taon::Diagnose(state_, options_, annihilations_.FirstRemoval()); }
    AnnihilationStep FirstAnnihilation() const { return annihilations_.FirstRemoval(); }
    void SetFirstAnnihilation(AnnihilationStep step) { annihilations_.Start(state_, step); }

    // Whether Steps is at work in some thread. Only set and read under the interpreter's lock:
    // every access of a script goes through Idle, which throws TaonError meanwhile.
    void SetStepping(bool stepping) { stepping_ = stepping; }
    Simulation& Idle();
    const Simulation& Idle() const;

private:
    TaonState state_;
    PicturePoints points_;
    TaonFileRecord record_{};
    ProbeValues probe_;
    StepOptions options_;
    std::int64_t stepsDone_ = 0;
    AnnihilationWatch annihilations_;
    bool stepping_ = false;
};

} // namespace taon
