// The unit table: the measure of each argument with a unit, the units of each measure,
// and conversion into the core's units as the batch tool converts a cell.
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "binding.h"

namespace vapomir::binding {
namespace {

// The unit table for Python, measures by name.
constexpr std::array<std::pair<measure, std::string_view>, 7> measure_names{{
    {measure::temperature, "temperature"}, {measure::radiation, "radiation"}, {measure::wind, "wind"},
    {measure::vapour_pressure, "vapour pressure"}, {measure::altitude, "altitude"}, {measure::sunshine, "sunshine"},
    {measure::hourly_radiation, "hourly radiation"}}};


} // namespace

std::string measure_name(measure of)
{
    return std::string(std::ranges::find(measure_names, of, &std::pair<measure, std::string_view>::first)->second);
}

namespace {

measure measure_named(const std::string& name)
{
    const auto found = std::ranges::find(measure_names, name, &std::pair<measure, std::string_view>::second);
    if (found == measure_names.end())
        throw py::value_error("no measure named '" + name + "'");
    return found->first;
}

// The measure of every argument that has a unit: the readings the table names, and the altitude.
py::dict unit_measures()
{
    py::dict measures;
    for (std::size_t r = 0; r < all_reading_count; ++r)
        if (const auto of = measure_of_reading(r))
            measures[py::str(std::string(reading_names[r]))] = measure_name(*of);
    measures["altitude"] = measure_name(measure::altitude);
    return measures;
}

// (name, scale, offset) of a unit by any of its spellings, None when the measure has no such unit.
py::object find_unit_of(const std::string& of, const std::string& name)
{
    const unit_info* u = find_unit(measure_named(of), name);
    if (u == nullptr)
        return py::none();
    return py::make_tuple(std::string(u->name), u->scale, u->offset);
}

// The values in the core's unit of their measure, converted as the batch tool converts a cell.
py::array_t<double> values_to_base(const std::string& of, const std::string& name, const f64_array& values)
{
    const unit_info* u = find_unit(measure_named(of), name);
    if (u == nullptr)
        throw py::value_error("unknown " + of + " unit '" + name + "'; " + of + " may be in: " +
                              unit_names(measure_named(of)));
    py::array_t<double> out(std::vector<py::ssize_t>(values.shape(), values.shape() + values.ndim()));
    const double* in = values.data();
    double* converted = out.mutable_data();
    for (py::ssize_t i = 0; i < values.size(); ++i)
        converted[i] = to_base(*u, in[i]);
    return out;
}

// Winds of any shape, NaN for a missing one (forcecast copies them only when they are not float64).
bool winds_look_like_speeds_of(const f64_array& winds)
{
    return winds_look_like_speeds(std::span<const double>(winds.data(), static_cast<std::size_t>(winds.size())));
}

} // namespace

void bind_units(py::module_& m)
{
    m.attr("unit_measures") = unit_measures();
    py::dict names_by_measure;
    for (const auto& [of, name] : measure_names)
        names_by_measure[py::str(std::string(name))] = unit_names(of);
    m.attr("unit_names") = names_by_measure;
    m.def("find_unit", &find_unit_of, py::arg("measure"), py::arg("name"),
          "(name, scale, offset) of a unit of the measure by any of its spellings; None when unknown.");
    m.def("to_base", &values_to_base, py::arg("measure"), py::arg("name"), py::arg("values"),
          "The values, in the named unit, in the core's unit of the measure.");
    m.attr("least_likely_wind_run") = least_likely_wind_run;
    m.def("winds_look_like_speeds", &winds_look_like_speeds_of, py::arg("winds"),
          "Whether the winds (km/d, NaN for none) hold a value and every one is below least_likely_wind_run.");
}

} // namespace vapomir::binding
