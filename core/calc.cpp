/*
 * Turns one snapshot of readings, held as tenths, into an evapotranspiration value, a warning or
 * an error. calc_eto parses the typed latitude and altitude and calls run_pipeline, whose steps
 * run in a fixed order because later ones read what earlier ones left in day_state; run_method
 * then picks the equation. calc_eto owns the result and the day_state and lends both by reference,
 * so what was derived before a calc_error is still there when it is caught.
 */
#include "core/calc.h"

#include "core/constants.h"
#include "core/dates.h"
#include "core/et_basic.h"
#include "core/format.h"
#include "core/hargreaves.h"
#include "core/mod_penman.h"
#include "core/net_radiation.h"
#include "core/open_water.h"
#include "core/penman.h"
#include "core/penman_monteith.h"
#include "core/precision.h"
#include "core/text_number.h"

namespace vapomir {

const std::array<const char*, method_count> method_names{
    "Hargreaves", "Penman Monteith", "FAO Modified Penman", "Penman", "Penman open water"};

std::string_view method_name(std::int16_t method)
{
    // The index is signed, so both ends are tested; -1 or 5 gives an empty view.
    if (method < 0 || method >= method_count)
        return {};
    return method_names[static_cast<std::size_t>(method)];
}

std::optional<param> reading_of(quantity q)
{
    switch (q) {
    case quantity::minimum_temperature: return p_tmin;
    case quantity::wet_bulb: return p_twet;
    case quantity::sunshine: return p_sunshine;
    case quantity::latitude:
    case quantity::altitude: break;
    }
    return std::nullopt;
}

// Exactly 5000 m passes, but exactly 58 degrees is refused. Latitude comes without its sign, so
// southern stations take the same test. When both values are wrong, latitude is the one reported.
std::optional<calc_warning> check_location(float latitude, float altitude)
{
    // Above 58 degrees the day length can reach zero and the sunshine ratio is undefined.
    if (latitude < 0 || latitude >= 58)
        return calc_warning{warning_kind::location, "Value for latitude must be between 0 - 58°",
                            quantity::latitude};
    if (altitude < 0 || altitude > 5000)
        return calc_warning{warning_kind::location, "Value for altitude must be between 0 - 5000m",
                            quantity::altitude};
    return std::nullopt;
}

std::string range_warning(const std::string& name, float low, float high)
{
    return "The value for " + name + "\n\r" + "should be between " + format_number(low, "0.0") +
           " and " + format_number(high, "0.0");
}

namespace {

// A reading is its tenths value divided by 10, held at 32 bits.
float reading(const calc_inputs& in, param p)
{
    return hold(in.par_tenths[static_cast<std::size_t>(p)] / 10.0);
}

// The quantities of the pipeline that the method branches share.
struct day_state {
    float tmax, tmin, ea, sun_ratio, ra, rs, wind, pressure;
};

// Net radiation (MJ/m2/d) with the clear-sky radiation of the Angstrom coefficients
// and the albedo 0.23, as Penman-Monteith and open water both take it.
float grass_net_radiation(const day_state& d)
{
    const float rso = clear_sky_radiation(static_cast<float>(k::angstrom_a), static_cast<float>(k::angstrom_b), d.ra);
    return net_radiation(d.rs, rso, d.ea, d.tmax, d.tmin, static_cast<float>(k::albedo));
}

// Hargreaves reads neither vapour pressure nor wind, which is why calc_eto does not blame a
// negative vapour pressure when that method fails. An unknown index throws calc_error and ends as
// an error outcome.
float run_method(std::int16_t method, const day_state& d)
{
    switch (method) {
    case m_hargreaves:
        return hargreaves_et(d.ra, d.tmax, d.tmin);
    case m_penman_monteith:
        return penman_monteith_et(d.pressure, d.tmax, d.tmin, d.ea, d.wind, grass_net_radiation(d));
    case m_fao_penman: {
        const float rn = net_rad_mod_penman(d.rs, d.sun_ratio, d.ea, d.tmax, d.tmin);
        const float rs_mm = radiation_as_evaporation(d.rs);
        return mod_penman_et(d.pressure, d.tmax, d.tmin, d.ea, d.wind, rs_mm, rn);
    }
    case m_penman: {
        const float rn = net_rad_penman(d.rs, d.sun_ratio, d.ea, d.tmax, d.tmin);
        return penman_et(d.pressure, d.tmax, d.tmin, d.ea, d.wind, rn);
    }
    case m_open_water: // the same net radiation as grass, albedo 0.23 included
        return open_water_et(d.pressure, d.tmax, d.tmin, d.ea, d.wind, grass_net_radiation(d));
    default:
        throw calc_error("the method is not one of the five in the list");
    }
}

// Takes the result by value; the returned copy keeps what was already derived, such as the day
// number, beside the warning.
calc_result stop(calc_result r, const std::string& name, float low, float high, quantity at_fault)
{
    r.outcome = calc_outcome::warning;
    r.warning = {warning_kind::range, range_warning(name, low, high), at_fault};
    return r;
}

std::string error_text(const std::string& what, bool negative_vapour)
{
    if (negative_vapour)
        return "The vapour pressure worked out from the psychrometer readings is negative: "
               "the wet bulb is too far below the dry bulb for this method.\n"
               "Check the dry-bulb and wet-bulb readings.";
    return "The calculation could not be completed (" + what + ").\n"
           "Check the readings and the station's latitude and altitude.";
}

calc_result run_pipeline(const calc_inputs& in, float lat, float alt, calc_result& r, day_state& d)
{
    if (auto w = check_location(lat, alt)) {
        r.outcome = calc_outcome::warning;
        r.warning = *w;
        return r;
    }
    // The hemisphere is applied after the range check, which accepts no negative latitude.
    float phi = latitude_radians(lat);
    if (in.south)
        phi = -phi;
    // A monthly run stands on a single day, the 15th: month 3 gives day 74.
    const std::int16_t day_no = in.monthly ? mid_month_day(in.date_value) : in.date_value;
    r.day_no = day_no;

    d.tmax = reading(in, p_tmax);
    d.tmin = reading(in, p_tmin);
    if (d.tmin > d.tmax)
        return stop(r, "Minimum Temperature", -20, d.tmax, quantity::minimum_temperature);
    const float twet = reading(in, p_twet);
    const float tdry = reading(in, p_tdry);
    // Checked even without a psychrometer: a stale wet bulb above the dry bulb still stops.
    if (twet > tdry)
        return stop(r, "Wet Bulb Temperature", -20, tdry, quantity::wet_bulb);

    float rh;
    if (in.psychrometer) {
        // Humidity follows from the vapour pressure, relative to saturation at the dry bulb: 1.2
        // kPa against 2.4 kPa gives 50 %, stored as 500 tenths.
        d.ea = hold(psychro_vap_press(twet, tdry, atm_pressure(alt)));
        rh = hold(static_cast<double>(d.ea) / sat_vap_press(tdry) * 100);
        // Just the reported humidity is raised to zero. The vapour pressure stays negative, and
        // calc_eto looks at its sign to choose the error text.
        if (rh < 0)
            rh = 0;
        r.rh_tenths = to_int16_even(static_cast<double>(rh) * 10);
    } else {
        rh = reading(in, p_rh);
        // Humidity applies to the mean of the saturation pressures at both temperature extremes:
        // 4.0 and 2.0 kPa at 50 % give 1.5 kPa.
        d.ea = hold((static_cast<double>(sat_vap_press(d.tmax)) + sat_vap_press(d.tmin)) *
                    (static_cast<double>(rh) / 100) / 2);
    }

    const float sunshine = reading(in, p_sunshine);
    float max_sun = 0;
    extra_radiation(day_no, phi, d.ra, max_sun);
    // Needed even when radiation is measured, since two of the net radiation formulas read it.
    // Thirteen hours against a possible twelve gives about 1.08 and stops, with 12 shown as the
    // upper limit.
    d.sun_ratio = hold(static_cast<double>(sunshine) / max_sun);
    if (d.sun_ratio > 1)
        return stop(r, "Sunshine hours", 0, max_sun, quantity::sunshine);

    if (in.radiation) {
        d.rs = reading(in, p_radiation);
    } else {
        d.rs = angstrom_radiation(d.sun_ratio, d.ra, static_cast<float>(k::angstrom_a),
                                  static_cast<float>(k::angstrom_b));
        r.rs_tenths = to_int16_even(static_cast<double>(d.rs) * 10);
    }
    d.wind = reading(in, p_wind);
    d.pressure = atm_pressure(alt);
    r.eto = run_method(in.method, d);
    // Year 91 means 1991, a common year, so February counts 28 days: 4 mm/day is tested as 112 mm.
    if (in.monthly) // the month's total must fit a 32-bit float too, or the caption could not show it
        (void)hold(static_cast<double>(days_in_month(month_for_day(day_no), 91)) * r.eto);

    // Reached once nothing has stopped or thrown; otherwise the fields from lat_rad to
    // soil_heat_flux stay at zero.
    r.outcome = calc_outcome::completed;
    r.lat_rad = phi;
    r.altitude = alt;
    r.tmax = d.tmax;
    r.tmin = d.tmin;
    r.rh = rh;
    r.sun_ratio = d.sun_ratio;
    r.max_sun = max_sun;
    r.ra = d.ra;
    r.rs = d.rs;
    r.wind_run = d.wind;
    r.soil_heat_flux = 0;
    return r;
}

} // namespace

calc_result calc_eto(const calc_inputs& in)
{
    return calc_eto(in, to_float_saturating(leading_number(in.latitude_text)),
                    to_float_saturating(leading_number(in.altitude_text)));
}

calc_result calc_eto(const calc_inputs& in, float latitude, float altitude)
{
    calc_result r;
    // Zeroed because the handler may read it early: a fault before the vapour pressure is worked
    // out finds ea at 0, not below it, and gets the general text.
    day_state d{};
    try {
        return run_pipeline(in, latitude, altitude, r, d);
    } catch (const calc_error& e) {
        // Keep what was derived before the fault (day number, humidity), as for a warning.
        r.outcome = calc_outcome::error;
        r.error_text = error_text(e.what(), in.psychrometer && d.ea < 0 && in.method != m_hargreaves);
        return r;
    }
}

} // namespace vapomir
