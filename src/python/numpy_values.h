#pragma once

#include <pybind11/numpy.h>

#include <array>
#include <string>
#include <vector>

#include "model/taon_state.h"

namespace taon {

namespace py = pybind11;

// Between the ensemble's values and NumPy, bit for bit: every extended number is a NumPy
// longdouble (the same x87 format), never a Python float or a double.

// A NumPy longdouble scalar with the value's bits. pybind11's own conversion of a long double
// goes through a Python float, which would round it to a double.
py::object ExtendedScalar(Extended value);

// The extended number a script gives for the named quantity: a NumPy longdouble, an integer, or a
// decimal text read as the command line reads --dt ("0.0001"). Python floats and other doubles are
// refused, so that no value is rounded to a double unnoticed. Throws TypeError or ValueError.
Extended ExtendedFrom(py::handle value, const std::string& name);

// The named array a script gives, of the shape given and of extended numbers or integers, as a
// C-ordered longdouble array. Throws TypeError or ValueError.
py::array_t<Extended> ExtendedArrayFrom(py::handle value, const std::string& name,
                                        const std::vector<py::ssize_t>& shape);

// The named array of truth values a script gives, of the shape given.
py::array_t<bool> TruthArrayFrom(py::handle value, const std::string& name, const std::vector<py::ssize_t>& shape);

// The arrays a script reads are copies, handed out read-only: writing into one would change
// nothing in the ensemble, and the script would not know it. Row k is slot k + 1.

// One value per slot.
py::array_t<Extended> SlotValuesArray(const ExtendedSlots& values);
// Per slot the three components of the positions or of the velocities.
py::array_t<Extended> SlotVectorsArray(const TaonState& state, const std::array<ComponentPair, Axes>& components);
// Per slot whether it holds a taon.
py::array_t<bool> PresenceArray(const TaonState& state);
// One vector's three components.
py::array_t<Extended> VectorArray(const std::array<Extended, Axes>& components);

// The component of the slot's vector, one of the positions or of the velocities.
inline Extended Component(const TaonState& state, const std::array<ComponentPair, Axes>& components, int slot, int axis)
{
    return (state.*components[axis].committed)[slot];
}

} // namespace taon
