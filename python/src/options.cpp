// The reading options (units, heights, coefficients, estimates) from keyword arguments,
// by the core's table of options.
#include <pybind11/stl.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "binding.h"

namespace vapomir::binding {
namespace {

// "unknown wind_unit 'mph'; wind_unit must be one of: km/d, m/s, km/h".
std::string wind_unit_refusal(const std::string& name, const std::string& text)
{
    std::string valid;
    for (const wind_unit u : wind_units)
        valid.append(valid.empty() ? "" : ", ").append(wind_unit_text(u));
    return "unknown " + name + " '" + text + "'; " + name + " must be one of: " + valid;
}

// One option from its Python argument into `opt`.
void set_option(const reading_option& o, const std::string& name, py::handle value, reading_options& opt)
{
    if (const auto* number = std::get_if<number_option>(&o.value)) {
        opt.*number->field = value.cast<double>();
    } else if (const auto* flag = std::get_if<flag_option>(&o.value)) {
        opt.*flag->field = value.cast<bool>();
    } else {
        const auto text = value.cast<std::string>();
        const auto unit = parse_wind_unit(text);
        if (!unit)
            throw py::value_error(wind_unit_refusal(name, text));
        opt.*std::get<wind_unit_option>(o.value).field = *unit;
    }
}

bool is_option(const std::string& name)
{
    return std::ranges::any_of(reading_option_table, [&name](const reading_option& o) {
        return option_name(o.words, option_spelling::python) == name;
    });
}

} // namespace

// The options from the Python keyword arguments, the table's default for each one not
// given; ValueError with the argument's name when one cannot be used.
reading_options options_of(const py::kwargs& given)
{
    for (const auto& [key, value] : given)
        if (const auto name = py::str(key).cast<std::string>(); !is_option(name))
            throw py::type_error("calc_records() got an unexpected keyword argument '" + name + "'");
    reading_options opt = default_reading_options();
    for (const reading_option& o : reading_option_table) {
        const std::string name = option_name(o.words, option_spelling::python);
        if (given.contains(name))
            set_option(o, name, given[name.c_str()], opt);
    }
    if (const auto problem = reading_options_problem(opt, option_spelling::python); !problem.empty())
        throw py::value_error(problem);
    return opt;
}

// (name, kind, default) of every reading option, as calc_records takes them: kind
// "number", "flag" or "wind unit".
std::vector<std::tuple<std::string, std::string, py::object>> reading_options_list()
{
    std::vector<std::tuple<std::string, std::string, py::object>> list;
    for (const reading_option& o : reading_option_table) {
        const std::string name = option_name(o.words, option_spelling::python);
        if (const auto* number = std::get_if<number_option>(&o.value))
            list.emplace_back(name, "number", py::float_(number->default_value));
        else if (const auto* flag = std::get_if<flag_option>(&o.value))
            list.emplace_back(name, "flag", py::bool_(flag->default_value));
        else
            list.emplace_back(name, "wind unit",
                              py::str(std::string(wind_unit_text(std::get<wind_unit_option>(o.value).default_value))));
    }
    return list;
}

void bind_options(py::module_& m)
{
    m.attr("reading_options") = reading_options_list();
    std::vector<std::string> units;
    for (const wind_unit u : wind_units)
        units.emplace_back(wind_unit_text(u));
    m.attr("wind_units") = units;
}

} // namespace vapomir::binding
