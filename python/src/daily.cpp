// Daily and monthly records: calc_records, every method as the batch tool takes a row,
// record by record through the core's record calculator, or ETo alone through its blocks.
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/historical/readings.h"
#include "core/record/eto_block.h"
#include "core/record/quality_flags.h"
#include "core/record/record.h"
#include "core/schema/methods.h"
#include "binding.h"
#include "threads.h"

namespace vapomir::binding {
namespace {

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

// Splits the rows over `threads` threads (the calling one among them).
void run_all(const inputs& in, const outputs& out, int threads)
{
    split_over_threads(in.n, threads, [&](std::size_t begin, std::size_t end) { run_range(in, out, begin, end); });
}

struct full_outputs {
    outputs out;
    std::vector<std::string> message, eto_text, estimated, qc;
};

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

} // namespace

void bind_daily(py::module_& m)
{
    m.def("calc_records", &calc_records, py::arg("n"), py::arg("method"), py::arg("monthly"), py::arg("date_from"),
          py::arg("latitude"), py::arg("south"), py::arg("altitude"), py::arg("date_value"),
          py::arg("psychrometer"), py::arg("solarimeter"), py::arg("readings"), py::arg("full"),
          py::arg("threads"), calc_records_doc().c_str());
}

} // namespace vapomir::binding
