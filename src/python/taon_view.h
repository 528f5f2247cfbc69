#pragma once

#include <pybind11/numpy.h>

#include <string>

#include "python/simulation.h"

namespace taon {

namespace py = pybind11;

// One slot of a simulation, for scripts that read and change a taon at a time. It holds on to the
// simulation, so it stays valid as long as the script keeps it, and it reads and writes the
// simulation itself, never a copy.
class TaonView {
public:
    // Throws IndexError unless the slot is one of 1 to 48.
    TaonView(py::object simulation, int slot);

    int Slot() const { return slot_; }
    py::object Parameter(ExtendedSlots TaonState::*parameter) const;
    void SetParameter(ExtendedSlots TaonState::*parameter, py::handle value, const std::string& name);
    py::array Vector(SlotVectors vectors) const;
    void SetVector(SlotVectors vectors, py::handle value, const std::string& name);
    bool Present() const;
    void SetPresent(bool present);
    std::string Description() const;

private:
    Simulation& Owner() const;

    py::object simulation_;
    int slot_;
};

} // namespace taon
