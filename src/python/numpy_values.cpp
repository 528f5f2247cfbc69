/*
 * Passes numbers between a script and the ensemble in both directions. On the way in, NumPy's
 * asarray interprets the value, shape and element type are checked, and only then is it converted,
 * so the forcing conversion at the end meets just the types the checks let through. On the way
 * out, a new array is filled from the slots, which count from 1, and loses its write flag before
 * it is handed over.
 */
#include "python/numpy_values.h"

#include <algorithm>

#include "model/number_text.h"

namespace taon {

namespace {

// The numbers a script gives: NumPy's extended type, or integers, which it holds exactly.
bool ExtendedOrInteger(const py::dtype& type)
{
    // Kind 'f' covers doubles as well as the extended type, so the extended type is compared
    // exactly. Truth values have kind 'b' and do not pass.
    return type.kind() == 'i' || type.kind() == 'u' || type.equal(py::dtype::of<Extended>());
}

std::string TypeName(py::handle value) { return py::str(py::type::handle_of(value).attr("__name__")); }

std::string ShapeText(const std::vector<py::ssize_t>& shape)
{
    std::string text = "(";
    for (std::size_t k = 0; k < shape.size(); ++k)
        text += (k ? ", " : "") + std::to_string(shape[k]);
    // One dimension gets Python's trailing comma: {48} becomes (48,), {48, 3} becomes (48, 3) and
    // no dimensions ().
    return text + (shape.size() == 1 ? ",)" : ")");
}

// What the script gave as an array of the shape given; a TypeError or ValueError otherwise.
py::array ShapedArray(py::handle value, const std::string& name, const std::vector<py::ssize_t>& shape)
{
    py::array array;
    try {
        array = py::module_::import("numpy").attr("asarray")(value);
    } catch (const py::error_already_set&) {
        // Whatever error NumPy raised, the script sees a TypeError that names the quantity and the
        // shape wanted.
        throw py::type_error(name + " takes an array of shape " + ShapeText(shape) + ", not " + TypeName(value));
    }
    const std::vector<py::ssize_t> given(array.shape(), array.shape() + array.ndim());
    // The shapes must be equal; nothing is broadcast, so a single number does not fill an array of
    // shape (3,).
    if (given != shape)
        throw py::value_error(name + " takes an array of shape " + ShapeText(shape) + ", not " + ShapeText(given));
    return array;
}

const char* const DoubleAdvice = ": a double rounds most decimals otherwise than an extended number does, so "
                                 "the values must be given as numpy.longdouble (numpy.longdouble(x) or "
                                 ".astype(numpy.longdouble) takes a double's value as it is)";

template <typename T>
py::array_t<T> ReadOnly(py::array_t<T> array)
{
    // This has to follow the filling, because mutable_data throws on an array whose write flag is
    // off.
    array.attr("setflags")(py::arg("write") = false);
    return array;
}

py::array_t<Extended> NewExtendedArray(std::vector<py::ssize_t> shape) { return py::array_t<Extended>(shape); }

} // namespace

py::object ExtendedScalar(Extended value)
{
    // An array without dimensions holds one element, and indexing it with an empty tuple makes
    // NumPy return that element as a scalar of the same type.
    py::array_t<Extended> holder(std::vector<py::ssize_t>{});
    *holder.mutable_data() = value;
    return holder[py::tuple()];
}

Extended ExtendedFrom(py::handle value, const std::string& name)
{
    // Text is parsed before asarray sees it, as asarray would make a string array that the type
    // test below refuses.
    if (py::isinstance<py::str>(value)) {
        try {
            return ParseNumber(value.cast<std::string>(), '.');
        } catch (const std::exception& error) {
            throw py::value_error(name + ": " + error.what());
        }
    }
    const py::array array = py::module_::import("numpy").attr("asarray")(value);
    // A list of one number has a dimension and is refused. An int too large for 64 bits becomes an
    // object array and fails the type test.
    if (array.ndim() != 0 || !ExtendedOrInteger(array.dtype()) || py::isinstance<py::bool_>(value))
        throw py::type_error(name + " takes an extended number (numpy.longdouble), an int or a decimal text such as "
                                    "'0.0001', not " +
                             TypeName(value) + (array.dtype().kind() == 'f' ? DoubleAdvice : ""));
    // forcecast would convert a double just as readily; the test above is what keeps doubles out.
    return py::array_t<Extended, py::array::forcecast>::ensure(array).at();
}

py::array_t<Extended> ExtendedArrayFrom(py::handle value, const std::string& name,
                                        const std::vector<py::ssize_t>& shape)
{
    const py::array array = ShapedArray(value, name, shape);
    if (!ExtendedOrInteger(array.dtype()))
        throw py::type_error(name + " takes numpy.longdouble values or integers, not " +
                             std::string(py::str(array.dtype())) + (array.dtype().kind() == 'f' ? DoubleAdvice : ""));
    // c_style lays the elements out without gaps, copying a strided slice if need be, so a caller
    // can walk data() from first to last.
    return py::array_t<Extended, py::array::c_style | py::array::forcecast>::ensure(array);
}

py::array_t<bool> TruthArrayFrom(py::handle value, const std::string& name, const std::vector<py::ssize_t>& shape)
{
    const py::array array = ShapedArray(value, name, shape);
    // Integers are refused even if they are all 0 or 1.
    if (array.dtype().kind() != 'b')
        throw py::type_error(name + " takes an array of bool, not " + std::string(py::str(array.dtype())));
    return py::array_t<bool, py::array::c_style | py::array::forcecast>::ensure(array);
}

py::array_t<Extended> SlotValuesArray(const ExtendedSlots& values)
{
    py::array_t<Extended> array = NewExtendedArray({MaxTaons});
    // Element 0 belongs to no slot, so the copy starts at element 1: slot 1 lands in row 0 and
    // slot 48 in row 47.
    std::copy(values.begin() + 1, values.end(), array.mutable_data());
    return ReadOnly(array);
}

py::array_t<Extended> SlotVectorsArray(const TaonState& state, const std::array<ComponentPair, Axes>& components)
{
    py::array_t<Extended> array = NewExtendedArray({MaxTaons, Axes});
    auto rows = array.mutable_unchecked<2>();
    for (int slot = 1; slot <= MaxTaons; ++slot)
        for (int axis = 0; axis < Axes; ++axis)
            rows(slot - 1, axis) = Component(state, components, slot, axis);
    return ReadOnly(array);
}

py::array_t<bool> PresenceArray(const TaonState& state)
{
    py::array_t<bool> array(std::vector<py::ssize_t>{MaxTaons});
    for (int slot = 1; slot <= MaxTaons; ++slot)
        array.mutable_data()[slot - 1] = state.Present[slot] != 0;
    return ReadOnly(array);
}

py::array_t<Extended> VectorArray(const std::array<Extended, Axes>& components)
{
    py::array_t<Extended> array = NewExtendedArray({Axes});
    std::copy(components.begin(), components.end(), array.mutable_data());
    return ReadOnly(array);
}

} // namespace taon
