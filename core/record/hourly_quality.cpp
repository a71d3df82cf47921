/*
 * Gathers quality flags for one period from three independent groups of checks: readings against
 * each other, radiation against the sky, and readings against plausible ranges. The groups only
 * set bits and are joined at the end, so their order does not matter. Missing readings are NaN and
 * raise no flag, because every comparison with NaN is false.
 */
#include "core/record/hourly_quality.h"

#include <cmath>
#include <utility>

#include "core/standard/fao56.h"
#include "core/schema/physical_ranges.h"

namespace vapomir {

namespace {

constexpr double rso_margin = 1.1;      // Rs may pass Rso by 10 % (thin cloud edges, calibration)
constexpr double wind_limit = 30;       // m/s, at the reading's own height
constexpr double measured_sun_angle = 0.3; // rad: below it the method itself trusts no Rs/Rso

quality_mask bit(int flag)
{
    return quality_mask{1} << flag;
}

bool outside(double v, plausible_range r)
{
    return v < r.low || v > r.high; // NaN, a missing reading, is neither
}

quality_mask reading_checks(const hourly_readings& r, wind_unit unit)
{
    quality_mask flags = 0;
    if (r.rh > 100)
        flags |= bit(qf_rh_above_100);
    // Without a temperature es is NaN, so neither vapour pressure test below can fire.
    const double es = std::isnan(r.tmean) ? std::nan("") : fao56::saturation_vapour_pressure(r.tmean);
    const double ea_of_tdew = std::isnan(r.tdew) ? std::nan("") : fao56::ea_from_tdew(r.tdew);
    if (r.ea > es || ea_of_tdew > es)
        flags |= bit(qf_ea_above_es);
    // The wind is converted first, so the limit of 30 m/s holds whichever unit the reading came
    // in.
    if (physical::wind_in_m_per_s(r.wind, unit) > wind_limit)
        flags |= bit(qf_wind_above_30);
    return flags;
}

bool usable_place(const hourly::place& at)
{
    return physical::latitude.holds(at.latitude) && at.longitude >= -180 && at.longitude <= 180 &&
           physical::altitude.holds(at.altitude) && std::isfinite(at.utc_offset);
}

// The period's radiation (a mean rate per hour) against its Ra and Rso, both per period.
quality_mask solar_checks(const hourly::place& at, const hourly::period& p, double radiation)
{
    if (std::isnan(radiation) || !usable_place(at))
        return 0;
    const hourly::sun_terms sun = hourly::sun_of(at, p);
    // A rate of 2.4 over a 30-minute period becomes 1.2, the amount that compares with the
    // period's Ra and Rso.
    const double rs = radiation * (p.minutes / 60.0);
    quality_mask flags = 0;
    // With an Rso of 2.0 the flag needs an rs above 2.2.
    if (sun.sun_angle >= measured_sun_angle && rs > rso_margin * fao56::clear_sky_radiation(at.altitude, sun.ra))
        flags |= bit(qf_rs_above_rso);
    // This has no sun-angle condition, so at night, when Ra is 0, any positive radiation is
    // flagged.
    if (rs > sun.ra)
        flags |= bit(qf_rs_above_ra);
    return flags;
}

quality_mask range_checks(const hourly_readings& r, wind_unit unit)
{
    // The mean temperature is tested apart from the loop below, with its own range and flag.
    quality_mask flags = 0;
    if (outside(r.tmean, tmean_plausible_range))
        flags |= bit(qf_tmean_range);
    const std::pair<int, double> readings[] = {{p_rh, r.rh},
                                               {p_tdew, r.tdew},
                                               {p_ea, r.ea},
                                               {p_radiation, r.radiation},
                                               {p_wind, physical::wind_in_m_per_s(r.wind, unit)}};
    // The flag's bit is found by adding the parameter index to qf_first_range, so the range flags
    // must keep the order of that index.
    for (const auto& [reading, v] : readings)
        if (outside(v, plausible_range_of(reading)))
            flags |= bit(qf_first_range + reading);
    return flags;
}

} // namespace

quality_mask hourly_quality_flags_of(const hourly::place& at, const hourly::period& p, const hourly_readings& r,
                                     wind_unit unit)
{
    return reading_checks(r, unit) | solar_checks(at, p, r.radiation) | range_checks(r, unit);
}

} // namespace vapomir
