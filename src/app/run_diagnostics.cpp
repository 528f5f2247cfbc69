/*
 * Turns chosen states of a run into CSV rows and keeps the newest diagnostics for the closing
 * remarks. Construction writes the header and the row of step 0, whose energy every relative error
 * refers to. Record appends a row; Commit first commits the file, then reports from the last row.
 * AfterStep belongs between them, since Record hands Diagnose the first removal noted there.
 */
#include "app/run_diagnostics.h"

#include <cmath>
#include <ostream>

#include "documents/atomic_file_writer.h"
#include "model/round_trip_text.h"

namespace taon {

RunDiagnostics::RunDiagnostics(const std::string& name, const TaonState& start, const StepOptions& options,
                               PipeWrites pipe)
    : file_(std::make_unique<AtomicFileWriter>(name, pipe)), options_(options)
{
    file_->Append("step,time,kinetic,potential,energy,corrected_energy,relative_energy_error,"
                  "momentum_x,momentum_y,momentum_z,angular_momentum_x,angular_momentum_y,angular_momentum_z\n");
    annihilations_.Start(start);
    // Set before Record, which compares with this energy even in the row of step 0.
    firstEnergy_ = Diagnose(start, options_).energy;
    Record(0, start);
}

RunDiagnostics::~RunDiagnostics() = default;

void RunDiagnostics::Record(std::int64_t step, const TaonState& state)
{
    last_ = Diagnose(state, options_, annihilations_.FirstRemoval());
    row_ = std::to_string(step);
    const auto add = [this](Extended value) {
        row_ += ',';
        row_ += RoundTripText(value);
    };
    for (Extended value : {step * state.Dt, last_.kinetic, last_.potential, last_.energy, last_.correctedEnergy})
        add(value);
    // The comma comes even when there is no relative error: the field stays empty and the momentum
    // columns keep their places.
    row_ += ',';
    if (const auto error = RelativeEnergyError(last_.energy, firstEnergy_))
        row_ += RoundTripText(*error);
    for (const auto& vector : {last_.momentum, last_.angularMomentum})
        for (Extended component : vector)
            add(component);
    row_ += '\n';
    file_->Append(row_);
}

void RunDiagnostics::Commit(std::ostream& err)
{
    file_->Commit();
    const struct {
        const char* name;
        const Conservation& kept;
    } quantities[] = {{"energy", last_.energyKept},
                      {"momentum", last_.momentumKept},
                      {"angular momentum", last_.angularMomentumKept}};
    for (const auto& quantity : quantities)
        if (!quantity.kept.conserved)
            err << "The " << quantity.name << " is not conserved here: " << quantity.kept.reason << ".\n";
}

} // namespace taon
