#include "station/option_values.h"

#include <optional>

#include "core/record/hourly_record.h"
#include "core/text/text_number.h"
#include "core/schema/units.h"

namespace vapomir::files {

namespace {

// A column of --units: the reading it is (its index in the file's reading table, or
// `count` for the altitude) and the kind of unit it takes.
struct unit_column {
    std::size_t reading;
    measure of;
};

// Walks the COL=UNIT pairs of --units, finding each column by `column_of` and its unit in
// the core's table, and hands them to `take`; the reason the text cannot be used, or an
// empty text. `example` shows the form in the reason.
template <class ColumnOf, class Take>
std::string for_each_unit(const std::string& text, const char* example, const char* mode, ColumnOf column_of,
                          Take take)
{
    if (text.empty())
        return {};
    for (const auto& piece : comma_pieces(text)) {
        const auto eq = piece.find('=');
        const std::string column = piece.substr(0, eq);
        const std::string unit = eq == std::string::npos ? std::string{} : piece.substr(eq + 1);
        if (eq == std::string::npos || column.empty())
            return std::string("--units takes COL=UNIT pairs separated by commas, such as ") + example;
        const std::optional<unit_column> found = column_of(column);
        if (!found)
            return "--units: " + column + " is not a column with units" + mode;
        const unit_info* u = find_unit(found->of, unit);
        if (!u)
            return "--units: " + column + " must be in " + unit_names(found->of) + ", not \"" + unit + "\"";
        take(*found, u);
    }
    return {};
}

// The wind in one of the core's own wind units is read by the core itself, as
// --wind-unit gives it; in any other unit it is converted on reading to km/d.
void take_wind_unit(const unit_info* u, wind_unit& calculation, const unit_info*& on_reading)
{
    if (const auto core_unit = parse_wind_unit(u->name)) {
        calculation = *core_unit;
        on_reading = nullptr;
    } else {
        calculation = wind_unit::km_per_day;
        on_reading = u;
    }
}

} // namespace

// --units COL=UNIT,... of an hourly file: every reading of the core's hourly table and the
// altitude, converted on reading.
std::string to_hourly_units(const std::string& text, hourly_run_options& h)
{
    const auto column_of = [](const std::string& column) -> std::optional<unit_column> {
        if (same_name(column, "altitude"))
            return unit_column{hourly_reading_count, measure::altitude};
        for (std::size_t i = 0; i < hourly_reading_count; ++i)
            if (same_name(column, hourly_reading_table[i].name) && hourly_reading_table[i].of)
                return unit_column{i, *hourly_reading_table[i].of};
        return std::nullopt;
    };
    return for_each_unit(text, "tmean=degF,radiation=W/m2", " in hourly mode", column_of,
                         [&h](const unit_column& c, const unit_info* u) {
                             if (c.of == measure::altitude)
                                 h.altitude_unit = u;
                             else if (c.of == measure::wind)
                                 take_wind_unit(u, h.readings.wind, h.units[c.reading]);
                             else
                                 h.units[c.reading] = u;
                         });
}

// --units COL=UNIT,...: the wind's unit goes to the calculation as --wind-unit does
// (for its three units), every other column is converted on reading.
std::string to_units(const std::string& text, station& d)
{
    const auto column_of = [](const std::string& column) -> std::optional<unit_column> {
        if (same_name(column, "altitude"))
            return unit_column{reading_names.size(), measure::altitude};
        for (std::size_t i = 0; i < reading_names.size(); ++i)
            if (same_name(column, reading_names[i]))
                if (const auto of = measure_of_reading(i))
                    return unit_column{i, *of};
        return std::nullopt;
    };
    return for_each_unit(text, "tmax=degF,wind=mph", "", column_of, [&d](const unit_column& c, const unit_info* u) {
        if (c.of == measure::altitude)
            d.cells.altitude_unit = u;
        else if (c.reading == p_wind)
            take_wind_unit(u, d.readings.wind, d.cells.units[c.reading]);
        else
            d.cells.units[c.reading] = u;
    });
}

} // namespace vapomir::files
