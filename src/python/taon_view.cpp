/*
 * Lets a script read and change one slot by passing each access on to the simulation it holds.
 * Reads and writes of the slot's values go through Owner, which fetches the simulation and throws
 * while steps are running. Values are converted to and from NumPy on the way, so a value of the
 * wrong type or shape is refused before the simulation changes.
 */
#include "python/taon_view.h"

#include "model/number_text.h"
#include "python/numpy_values.h"

namespace taon {

TaonView::TaonView(py::object simulation, int slot) : simulation_(std::move(simulation)), slot_(slot)
{
    // The other methods index the ensemble with slot_ unchecked and rely on this test.
    if (slot < 1 || slot > MaxTaons)
        throw py::index_error("slot " + std::to_string(slot) + " is out of range: the slots are 1 to " +
                              std::to_string(MaxTaons));
}

// The reference is fetched anew for each call rather than stored, so the test for running steps is
// made each time.
Simulation& TaonView::Owner() const { return simulation_.cast<Simulation&>().Idle(); }

py::object TaonView::Parameter(ExtendedSlots TaonState::*parameter) const
{
    return ExtendedScalar((Owner().Ensemble().*parameter)[slot_]);
}

void TaonView::SetParameter(ExtendedSlots TaonState::*parameter, py::handle value, const std::string& name)
{
    Owner().SetParameter(parameter, slot_, ExtendedFrom(value, name));
}

py::array TaonView::Vector(SlotVectors vectors) const
{
    // An array of all slots is built and one row taken from it: slot 1 is row 0. The row is a view
    // and inherits the cleared write flag.
    return SlotVectorsArray(Owner().Ensemble(), ComponentsOf(vectors))[py::int_(slot_ - 1)].cast<py::array>();
}

void TaonView::SetVector(SlotVectors vectors, py::handle value, const std::string& name)
{
    // Conversion comes first, so Owner's test is made directly before the write and all three
    // components are known to be good.
    const py::array_t<Extended> components = ExtendedArrayFrom(value, name, {Axes});
    Owner().SetVector(vectors, slot_, components.data());
}

bool TaonView::Present() const { return Owner().Ensemble().Present[slot_] != 0; }

void TaonView::SetPresent(bool present) { Owner().SetPresent(slot_, present); }

std::string TaonView::Description() const
{
    const TaonState& state = Owner().Ensemble();
    const auto vector = [&](SlotVectors vectors) {
        std::string text = "(";
        for (int axis = 0; axis < Axes; ++axis)
            text += (axis ? ", " : "") + FormatNumber(Component(state, ComponentsOf(vectors), slot_, axis), '.');
        return text + ")";
    };
    return "<taltomerix.Taon slot " + std::to_string(slot_) + (state.Present[slot_] ? ", present" : ", absent") +
           ", A " + FormatNumber(state.A[slot_], '.') + ", B " + FormatNumber(state.B[slot_], '.') + ", position " +
           vector(SlotVectors::Positions) + ", velocity " + vector(SlotVectors::Velocities) + ">";
}

} // namespace taon
