/*
 * Keeps an ensemble's state together with its picture points, its file record and the watch for
 * annihilations. A constructor fills the record from the state or the state from the record and
 * then starts the watch; setters and steps change the state, which is merged into a copy of the
 * record when Record or Save is called. The setters and Steps do not test whether steps are
 * running, so a caller has to come through Idle.
 */
#include "python/simulation.h"

#include <utility>

#include "dynamics/run_step.h"
#include "model/errors.h"

namespace taon {

namespace {

// The byte of a switch or presence set to on, keeping a non-zero byte that already says so.
std::uint8_t SwitchByte(std::uint8_t byte, bool on) { return on ? (byte ? byte : 1) : 0; }

} // namespace

const std::array<ComponentPair, Axes>& ComponentsOf(SlotVectors vectors)
{
    return vectors == SlotVectors::Positions ? PositionComponents : VelocityComponents;
}

Simulation::Simulation()
{
    state_.Count = MaxTaons;
    state_.Dt = StartDt;
    state_.AnnDistance = StartAnnDistance;
    StoreSnapshot(state_, record_);
    annihilations_.Start(state_);
}

Simulation::Simulation(const TaonFileRecord& record) : record_(record)
{
    state_.Count = MaxTaons;
    LoadSnapshot(record_, state_, points_);
    annihilations_.Start(state_);
}

Simulation Simulation::FromFile(const std::string& path)
{
    TaonFileRecord record{};
    ReadTaonFile(path, record);
    return Simulation(record);
}

// A byte of 255 stays 255 when switched on again, but becomes 1 after being switched off and on.
void Simulation::SetAnnihilation(bool on) { state_.AnnOn = SwitchByte(state_.AnnOn, on); }

// The slot is not checked here: it must be from 1 to 48, and components must point at three
// values.
void Simulation::SetVector(SlotVectors vectors, int slot, const Extended* components)
{
    for (int axis = 0; axis < Axes; ++axis)
        if (vectors == SlotVectors::Positions)
            SetPosition(state_, points_, axis, slot, components[axis]);
        else
            SetVelocity(state_, axis, slot, components[axis]);
}

void Simulation::SetPresent(int slot, bool present)
{
    state_.Present[slot] = SwitchByte(state_.Present[slot], present);
    // Restarting makes the watch compare with the presence just set; passing the first removal
    // back in keeps one found earlier from being forgotten.
    annihilations_.Start(state_, annihilations_.FirstRemoval());
}

TaonFileRecord Simulation::Record() const
{
    TaonFileRecord record = record_;
    StoreSnapshot(state_, record);
    return record;
}

void Simulation::Save(const std::string& path) const { WriteTaonFile(path, Record()); }

Simulation& Simulation::Idle()
{
    // as_const selects the const overload, which holds the test; without it this method would call
    // itself without end.
    std::as_const(*this).Idle();
    return *this;
}

const Simulation& Simulation::Idle() const
{
    if (stepping_)
        throw TaonError("the simulation is performing steps in another thread");
    return *this;
}

void Simulation::Steps(std::int64_t count, const std::function<bool()>& afterEachStep)
{
    for (std::int64_t step = 0; step < count; ++step) {
        // A fault leaves by exception from here, so the step is not counted. The count goes up
        // before the watch looks, so that a removal is noted under the number of the step that
        // caused it.
        RunStep(state_, points_, probe_, options_, ListedValues::Positions);
        ++stepsDone_;
        annihilations_.AfterStep(state_, stepsDone_);
        if (!afterEachStep())
            return;
    }
}

} // namespace taon
