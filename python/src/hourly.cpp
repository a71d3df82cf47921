// Hourly (and shorter) periods: calc_hourly, each series of periods in time order with its
// night cloudiness carried, and the facts of the hourly readings, details and defaults.
#include <pybind11/stl.h>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/record/hourly_series.h"
#include "binding.h"
#include "threads.h"

namespace vapomir::binding {
namespace {

struct hourly_inputs {
    std::size_t series = 0, length = 0; // period k of series s is element s * length + k
    hourly_station station;             // the place is set series by series
    const std::int64_t* stamps = nullptr; // `length` stamps, minutes since 1970-01-01 00:00, shared by every series
    column<double> latitude, longitude, utc_offset, altitude; // by series
    std::array<column<double>, hourly_reading_count> readings; // by element
    double* carry = nullptr; // by series: the fcd carried in, and out after the last period
};

struct hourly_outputs {
    bool full = false;
    double* eto = nullptr;
    std::uint8_t* completed = nullptr;
    std::array<double*, hourly_detail_count> details{};
    std::vector<std::string>* message = nullptr;
    std::vector<std::string>* estimated = nullptr;
};

void run_hourly_range(const hourly_inputs& in, const hourly_outputs& out, std::size_t begin, std::size_t end)
{
    hourly_station station = in.station;
    std::vector<hourly_readings> readings(in.length);
    std::vector<hourly_outcome> outcomes(in.length);
    const std::span<const std::int64_t> stamps(in.stamps, in.length);
    for (std::size_t s = begin; s < end; ++s) {
        station.place = {in.latitude[s], in.longitude[s], in.utc_offset[s], in.altitude[s]};
        const std::size_t first = s * in.length;
        for (std::size_t k = 0; k < in.length; ++k) {
            hourly_readings& r = readings[k];
            const std::size_t i = first + k;
            r = {in.readings[0][i], in.readings[1][i], in.readings[2][i], in.readings[3][i], in.readings[4][i],
                 in.readings[5][i]};
        }
        hourly::cloudiness_carry carry;
        carry.night_rs_rso = station.options.night_rs_rso;
        carry.fcd = in.carry[s];
        run_hourly_series(station, stamps, readings, outcomes, &carry);
        in.carry[s] = carry.fcd;
        for (std::size_t k = 0; k < in.length; ++k) {
            const hourly_outcome& o = outcomes[k];
            const std::size_t i = first + k;
            out.eto[i] = o.completed ? o.result.eto : nan_value;
            if (!out.full)
                continue;
            out.completed[i] = o.completed;
            for (std::size_t d = 0; d < hourly_detail_count; ++d)
                out.details[d][i] = o.completed ? hourly_detail_table[d].of(o.result) : nan_value;
            (*out.message)[i] = o.message;
            (*out.estimated)[i] = o.estimated;
        }
    }
}

// The series split over `threads` threads (the calling one among them); each series
// runs in time order in one thread.
void run_hourly_all(const hourly_inputs& in, const hourly_outputs& out, int threads)
{
    split_over_threads(in.series, threads,
                       [&](std::size_t begin, std::size_t end) { run_hourly_range(in, out, begin, end); });
}

// The words hour_label takes, as the batch tool's --hour-label does.
constexpr std::array<std::pair<hourly::hour_label, std::string_view>, 2> hour_label_names{{
    {hourly::hour_label::end, "end"}, {hourly::hour_label::start, "start"}}};

hourly::hour_label hour_label_of(const std::string& text)
{
    for (const auto& [label, name] : hour_label_names)
        if (text == name)
            return label;
    throw py::value_error("unknown hour_label '" + text + "'; hour_label must be one of: end, start");
}

std::string hour_label_name(hourly::hour_label label)
{
    return std::string(std::ranges::find(hour_label_names, label, &decltype(hour_label_names)::value_type::first)
                           ->second);
}

void check_hourly_method(int method)
{
    if (method < 0 || static_cast<std::size_t>(method) >= all_method_count)
        throw py::value_error("method index out of range");
    if (!is_hourly_method(static_cast<std::int16_t>(method)))
        throw py::value_error(not_hourly_message(static_cast<std::int16_t>(method)));
}

// Every series' place and the run's options checked before the first period, as the batch
// tool checks them before the first row.
void check_places(const hourly_inputs& in)
{
    for (std::size_t s = 0; s < in.series; ++s) {
        const hourly::place at{in.latitude[s], in.longitude[s], in.utc_offset[s], in.altitude[s]};
        if (const auto problem = hourly_setup_problem(at, in.station.options, option_spelling::python);
            !problem.empty())
            throw py::value_error(problem);
    }
}

struct hourly_results {
    hourly_outputs out;
    std::vector<std::string> message, estimated;
};

// The result arrays beside ETo that full results add, their data left in `r` for the run.
void add_full_hourly_outputs(py::dict& result, std::size_t n, hourly_results& r)
{
    result["completed"] = new_array(n, r.out.completed);
    for (std::size_t d = 0; d < hourly_detail_count; ++d) {
        const std::string_view name = hourly_detail_table[d].name;
        result[py::str(name.data(), name.size())] = new_array(n, r.out.details[d]);
    }
    r.message.resize(n);
    r.estimated.resize(n);
    r.out.message = &r.message;
    r.out.estimated = &r.estimated;
}

// calc_hourly(series, method, stamps, period_minutes, hour_label, night_rs_rso, latitude,
//             longitude, utc_offset, altitude, readings, carry, full, threads, **options) -> dict
py::dict calc_hourly(std::size_t series, int method, const i64_array& stamps, int period_minutes,
                     const std::string& hour_label, double night_rs_rso, const f64_array& latitude,
                     const f64_array& longitude, const f64_array& utc_offset, const f64_array& altitude,
                     const std::vector<f64_array>& readings, py::array_t<double, py::array::c_style> carry,
                     bool full, int threads, const py::kwargs& options)
{
    check_hourly_method(method);
    const hourly::hour_label label = hour_label_of(hour_label);
    if (readings.size() != hourly_reading_count)
        throw py::value_error("expected " + std::to_string(hourly_reading_count) + " reading arrays");
    if (static_cast<std::size_t>(carry.size()) != series)
        throw py::value_error("carry: expected " + std::to_string(series) + " values");
    hourly_inputs in;
    in.series = series;
    in.length = static_cast<std::size_t>(stamps.size());
    in.stamps = stamps.data();
    in.station.method = static_cast<std::int16_t>(method);
    in.station.options = {label, period_minutes, night_rs_rso};
    in.station.readings = options_of(options);
    in.latitude = column_of(latitude, series, "latitude");
    in.longitude = column_of(longitude, series, "longitude");
    in.utc_offset = column_of(utc_offset, series, "utc_offset");
    in.altitude = column_of(altitude, series, "altitude");
    const std::size_t n = series * in.length;
    for (std::size_t r = 0; r < hourly_reading_count; ++r)
        in.readings[r] = column_of(readings[r], n, std::string(hourly_reading_table[r].name).c_str());
    check_places(in);
    in.carry = carry.mutable_data();

    py::dict result;
    hourly_results r;
    r.out.full = full;
    result[key(out_eto)] = new_array(n, r.out.eto);
    if (full)
        add_full_hourly_outputs(result, n, r);
    {
        py::gil_scoped_release unlocked;
        run_hourly_all(in, r.out, threads);
    }
    if (full) {
        result[key(out_message)] = strings_array(r.message);
        result[key(out_estimated)] = strings_array(r.estimated);
    }
    return result;
}

// (name, unit) of the hourly intermediates calc_hourly gives with full results.
std::vector<std::pair<std::string, std::string>> hourly_details_list()
{
    std::vector<std::pair<std::string, std::string>> list;
    for (const hourly_detail& d : hourly_detail_table)
        list.emplace_back(std::string(d.name), std::string(d.unit));
    return list;
}

// The measure of every argument of a period that has a unit: its readings and the altitude.
py::dict hourly_unit_measures()
{
    py::dict measures;
    for (const hourly_reading& r : hourly_reading_table)
        if (r.of)
            measures[py::str(std::string(r.name))] = measure_name(*r.of);
    measures["altitude"] = measure_name(measure::altitude);
    return measures;
}

// The options of a run of periods and the UTC offset of its stamps, when not given.
py::dict hourly_defaults()
{
    const hourly_options options;
    py::dict defaults;
    defaults["utc_offset"] = hourly::place{}.utc_offset;
    defaults["hour_label"] = hour_label_name(options.label);
    defaults["period_minutes"] = options.period_minutes;
    defaults["night_rs_rso"] = options.night_rs_rso;
    return defaults;
}

} // namespace

void bind_hourly(py::module_& m)
{
    m.def("calc_hourly", &calc_hourly, py::arg("series"), py::arg("method"), py::arg("stamps"),
          py::arg("period_minutes"), py::arg("hour_label"), py::arg("night_rs_rso"), py::arg("latitude"),
          py::arg("longitude"), py::arg("utc_offset"), py::arg("altitude"), py::arg("readings"), py::arg("carry"),
          py::arg("full"), py::arg("threads"),
          "Hourly (or shorter) periods of `series` stations or grid cells along one time axis: period k of "
          "series s is element s * len(stamps) + k; stamps in minutes since 1970-01-01 00:00 on the stamps' "
          "clock; readings tmean, rh, tdew, ea, radiation (MJ/m2/h), wind; carry holds each series' night fcd "
          "(NaN for none) and is left as after its last period. Keyword options as calc_records takes them.");
    std::vector<std::string> names;
    for (const hourly_reading& r : hourly_reading_table)
        names.emplace_back(r.name);
    m.attr("hourly_reading_names") = names;
    m.attr("hourly_unit_measures") = hourly_unit_measures();
    m.attr("hourly_details") = hourly_details_list();
    m.attr("hourly_defaults") = hourly_defaults();
}

} // namespace vapomir::binding
