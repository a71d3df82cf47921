/*
 * Looks up units by measure and name and converts values to the core's units by a scale and an
 * offset. find_unit gives a pointer to a row of a constant table, which to_base then applies; the
 * pointers stay valid for the whole run and are not to be freed. Every lookup needs the measure,
 * because one name can stand for two factors: "W/m2" is 0.0864 for a day's radiation and 0.0036
 * for an hour's.
 */
#include "core/schema/units.h"

#include <array>
#include <cmath>

#include "core/schema/record_schema.h"

namespace vapomir {

namespace {

using q = measure;

// Exact published factors: 1 Langley = 1 cal(IT)/cm2 = 0.041868 MJ/m2, 1 mph = 0.44704 m/s,
// 1 ft = 0.3048 m, 1 kn = 1852 m/h; a W/m2 held over a day is 86400 J/m2, over an hour 3600 J/m2.
constexpr double km_per_day_of_m_per_s = 86.4;
// The offset is added after scaling, so the one for degF is itself in deg C: 212 degF is 117.78 -
// 17.78 = 100.
constexpr double five_ninths = 5.0 / 9.0;

// The first unit of each measure is the core's own.
constexpr std::array<unit_info, 22> unit_table{{
    {"degC", q::temperature, 1, 0},
    {"degF", q::temperature, five_ninths, -32 * five_ninths},
    {"K", q::temperature, 1, -273.15},
    {"MJ/m2/d", q::radiation, 1, 0},
    {"W/m2", q::radiation, 0.0864, 0},
    {"ly/d", q::radiation, 0.041868, 0},
    {"kWh/m2/d", q::radiation, 3.6, 0},
    {"km/d", q::wind, 1, 0},
    {"m/s", q::wind, km_per_day_of_m_per_s, 0},
    {"km/h", q::wind, 24, 0},
    {"mph", q::wind, 0.44704 * km_per_day_of_m_per_s, 0},
    {"kn", q::wind, 1852.0 * 24 / 1000, 0},
    {"kPa", q::vapour_pressure, 1, 0},
    {"hPa", q::vapour_pressure, 0.1, 0},
    {"mbar", q::vapour_pressure, 0.1, 0},
    {"m", q::altitude, 1, 0},
    {"ft", q::altitude, 0.3048, 0},
    {"h", q::sunshine, 1, 0},
    {"MJ/m2/h", q::hourly_radiation, 1, 0},
    {"W/m2", q::hourly_radiation, 0.0036, 0},
    {"ly/h", q::hourly_radiation, 0.041868, 0},
    {"kWh/m2/h", q::hourly_radiation, 3.6, 0},
}};
// Other spellings of the same units, as CF metadata writes them; never listed in messages.
struct alias {
    std::string_view name;
    q of;
    // Must be a name unit_table has under the same measure, or find_unit returns nullptr for the
    // alias.
    std::string_view unit;
};
constexpr std::array<alias, 3> aliases{{
    {"W m-2", q::radiation, "W/m2"},
    {"W m-2", q::hourly_radiation, "W/m2"},
    {"m s-1", q::wind, "m/s"},
}};

const unit_info* find_named(q of, std::string_view name)
{
    for (const unit_info& u : unit_table)
        if (u.of == of && u.name == name)
            return &u;
    return nullptr;
}

} // namespace

const unit_info* find_unit(measure of, std::string_view name)
{
    // The table is tried before the aliases. An alias yields the table's own row, so the caller
    // sees the name "W/m2" even when "W m-2" was asked for.
    if (const unit_info* u = find_named(of, name))
        return u;
    for (const alias& a : aliases)
        if (a.of == of && a.name == name)
            return find_named(of, a.unit);
    return nullptr;
}

std::optional<measure> measure_of_reading(std::size_t reading)
{
    switch (reading) {
    case p_tmax: case p_tmin: case p_tdry: case p_twet: case p_tdew: case p_tmean_prev: case p_tmean_next:
        return q::temperature;
    case p_sunshine: return q::sunshine;
    case p_radiation: return q::radiation;
    case p_wind: return q::wind;
    case p_ea: return q::vapour_pressure;
    // The three relative humidities, and any index that is not a reading.
    default: return std::nullopt;
    }
}

std::vector<const unit_info*> units_of(measure of)
{
    std::vector<const unit_info*> units;
    for (const unit_info& u : unit_table)
        if (u.of == of)
            units.push_back(&u);
    return units;
}

std::string unit_names(measure of)
{
    std::string names;
    for (const unit_info* u : units_of(of))
        names.append(names.empty() ? "" : ", ").append(u->name);
    return names;
}

double to_base(const unit_info& u, double x)
{
    // Scale first, then offset: 10 m/s gives 864 km/d, and 300 K gives 26.85 deg C.
    return x * u.scale + u.offset;
}

bool winds_look_like_speeds(std::span<const double> winds)
{
    bool any = false;
    for (const double w : winds) {
        // Missing values are passed over first, since NaN would fail the comparison below and end
        // the search with false.
        if (std::isnan(w))
            continue;
        // One value of 20 or more settles the answer for the whole column.
        if (!(w < least_likely_wind_run))
            return false;
        any = true;
    }
    // Still false when the column is empty or holds only NaN.
    return any;
}

} // namespace vapomir
