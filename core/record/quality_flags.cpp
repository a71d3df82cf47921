#include "core/record/quality_flags.h"

#include <cmath>
#include <limits>
#include <optional>

#include "core/text/dates.h"
#include "core/standard/fao56.h"
#include "core/schema/physical_ranges.h"

namespace vapomir {

namespace {

constexpr double unbounded = std::numeric_limits<double>::infinity();
constexpr double rso_margin = 1.1;       // Rs may pass Rso by 10 % (thin cloud edges, calibration)
constexpr double wind_limit = 30;        // m/s, at the reading's own height
constexpr double tdew_over_tmin = 2;     // deg C: a wet sensor, or an irrigated or humid site

bool whole_within(double v, physical::value_range r)
{
    return r.holds(v) && v == std::floor(v);
}

// The day's Ra and N (FAO-56 eqs. 21 and 34) at the record's station, for a month its
// 15th; nothing when the station or date cannot give them.
std::optional<fao56::solar_day> solar_day_of(const record_station& s)
{
    const physical::value_range dates = s.monthly ? physical::month : physical::day;
    if (!physical::latitude_unsigned.holds(s.latitude) || !physical::altitude.holds(s.altitude) ||
        !whole_within(s.date_value, dates))
        return std::nullopt;
    const int date = static_cast<int>(s.date_value);
    return fao56::solar_geometry(s.south ? -s.latitude : s.latitude, s.monthly ? mid_month_day(date) : date);
}

quality_mask bit(int flag)
{
    return quality_mask{1} << flag;
}

// The checks between readings that need neither the station nor the date.
quality_mask reading_checks(const all_readings& r, wind_unit unit)
{
    quality_mask flags = 0;
    if (r[p_tmax] < r[p_tmin])
        flags |= bit(qf_tmax_below_tmin);
    if (r[p_rh] > 100 || r[p_rhmax] > 100 || r[p_rhmin] > 100)
        flags |= bit(qf_rh_above_100);
    const double es_tmax = std::isnan(r[p_tmax]) ? std::nan("") : fao56::saturation_vapour_pressure(r[p_tmax]);
    const double ea_of_tdew = std::isnan(r[p_tdew]) ? std::nan("") : fao56::ea_from_tdew(r[p_tdew]);
    if (r[p_ea] > es_tmax || ea_of_tdew > es_tmax)
        flags |= bit(qf_ea_above_es);
    if (physical::wind_in_m_per_s(r[p_wind], unit) > wind_limit)
        flags |= bit(qf_wind_above_30);
    if (r[p_tdew] > r[p_tmin] + tdew_over_tmin)
        flags |= bit(qf_tdew_above_tmin);
    return flags;
}

// The radiation and sunshine against the sky of the station's day.
quality_mask solar_checks(const record& rec)
{
    const double rs = rec.readings[p_radiation], sunshine = rec.readings[p_sunshine];
    if (std::isnan(rs) && std::isnan(sunshine))
        return 0; // nothing to hold to the sky, and no need to work it out
    const auto sun = solar_day_of(rec.station);
    if (!sun)
        return 0;
    quality_mask flags = 0;
    if (rs > rso_margin * fao56::clear_sky_radiation(rec.station.altitude, sun->ra))
        flags |= bit(qf_rs_above_rso);
    if (rs > sun->ra)
        flags |= bit(qf_rs_above_ra);
    if (sunshine > sun->daylight)
        flags |= bit(qf_sunshine_above_n);
    return flags;
}

quality_mask range_checks(const all_readings& r, wind_unit unit)
{
    quality_mask flags = 0;
    for (int i = 0; i < all_reading_count; ++i) {
        double v = r[static_cast<std::size_t>(i)];
        if (i == p_wind)
            v = physical::wind_in_m_per_s(v, unit);
        const plausible_range range = plausible_range_of(i);
        if (v < range.low || v > range.high) // NaN, a missing reading, is neither
            flags |= bit(qf_first_range + i);
    }
    return flags;
}

} // namespace

const std::array<std::string, quality_flag_count> quality_flag_names = [] {
    std::array<std::string, quality_flag_count> names{"tmax<tmin", "rh>100",     "ea>es",      "rs>1.1rso",
                                                      "rs>ra",     "sunshine>n", "wind>30m/s", "tdew>tmin+2"};
    for (int i = 0; i < all_reading_count; ++i)
        names[static_cast<std::size_t>(qf_first_range + i)] =
            std::string(reading_names[static_cast<std::size_t>(i)]) + "-range";
    names[qf_tmean_range] = "tmean-range";
    return names;
}();

plausible_range plausible_range_of(int reading)
{
    switch (reading) {
    case p_tmax: return {-40, 55};
    case p_tmin: return {-50, 45};
    case p_tdry: case p_twet: return {-50, 55};
    case p_tdew: return {-50, 35};
    case p_tmean_prev: case p_tmean_next: return {-45, 50};
    case p_ea: return {0, 6};
    default: break; // rh, rhmax, rhmin, sunshine, radiation, wind: a check above bounds them from above
    }
    return {0, unbounded};
}

quality_mask quality_flags_of(const record& rec)
{
    const wind_unit unit = rec.station.options.wind;
    return reading_checks(rec.readings, unit) | solar_checks(rec) | range_checks(rec.readings, unit);
}

std::string quality_flag_text(quality_mask flags)
{
    std::string text;
    for (std::size_t i = 0; i < quality_flag_count; ++i)
        if (flags & bit(static_cast<int>(i)))
            text.append(text.empty() ? "" : ";").append(quality_flag_names[i]);
    return text;
}

} // namespace vapomir
