/*
 * Turns option texts of the batch runs into settings, or into a message about the first unusable
 * value; an empty string means success. The two unit parsers split COL=UNIT pairs, look up the
 * column's measure and then the unit, and store a unit to convert by, or for a wind unit the core
 * knows, that unit with no conversion. to_hourly_options() copies from the daily run's options, so
 * those must be filled first. After a failure the target may be partly set.
 */
#include "batch/option_values.h"

#include <cmath>
#include <optional>

#include "core/hourly_record.h"
#include "core/methods.h"
#include "core/text_number.h"
#include "core/units.h"

namespace vapomir::batch {

namespace {

// --units COL=UNIT,... of an hourly file: every reading of the core's hourly table and the
// altitude, converted on reading; the wind in one of the core's own wind units is read by
// the core itself, as --wind-unit gives it.
std::string to_hourly_units(const std::string& text, hourly_run_options& h)
{
    if (text.empty())
        return {};
    for (const auto& piece : comma_pieces(text)) {
        const auto eq = piece.find('=');
        const std::string column = piece.substr(0, eq);
        // For "tmean=degF" the column is "tmean" and the unit "degF". A piece without "=" is all
        // column and is refused below, as is "=degF" with its empty column.
        const std::string unit = eq == std::string::npos ? std::string{} : piece.substr(eq + 1);
        if (eq == std::string::npos || column.empty())
            return "--units takes COL=UNIT pairs separated by commas, such as tmean=degF,radiation=W/m2";
        std::optional<vapomir::measure> of;
        // The count itself, one past the last index, means that no reading matched.
        std::size_t reading = vapomir::hourly_reading_count;
        if (vapomir::same_name(column, "altitude")) {
            of = vapomir::measure::altitude;
        } else {
            for (std::size_t i = 0; i < vapomir::hourly_reading_count; ++i)
                if (vapomir::same_name(column, vapomir::hourly_reading_table[i].name))
                    reading = i;
            if (reading < vapomir::hourly_reading_count)
                of = vapomir::hourly_reading_table[reading].of;
        }
        if (!of)
            return "--units: " + column + " is not a column with units in hourly mode";
        const vapomir::unit_info* u = vapomir::find_unit(*of, unit);
        if (!u)
            return "--units: " + column + " must be in " + vapomir::unit_names(*of) + ", not \"" + unit + "\"";
        const bool wind = of == vapomir::measure::wind;
        if (*of == vapomir::measure::altitude) {
            h.altitude_unit = u;
        } else if (const auto core_unit = vapomir::parse_wind_unit(u->name); wind && core_unit) {
            h.readings.wind = *core_unit;
            // Clears the conversion an earlier wind pair may have set, so the last pair wins and
            // the value is not converted twice.
            h.units[reading] = nullptr;
        } else {
            // Once converted on reading, the wind arrives in km per day, so the calculation must
            // be told that unit in place of the one from --wind-unit.
            if (wind)
                h.readings.wind = vapomir::wind_unit::km_per_day; // converted on reading
            h.units[reading] = u;
        }
    }
    return {};
}

} // namespace

// --units COL=UNIT,...: the wind's unit goes to the calculation as --wind-unit does
// (for its three units), every other column is converted on reading.
std::string to_units(const std::string& text, station& d)
{
    if (text.empty())
        return {};
    for (const auto& piece : comma_pieces(text)) {
        const auto eq = piece.find('=');
        const std::string column = piece.substr(0, eq);
        const std::string unit = eq == std::string::npos ? std::string{} : piece.substr(eq + 1);
        if (eq == std::string::npos || column.empty())
            return "--units takes COL=UNIT pairs separated by commas, such as tmax=degF,wind=mph";
        std::optional<vapomir::measure> of;
        std::size_t reading = vapomir::reading_names.size();
        if (vapomir::same_name(column, "altitude")) {
            of = vapomir::measure::altitude;
        } else {
            for (std::size_t i = 0; i < vapomir::reading_names.size(); ++i)
                if (vapomir::same_name(column, vapomir::reading_names[i]))
                    reading = i;
            if (reading < vapomir::reading_names.size())
                of = vapomir::measure_of_reading(reading);
        }
        if (!of)
            return "--units: " + column + " is not a column with units";
        const vapomir::unit_info* u = vapomir::find_unit(*of, unit);
        if (!u)
            return "--units: " + column + " must be in " + vapomir::unit_names(*of) + ", not \"" + unit + "\"";
        if (*of == vapomir::measure::altitude) {
            d.cells.altitude_unit = u;
        } else if (const auto core_unit = vapomir::parse_wind_unit(u->name); core_unit && reading == vapomir::p_wind) {
            // The unit goes to the calculation and the column's own conversion is cleared; setting
            // both would scale the wind twice.
            d.readings.wind = *core_unit;
            d.cells.units[reading] = nullptr;
        } else {
            if (reading == vapomir::p_wind)
                d.readings.wind = vapomir::wind_unit::km_per_day; // converted on reading
            d.cells.units[reading] = u;
        }
    }
    return {};
}

// The hourly run's options from the command line and the daily run's checked ones; the
// text of the first unusable value otherwise.
std::string to_hourly_options(const hourly_option_values& v, const run_options& daily, hourly_run_options& h)
{
    const auto& d = daily.defaults;
    if (d.all_methods) {
        // Methods are appended, so h.methods must be empty on entry or the run would hold
        // duplicates.
        for (std::int16_t m = 0; m < std::int16_t(vapomir::all_method_count); ++m)
            if (vapomir::is_hourly_method(m))
                h.methods.push_back(m);
    } else if (!vapomir::is_hourly_method(d.method)) {
        return vapomir::not_hourly_message(d.method);
    } else {
        h.methods = {d.method};
    }
    if (d.latitude) {
        const auto lat = read_latitude(*d.latitude, d.cells.decimal_point);
        if (!lat)
            return "--latitude must be a number of degrees";
        // A hemisphere read with the latitude itself outranks the separate default: 33.9 with
        // south set becomes -33.9, whatever d.south says.
        h.latitude = lat->south.value_or(d.south) ? -lat->degrees : lat->degrees;
    }
    // This copy must come before to_hourly_units(), which may replace the wind unit in it. The
    // altitude follows after, because its conversion needs the altitude_unit set by the same call.
    h.readings = d.readings;
    if (auto problem = to_hourly_units(v.units, h); !problem.empty())
        return problem;
    // NaN marks an altitude that cannot be read; it goes on to the setup check at the end.
    h.altitude = vapomir::full_number(d.altitude, d.cells.decimal_point).value_or(std::nan(""));
    if (h.altitude_unit)
        h.altitude = vapomir::to_base(*h.altitude_unit, h.altitude);
    h.longitude = v.longitude;
    h.utc_offset = v.utc_offset;
    if (v.hour_label != "end" && v.hour_label != "start")
        return "--hour-label must be end or start";
    // The check above leaves two possible texts, so anything but "end" is "start" here.
    h.periods.label = v.hour_label == "end" ? vapomir::hourly::hour_label::end : vapomir::hourly::hour_label::start;
    h.periods.period_minutes = v.period_minutes;
    h.periods.night_rs_rso = v.night_rs_rso;
    if (!v.sum.empty() && v.sum != "daily")
        return "--sum must be daily";
    h.sum_daily = v.sum == "daily";
    h.date_format = d.cells.date_format;
    h.decimal_point = d.cells.decimal_point;
    h.delimiter = daily.delimiter;
    h.details = daily.details;
    h.qc = daily.qc;
    if (h.qc && h.sum_daily)
        return "--qc flags the periods' rows; it is not taken with --sum daily";
    // A latitude or longitude that was not given counts as 0 for this check alone; h keeps it
    // empty.
    const vapomir::hourly::place at{h.latitude.value_or(0), h.longitude.value_or(0), h.utc_offset, h.altitude};
    return vapomir::hourly_setup_problem(at, h.periods, vapomir::option_spelling::command_line);
}

} // namespace vapomir::batch
