#pragma once
// What the binding's source files share: input columns over NumPy arrays, new result
// arrays, the reading options from keyword arguments, and one function per file that
// adds its part to the module. Bindings only: the calculation is the core's.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/schema/record_schema.h"
#include "core/schema/units.h"

namespace vapomir::binding {

namespace py = pybind11;

// One input column: a contiguous array of n values, or one value for every row.
template <typename T>
struct column {
    const T* data = nullptr;
    std::size_t step = 0; // 0 for one value, 1 for n values

    T operator[](std::size_t i) const { return data[i * step]; }
};

using f64_array = py::array_t<double, py::array::c_style | py::array::forcecast>;
using u8_array = py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>;
using i64_array = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>;

inline constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

template <typename T>
column<T> column_of(const py::array_t<T, py::array::c_style | py::array::forcecast>& a, std::size_t n,
                    const char* name)
{
    const auto size = static_cast<std::size_t>(a.size());
    if (size != 1 && size != n)
        throw py::value_error(std::string(name) + ": expected 1 or " + std::to_string(n) + " values, got " +
                              std::to_string(size));
    return {a.data(), size == 1 ? std::size_t{0} : std::size_t{1}};
}

// A new one-dimensional array of n values, its data left in `data` for the core to fill.
template <typename T>
py::array_t<T> new_array(std::size_t n, T*& data)
{
    py::array_t<T> a(static_cast<py::ssize_t>(n));
    data = a.mutable_data();
    return a;
}

// An object array of Python texts.
py::array strings_array(const std::vector<std::string>& texts);

// The key of an output in the results.
py::str key(output_index o);

// The options from the Python keyword arguments, the table's default for each one not
// given; ValueError with the argument's name when one cannot be used.
reading_options options_of(const py::kwargs& given);

// (name, kind, default) of every reading option, as calc_records takes them: kind
// "number", "flag" or "wind unit".
std::vector<std::tuple<std::string, std::string, py::object>> reading_options_list();

// "temperature", "wind", "hourly radiation"...: a measure as the unit table names it in Python.
std::string measure_name(measure of);

// Each adds one concept's functions and facts to the module.
void bind_daily(py::module_& m);
void bind_hourly(py::module_& m);
void bind_facts(py::module_& m);
void bind_options(py::module_& m);
void bind_units(py::module_& m);

} // namespace vapomir::binding
