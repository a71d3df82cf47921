// _vapomir: the core's record calculation over NumPy arrays. Bindings only: checking
// and calculating a record is the core's (core/record.h); the Python package
// broadcasts, converts and names things before it calls in here.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <thread>
#include <tuple>
#include <variant>
#include <vector>

#include "core/record/eto_block.h"
#include "core/record/hourly_series.h"
#include "core/schema/methods.h"
#include "core/schema/physical_ranges.h"
#include "core/record/quality_flags.h"
#include "core/historical/readings.h"
#include "core/record/record.h"
#include "core/schema/units.h"
#include "core/vector/vector_math.h"
#include "core/version.h"

namespace py = pybind11;
using namespace vapomir;

namespace {

// One input column: a contiguous array of n values, or one value for every row.
template <typename T>
struct column {
    const T* data = nullptr;
    std::size_t step = 0; // 0 for one value, 1 for n values

    T operator[](std::size_t i) const { return data[i * step]; }
};

using f64_array = py::array_t<double, py::array::c_style | py::array::forcecast>;
using u8_array = py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>;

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

struct inputs {
    std::size_t n = 0;
    std::int16_t method = m_penman_monteith;
    bool reads_every_column = false; // else the window's eight readings
    bool monthly = false;
    record_date date_from = record_date::day;
    reading_options options;
    column<double> latitude, altitude, date_value;
    column<std::uint8_t> south, psychrometer, solarimeter;
    std::array<column<double>, all_reading_count> readings;
};

// What the caller asked for beyond ETo.
struct outputs {
    bool full = false;
    double* eto = nullptr;
    std::uint8_t* status = nullptr;
    std::int16_t* day_no = nullptr;
    double *rh = nullptr, *rs = nullptr, *ra = nullptr, *max_sun = nullptr;
    // details
    double *latitude = nullptr, *altitude = nullptr, *tmax = nullptr, *tmin = nullptr, *sunshine = nullptr;
    double *sun_ratio = nullptr, *wind = nullptr, *soil_heat_flux = nullptr;
    // details of the standard methods only
    double *net_shortwave = nullptr, *net_longwave = nullptr, *net_radiation = nullptr, *slope = nullptr;
    double *psychrometric_constant = nullptr, *es = nullptr, *ea = nullptr;
    std::vector<std::string>* message = nullptr;
    std::vector<std::string>* eto_text = nullptr;
    std::vector<std::string>* estimated = nullptr;
    std::vector<std::string>* qc = nullptr;
};

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

static_assert(std::ranges::all_of(method_table,
                                  [](const method_info& m) {
                                      return m.readings == method_rows::every_reading ||
                                             (m.readings & ~method_rows::window_readings) == 0;
                                  }),
              "load_record copies either every reading or the window's eight");

// The i-th record into `rec`, whose options the caller has set.
void load_record(const inputs& in, std::size_t i, record& rec)
{
    auto& s = rec.station;
    s.latitude = in.latitude[i];
    s.south = in.south[i] != 0;
    s.altitude = in.altitude[i];
    s.date_value = in.date_value[i];
    s.psychrometer = in.psychrometer[i] != 0;
    s.solarimeter = in.solarimeter[i] != 0;
    // Two known counts, so that each copy is unrolled.
    const std::size_t read = in.reads_every_column ? all_reading_count : param_count;
    for (std::size_t r = 0; r < read; ++r)
        rec.readings[r] = in.readings[r][i];
}

// The details outputs and the rows of a details column they take their numbers from.
std::array<std::pair<double*, details_row>, 14> details_columns(const outputs& out)
{
    using enum details_row;
    return {{{out.latitude, latitude}, {out.altitude, altitude}, {out.tmax, tmax}, {out.tmin, tmin},
             {out.sunshine, sunshine}, {out.wind, wind_run}, {out.soil_heat_flux, soil_heat_flux},
             {out.net_shortwave, net_shortwave}, {out.net_longwave, net_longwave},
             {out.net_radiation, net_radiation}, {out.slope, slope},
             {out.psychrometric_constant, psychrometric_constant}, {out.es, saturation_vapour_pressure},
             {out.ea, mean_vapour_pressure}}};
}

// The quantities the method took, as its details column shows them; NaN for the others.
void write_details(const record_calculator& calc, const record_result& res, const outputs& out, std::size_t i)
{
    details_numbers numbers;
    calc.details_numbers(numbers);
    for (const auto& [column, row] : details_columns(out))
        column[i] = numbers[static_cast<std::size_t>(row_number(row))];
    out.sun_ratio[i] = res.sun_ratio;
}

// The quality flags of the i-th record, which look at every reading given: the ones a
// historical method does not read are loaded into `rec` too, after its run.
std::string quality_flags(const inputs& in, std::size_t i, record& rec)
{
    for (std::size_t r = param_count; r < all_reading_count; ++r)
        rec.readings[r] = in.readings[r][i];
    return quality_flag_text(quality_flags_of(rec));
}

record station_record(const inputs& in)
{
    record rec;
    rec.station.method = in.method;
    rec.station.monthly = in.monthly;
    rec.station.date_from = in.date_from;
    rec.station.options = in.options;
    return rec;
}

// ETo alone: the standard methods' records go through the core's blocks.
void run_eto_range(const inputs& in, const outputs& out, std::size_t begin, std::size_t end)
{
    auto block = std::make_unique<eto_block>();
    record rec = station_record(in);
    for (std::size_t i = begin; i < end; ++i) {
        load_record(in, i, rec);
        block->add(rec, &out.eto[i]);
    }
    block->flush();
}

void run_range(const inputs& in, const outputs& out, std::size_t begin, std::size_t end)
{
    if (!out.full) {
        run_eto_range(in, out, begin, end);
        return;
    }
    record_calculator calc;
    record rec = station_record(in);
    for (std::size_t i = begin; i < end; ++i) {
        load_record(in, i, rec);
        // A latitude the core cannot take is refused as a file's row is, its reason first;
        // the record then holds a placeholder, so that the latitude gives no second reason.
        const std::string latitude_refusal = signed_latitude_refusal(in.latitude[i], in.south[i] != 0);
        if (!latitude_refusal.empty())
            rec.station.latitude = 0;
        const record_result& res = calc.run(rec, latitude_refusal);
        out.eto[i] = res.eto;
        const bool completed = res.status == record_status::completed;
        out.status[i] = static_cast<std::uint8_t>(res.status);
        out.day_no[i] = res.day_no;
        out.rh[i] = res.rh;
        out.rs[i] = res.rs;
        out.ra[i] = res.ra;
        out.max_sun[i] = res.max_sun;
        write_details(calc, res, out, i);
        (*out.message)[i] = res.message;
        (*out.estimated)[i] = res.estimated;
        (*out.qc)[i] = quality_flags(in, i, rec);
        if (completed)
            (*out.eto_text)[i] = calc.eto_text();
    }
}

// Runs work(begin, end) over `count` items split into one part per thread (the calling
// thread takes the last part); the first failure of any part is rethrown here.
template <typename Work>
void split_over_threads(std::size_t count, int threads, const Work& work)
{
    const std::size_t parts = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1,
                                                      std::max<std::size_t>(count, 1));
    if (parts == 1) {
        work(std::size_t{0}, count);
        return;
    }
    std::vector<std::thread> workers;
    std::vector<std::exception_ptr> failures(parts);
    const std::size_t share = count / parts, extra = count % parts;
    std::size_t begin = 0;
    for (std::size_t p = 0; p < parts; ++p) {
        const std::size_t end = begin + share + (p < extra ? 1 : 0);
        auto part = [&, p, begin, end] {
            try {
                work(begin, end);
            } catch (...) {
                failures[p] = std::current_exception();
            }
        };
        if (p + 1 == parts)
            part();
        else
            workers.emplace_back(part);
        begin = end;
    }
    for (auto& w : workers)
        w.join();
    for (auto& f : failures)
        if (f)
            std::rethrow_exception(f);
}

// Splits the rows over `threads` threads (the calling one among them).
void run_all(const inputs& in, const outputs& out, int threads)
{
    split_over_threads(in.n, threads, [&](std::size_t begin, std::size_t end) { run_range(in, out, begin, end); });
}

py::array strings_array(const std::vector<std::string>& texts)
{
    const std::vector<py::ssize_t> shape{static_cast<py::ssize_t>(texts.size())};
    py::array out(py::dtype("O"), shape);
    auto** cells = static_cast<PyObject**>(out.mutable_data());
    const py::str empty("");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        py::object text = texts[i].empty() ? py::object(empty) : py::object(py::str(texts[i]));
        PyObject* old = cells[i];
        cells[i] = text.release().ptr();
        Py_XDECREF(old);
    }
    return out;
}

template <typename T>
py::array_t<T> new_array(std::size_t n, T*& data)
{
    py::array_t<T> a(static_cast<py::ssize_t>(n));
    data = a.mutable_data();
    return a;
}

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

struct full_outputs {
    outputs out;
    std::vector<std::string> message, eto_text, estimated, qc;
};

// The key of an output in the results.
py::str key(output_index o)
{
    const std::string_view name = output_table[static_cast<std::size_t>(o)].name;
    return {name.data(), name.size()};
}

void add_full_outputs(py::dict& result, std::size_t n, full_outputs& f)
{
    auto& out = f.out;
    result[key(out_status)] = new_array(n, out.status);
    result[key(out_day_no)] = new_array(n, out.day_no);
    const std::pair<output_index, double**> columns[] = {
        {out_rh, &out.rh}, {out_rs, &out.rs}, {out_ra, &out.ra}, {out_max_sun, &out.max_sun},
        {out_latitude, &out.latitude}, {out_altitude, &out.altitude}, {out_tmax, &out.tmax},
        {out_tmin, &out.tmin}, {out_sunshine, &out.sunshine}, {out_sun_ratio, &out.sun_ratio},
        {out_wind, &out.wind}, {out_soil_heat_flux, &out.soil_heat_flux}, {out_net_shortwave, &out.net_shortwave},
        {out_net_longwave, &out.net_longwave}, {out_net_radiation, &out.net_radiation}, {out_slope, &out.slope},
        {out_psychrometric_constant, &out.psychrometric_constant}, {out_es, &out.es}, {out_ea, &out.ea}};
    for (const auto& [output, data] : columns)
        result[key(output)] = new_array(n, *data);
    f.message.resize(n);
    f.eto_text.resize(n);
    f.estimated.resize(n);
    f.qc.resize(n);
    out.message = &f.message;
    out.eto_text = &f.eto_text;
    out.estimated = &f.estimated;
    out.qc = &f.qc;
}

// calc_records(n, method, monthly, date_from, latitude, south, altitude, date_value,
//              psychrometer, solarimeter, readings, full, threads, **options) -> dict,
// the options named as reading_option_table names them in Python.
py::dict calc_records(std::size_t n, int method, bool monthly, int date_from, const f64_array& latitude,
                      const u8_array& south, const f64_array& altitude, const f64_array& date_value,
                      const u8_array& psychrometer, const u8_array& solarimeter,
                      const std::vector<f64_array>& readings, bool full, int threads, const py::kwargs& options)
{
    if (method < 0 || static_cast<std::size_t>(method) >= all_method_count)
        throw py::value_error("method index out of range");
    if (readings.size() != all_reading_count)
        throw py::value_error("expected " + std::to_string(all_reading_count) + " reading arrays");
    inputs in;
    in.n = n;
    in.method = static_cast<std::int16_t>(method);
    in.reads_every_column = method_of(in.method).readings == method_rows::every_reading;
    in.monthly = monthly;
    in.date_from = static_cast<record_date>(std::clamp(date_from, 0, 2));
    in.options = options_of(options);
    in.latitude = column_of(latitude, n, "latitude");
    in.south = column_of(south, n, "hemisphere");
    in.altitude = column_of(altitude, n, "altitude");
    in.date_value = column_of(date_value, n, "date");
    in.psychrometer = column_of(psychrometer, n, "psychrometer");
    in.solarimeter = column_of(solarimeter, n, "solarimeter");
    for (std::size_t r = 0; r < all_reading_count; ++r)
        in.readings[r] = column_of(readings[r], n, std::string(reading_names[r]).c_str());

    py::dict result;
    full_outputs f;
    f.out.full = full;
    result[key(out_eto)] = new_array(n, f.out.eto);
    if (full)
        add_full_outputs(result, n, f);
    {
        py::gil_scoped_release unlocked;
        run_all(in, f.out, threads);
    }
    if (full) {
        result[key(out_message)] = strings_array(f.message);
        result[key(out_eto_text)] = strings_array(f.eto_text);
        result[key(out_estimated)] = strings_array(f.estimated);
        result[key(out_qc)] = strings_array(f.qc);
    }
    return result;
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

// (name, unit) of every result in the Python results' order; the unit empty for texts.
std::vector<std::pair<std::string, std::string>> outputs_list()
{
    std::vector<std::pair<std::string, std::string>> list(output_count);
    for (const output_info& o : output_table)
        list.at(static_cast<std::size_t>(o.python_place)) = {std::string(o.name), std::string(o.unit)};
    return list;
}

// The keyword options after the positional arguments, with their defaults.
std::string calc_records_doc()
{
    std::string text = "The records' results as a dict of arrays. Keyword options and their defaults: ";
    std::string_view separator;
    for (const auto& [name, kind, default_value] : reading_options_list()) {
        text.append(separator).append(name).append("=").append(py::repr(default_value).cast<std::string>());
        separator = ", ";
    }
    return text + ".";
}

std::vector<std::string> names_of(const auto& views)
{
    return {views.begin(), views.end()};
}

// The unit table for Python, measures by name.
constexpr std::array<std::pair<measure, std::string_view>, 7> measure_names{{
    {measure::temperature, "temperature"}, {measure::radiation, "radiation"}, {measure::wind, "wind"},
    {measure::vapour_pressure, "vapour pressure"}, {measure::altitude, "altitude"}, {measure::sunshine, "sunshine"},
    {measure::hourly_radiation, "hourly radiation"}}};

std::string measure_name(measure of)
{
    return std::string(std::ranges::find(measure_names, of, &std::pair<measure, std::string_view>::first)->second);
}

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

// The same for the readings of an hourly period.
py::dict hourly_unit_measures()
{
    py::dict measures;
    for (const hourly_reading& r : hourly_reading_table)
        if (r.of)
            measures[py::str(std::string(r.name))] = measure_name(*r.of);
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


// ---- Hourly periods ----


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

using i64_array = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>;

// calc_hourly(series, method, stamps, period_minutes, hour_label, night_rs_rso, latitude,
//             longitude, utc_offset, altitude, readings, carry, full, threads, **options) -> dict
py::dict calc_hourly(std::size_t series, int method, const i64_array& stamps, int period_minutes,
                     const std::string& hour_label, double night_rs_rso, const f64_array& latitude,
                     const f64_array& longitude, const f64_array& utc_offset, const f64_array& altitude,
                     const std::vector<f64_array>& readings, py::array_t<double, py::array::c_style> carry,
                     bool full, int threads, const py::kwargs& options)
{
    if (method < 0 || static_cast<std::size_t>(method) >= all_method_count)
        throw py::value_error("method index out of range");
    if (!is_hourly_method(static_cast<std::int16_t>(method)))
        throw py::value_error(not_hourly_message(static_cast<std::int16_t>(method)));
    if (hour_label != "end" && hour_label != "start")
        throw py::value_error("unknown hour_label '" + hour_label + "'; hour_label must be one of: end, start");
    if (readings.size() != hourly_reading_count)
        throw py::value_error("expected " + std::to_string(hourly_reading_count) + " reading arrays");
    if (static_cast<std::size_t>(carry.size()) != series)
        throw py::value_error("carry: expected " + std::to_string(series) + " values");
    hourly_inputs in;
    in.series = series;
    in.length = static_cast<std::size_t>(stamps.size());
    in.stamps = stamps.data();
    in.station.method = static_cast<std::int16_t>(method);
    in.station.options.period_minutes = period_minutes;
    in.station.options.label = hour_label == "end" ? hourly::hour_label::end : hourly::hour_label::start;
    in.station.options.night_rs_rso = night_rs_rso;
    in.station.readings = options_of(options);
    in.latitude = column_of(latitude, series, "latitude");
    in.longitude = column_of(longitude, series, "longitude");
    in.utc_offset = column_of(utc_offset, series, "utc_offset");
    in.altitude = column_of(altitude, series, "altitude");
    const std::size_t n = series * in.length;
    for (std::size_t r = 0; r < hourly_reading_count; ++r)
        in.readings[r] = column_of(readings[r], n, std::string(hourly_reading_table[r].name).c_str());
    for (std::size_t s = 0; s < series; ++s) {
        const hourly::place at{in.latitude[s], in.longitude[s], in.utc_offset[s], in.altitude[s]};
        if (const auto problem = hourly_setup_problem(at, in.station.options, option_spelling::python);
            !problem.empty())
            throw py::value_error(problem);
    }
    in.carry = carry.mutable_data();

    py::dict result;
    hourly_outputs out;
    out.full = full;
    std::vector<std::string> message, estimated;
    result[key(out_eto)] = new_array(n, out.eto);
    if (full) {
        result["completed"] = new_array(n, out.completed);
        for (std::size_t d = 0; d < hourly_detail_count; ++d) {
            const std::string_view name = hourly_detail_table[d].name;
            result[py::str(name.data(), name.size())] = new_array(n, out.details[d]);
        }
        message.resize(n);
        estimated.resize(n);
        out.message = &message;
        out.estimated = &estimated;
    }
    {
        py::gil_scoped_release unlocked;
        run_hourly_all(in, out, threads);
    }
    if (full) {
        result[key(out_message)] = strings_array(message);
        result[key(out_estimated)] = strings_array(estimated);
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
} // namespace

PYBIND11_MODULE(_vapomir, m)
{
    m.doc() = "The Vapomir core's record calculation over arrays (use the vapomir package).";
    m.def("calc_records", &calc_records, py::arg("n"), py::arg("method"), py::arg("monthly"), py::arg("date_from"),
          py::arg("latitude"), py::arg("south"), py::arg("altitude"), py::arg("date_value"),
          py::arg("psychrometer"), py::arg("solarimeter"), py::arg("readings"), py::arg("full"),
          py::arg("threads"), calc_records_doc().c_str());
    m.def("calc_hourly", &calc_hourly, py::arg("series"), py::arg("method"), py::arg("stamps"),
          py::arg("period_minutes"), py::arg("hour_label"), py::arg("night_rs_rso"), py::arg("latitude"),
          py::arg("longitude"), py::arg("utc_offset"), py::arg("altitude"), py::arg("readings"), py::arg("carry"),
          py::arg("full"), py::arg("threads"),
          "Hourly (or shorter) periods of `series` stations or grid cells along one time axis: period k of "
          "series s is element s * len(stamps) + k; stamps in minutes since 1970-01-01 00:00 on the stamps' "
          "clock; readings tmean, rh, tdew, ea, radiation (MJ/m2/h), wind; carry holds each series' night fcd "
          "(NaN for none) and is left as after its last period. Keyword options as calc_records takes them.");
    std::vector<std::string> hourly_names;
    for (const hourly_reading& r : hourly_reading_table)
        hourly_names.emplace_back(r.name);
    m.attr("hourly_reading_names") = hourly_names;
    m.attr("hourly_unit_measures") = hourly_unit_measures();
    m.attr("hourly_details") = hourly_details_list();
    std::vector<std::string> keys, names, results, families;
    std::vector<std::vector<std::string>> periods;
    for (const method_info& method : method_table) {
        keys.emplace_back(method.key);
        names.emplace_back(method.name);
        results.emplace_back(method.result == method_result::etr ? "ETr" : "ETo");
        families.emplace_back(method.family == method_family::standard ? "standard" : "historical");
        std::vector<std::string>& its = periods.emplace_back();
        if (method.periods & period_daily)
            its.emplace_back("daily");
        if (method.periods & period_monthly)
            its.emplace_back("monthly");
    }
    m.attr("method_keys") = keys;
    m.attr("method_names") = names;
    // "ETo" for a grass reference, "ETr" for the tall (alfalfa) one, by method index.
    m.attr("method_results") = results;
    // "historical" or "standard", by method index.
    m.attr("method_families") = families;
    // The periods each method calculates, "daily" and "monthly" (the names of the modes), by method index.
    m.attr("method_periods") = periods;
    std::vector<std::string> units;
    for (const wind_unit u : wind_units)
        units.emplace_back(wind_unit_text(u));
    m.attr("wind_units") = units;
    m.attr("reading_names") = names_of(reading_names);
    m.attr("reading_options") = reading_options_list();
    m.attr("outputs") = outputs_list();
    m.attr("status_names") = names_of(record_status_names);
    // The vector routines the standard methods run on here: "AVX", "SSE2" or "pure C".
    m.attr("vector_routines") = vmath::routines();
    std::vector<std::tuple<std::string, int, int>> ranges;
    for (std::size_t i = 0; i < param_count; ++i)
        ranges.emplace_back(std::string(reading_names[i]), reading_ranges[i].min, reading_ranges[i].max);
    m.attr("reading_ranges_tenths") = ranges;
    // The physical ranges the standard methods hold a station to.
    py::dict standard_ranges;
    standard_ranges["latitude"] = py::make_tuple(physical::latitude.low, physical::latitude.high);
    standard_ranges["altitude"] = py::make_tuple(physical::altitude.low, physical::altitude.high);
    m.attr("standard_ranges") = standard_ranges;
    // The unit table: the measure of each argument with a unit, its units, and conversion.
    m.attr("unit_measures") = unit_measures();
    py::dict names_by_measure;
    for (const auto& [of, name] : measure_names)
        names_by_measure[py::str(std::string(name))] = unit_names(of);
    m.attr("unit_names") = names_by_measure;
    m.def("find_unit", &find_unit_of, py::arg("measure"), py::arg("name"),
          "(name, scale, offset) of a unit of the measure by any of its spellings; None when unknown.");
    m.def("to_base", &values_to_base, py::arg("measure"), py::arg("name"), py::arg("values"),
          "The values, in the named unit, in the core's unit of the measure.");
    m.attr("version") = version_text();
}
