// The facts of the core's tables the package names things by: the methods, the
// readings, the results and their statuses, the ranges, the version.
#include <pybind11/stl.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/historical/readings.h"
#include "core/record/record.h"
#include "core/schema/methods.h"
#include "core/schema/physical_ranges.h"
#include "core/text/text_number.h"
#include "core/vector/vector_math.h"
#include "core/version.h"
#include "binding.h"

namespace vapomir::binding {
namespace {

// (name, unit) of every result in the Python results' order; the unit empty for texts.
std::vector<std::pair<std::string, std::string>> outputs_list()
{
    std::vector<std::pair<std::string, std::string>> list(output_count);
    for (const output_info& o : output_table)
        list.at(static_cast<std::size_t>(o.python_place)) = {std::string(o.name), std::string(o.unit)};
    return list;
}

std::vector<std::string> names_of(const auto& views)
{
    return {views.begin(), views.end()};
}

// The periods a method calculates, "daily" and "monthly" (the names of the modes).
std::vector<std::string> period_names(const method_info& method)
{
    std::vector<std::string> its;
    if (method.periods & period_daily)
        its.emplace_back("daily");
    if (method.periods & period_monthly)
        its.emplace_back("monthly");
    return its;
}

// The index of a method a text names, by the lookup the batch tool and the record window
// use (key, list name or index, any case, blanks around it left out); None for no method.
py::object method_index(const std::string& text)
{
    const auto method = method_of_text(text);
    return method ? py::object(py::int_(*method)) : py::object(py::none());
}

// The method table by column, each a list by method index.
void bind_method_table(py::module_& m)
{
    std::vector<std::string> keys, names, results, families;
    std::vector<std::vector<std::string>> periods;
    std::vector<bool> reads_wind;
    for (const method_info& method : method_table) {
        keys.emplace_back(method.key);
        names.emplace_back(method.name);
        results.emplace_back(method.result == method_result::etr ? "ETr" : "ETo");
        families.emplace_back(method.family == method_family::standard ? "standard" : "historical");
        periods.push_back(period_names(method));
        reads_wind.push_back((method.readings & reading_bit(p_wind)) != 0);
    }
    m.attr("method_keys") = keys;
    m.attr("method_names") = names;
    // "ETo" for a grass reference, "ETr" for the tall (alfalfa) one.
    m.attr("method_results") = results;
    // "historical" or "standard".
    m.attr("method_families") = families;
    m.attr("method_periods") = periods;
    m.attr("method_reads_wind") = reads_wind;
    m.def("method_index", &method_index, py::arg("name"),
          "The index of a method by its key or list name, in any case; None when no method has that name.");
}

// The window's ranges of its eight readings, in tenths, and the physical ranges the
// standard methods hold a station to.
void bind_ranges(py::module_& m)
{
    std::vector<std::tuple<std::string, int, int>> ranges;
    for (std::size_t i = 0; i < param_count; ++i)
        ranges.emplace_back(std::string(reading_names[i]), reading_ranges[i].min, reading_ranges[i].max);
    m.attr("reading_ranges_tenths") = ranges;
    py::dict standard_ranges;
    standard_ranges["latitude"] = py::make_tuple(physical::latitude.low, physical::latitude.high);
    standard_ranges["altitude"] = py::make_tuple(physical::altitude.low, physical::altitude.high);
    m.attr("standard_ranges") = standard_ranges;
}

} // namespace

void bind_facts(py::module_& m)
{
    bind_method_table(m);
    m.attr("reading_names") = names_of(reading_names);
    m.attr("outputs") = outputs_list();
    m.attr("status_names") = names_of(record_status_names);
    bind_ranges(m);
    // The vector routines the standard methods run on here: "AVX", "SSE2" or "pure C".
    m.attr("vector_routines") = vmath::routines();
    m.attr("version") = version_text();
}

} // namespace vapomir::binding
