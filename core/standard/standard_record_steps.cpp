#include "core/standard/standard_record_steps.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/standard/fao56.h"
#include "core/text/format.h"
#include "core/schema/physical_ranges.h"
#include "core/historical/readings.h"
#include "core/schema/reasons.h"

namespace vapomir {

namespace {

using physical::seconds_per_day;
constexpr double estimated_wind = 2; // m/s, FAO-56's figure for a missing wind record

bool given(double v)
{
    return !std::isnan(v);
}

// To 2 m by FAO-56 eq. 47; a reading at 2 m is taken as it is (the equation gives a
// factor of 1.0002 there, not 1).
double at_two_metres(double u, double height)
{
    if (height == 2)
        return u;
    return fao56::wind_speed_2m(u, height).value_or(std::nan(""));
}

// The readings are range-checked two at a time: the limits are padded to whole pairs,
// and a pad's limits, -inf to +inf, pass any value (NaN too: it compares false both ways).
constexpr std::size_t padded_reading_count = (all_reading_count + 1) / 2 * 2;

// The ranges of the readings for each wind unit, looked up once.
struct reading_limits {
    std::array<double, padded_reading_count> low, high;
};

const reading_limits& limits_for(wind_unit unit)
{
    static const auto tables = [] {
        std::array<reading_limits, wind_units.size()> t{};
        for (const wind_unit u : wind_units)
            for (int i = 0; i < all_reading_count; ++i) {
                const physical::value_range rg = physical::of_reading(i, u);
                t[static_cast<std::size_t>(u)].low[static_cast<std::size_t>(i)] = rg.low;
                t[static_cast<std::size_t>(u)].high[static_cast<std::size_t>(i)] = rg.high;
            }
        for (reading_limits& l : t)
            for (std::size_t i = all_reading_count; i < padded_reading_count; ++i) {
                l.low[i] = -std::numeric_limits<double>::infinity();
                l.high[i] = std::numeric_limits<double>::infinity();
            }
        return t;
    }();
    return tables[static_cast<std::size_t>(unit)];
}

// Whether the station and every given reading are within range, two readings at a time
// and without a branch: a missing (NaN) reading compares false both ways. The masks are
// summed, not or-ed: GCC turns an or of masks back into a branch per lane.
bool all_within_range(const standard_station& s, const all_readings& r, wind_unit unit)
{
    using two = double __attribute__((vector_size(16)));
    using two_masks = long long __attribute__((vector_size(16)));
    const reading_limits& limits = limits_for(unit);
    // Whole pairs of readings: r itself when their count is even, else a copy with a pad of 0.
    const double* values = r.data();
    std::array<double, padded_reading_count> padded{};
    if constexpr (padded_reading_count != all_reading_count) {
        std::copy(r.begin(), r.end(), padded.begin());
        values = padded.data();
    }
    two_masks outside{};
    for (std::size_t i = 0; i < padded_reading_count; i += 2) {
        two v, low, high;
        std::memcpy(&v, values + i, sizeof v);
        std::memcpy(&low, &limits.low[i], sizeof low);
        std::memcpy(&high, &limits.high[i], sizeof high);
        outside = outside + (v < low) + (v > high); // a comparison gives -1 where it holds
    }
    return (outside[0] | outside[1]) == 0 && physical::latitude_unsigned.holds(s.latitude) &&
           physical::altitude.holds(s.altitude);
}

// The station and every given reading within range. The texts are written only when
// the branch-free test over the same table finds a value outside.
template <class Reasons>
void check_ranges(const standard_station& s, const all_readings& r, wind_unit unit, Reasons& why)
{
    if (all_within_range(s, r, unit))
        return;
    if constexpr (!Reasons::keeps_text) {
        why.add({});
    } else {
        const auto outside = [&why](std::string_view name, double v, physical::value_range rg) {
            if (!rg.holds(v))
                why.add(std::string(name) + ": " + standard_range_message(rg.low, rg.high));
        };
        outside("latitude", s.latitude, physical::latitude_unsigned);
        outside("altitude", s.altitude, physical::altitude);
        for (int i = 0; i < all_reading_count; ++i) {
            const double v = r[static_cast<std::size_t>(i)];
            if (given(v))
                outside(reading_names[static_cast<std::size_t>(i)], v, physical::of_reading(i, unit));
        }
    }
}

bool readings_fit(const all_readings& r)
{
    return !(r[p_tmin] > r[p_tmax]) && !(r[p_twet] > r[p_tdry]) && !(r[p_tdew] > r[p_tmax]) &&
           !(r[p_rhmin] > r[p_rhmax]);
}

// Readings that do not fit together.
template <class Reasons>
void check_fit(const all_readings& r, Reasons& why)
{
    if (readings_fit(r))
        return;
    if (r[p_tmin] > r[p_tmax])
        why.add("tmin is above tmax");
    if (r[p_twet] > r[p_tdry])
        why.add("twet is above tdry: the wet bulb cannot be warmer than the dry bulb");
    if (r[p_tdew] > r[p_tmax])
        why.add("tdew is above tmax: the dew point cannot be above the day's maximum");
    if (r[p_rhmin] > r[p_rhmax])
        why.add("rhmin is above rhmax");
}

// Where the actual vapour pressure comes from, in FAO-56's order of preference.
enum class humidity_from : std::uint8_t { psychrometer, dew_point, rh_max_min, rh_max, rh_mean, ea, estimate, none };

humidity_from humidity_source(const all_readings& r, bool estimate_missing)
{
    if (given(r[p_tdry]) && given(r[p_twet]))
        return humidity_from::psychrometer;
    if (given(r[p_tdew]))
        return humidity_from::dew_point;
    if (given(r[p_rhmax]))
        return given(r[p_rhmin]) ? humidity_from::rh_max_min : humidity_from::rh_max;
    if (given(r[p_rh]))
        return humidity_from::rh_mean;
    if (given(r[p_ea]))
        return humidity_from::ea;
    return estimate_missing ? humidity_from::estimate : humidity_from::none;
}

double vapour_pressure(humidity_from from, const all_readings& r, const reading_options& opt,
                       const standard::detail::terms& t)
{
    switch (from) {
    case humidity_from::psychrometer:
        return fao56::ea_from_psychrometer(r[p_tdry], r[p_twet], t.pressure, opt.psychrometer_coefficient);
    case humidity_from::dew_point: return fao56::ea_from_tdew(r[p_tdew]);
    case humidity_from::rh_max_min: return fao56::ea_of_rh_max_min(t.es_tmax, t.es_tmin, r[p_rhmax], r[p_rhmin]);
    case humidity_from::rh_max: return fao56::ea_of_rh_max(t.es_tmin, r[p_rhmax]);
    case humidity_from::rh_mean: return fao56::ea_of_rh_mean(fao56::mean_of_svp(t.es_tmax, t.es_tmin), r[p_rh]);
    case humidity_from::ea: return r[p_ea];
    case humidity_from::estimate: return fao56::ea_from_tmin(r[p_tmin], opt.tdew_offset);
    case humidity_from::none: break;
    }
    return std::nan("");
}

// A psychrometer's wet bulb can be so far below the dry bulb that ea comes out negative.
bool negative_psychrometer_ea(humidity_from from, double ea)
{
    return from == humidity_from::psychrometer && ea < 0;
}

constexpr std::string_view humidity_names = "humidity (tdry and twet, tdew, rhmax, rh or ea)";

bool holds_humidity(const all_readings& r)
{
    return (given(r[p_tdry]) && given(r[p_twet])) || given(r[p_tdew]) || given(r[p_rhmax]) || given(r[p_rh]) ||
           given(r[p_ea]);
}

// The actual vapour pressure. The estimates and eqs. 17-19 read the temperatures:
// humidity is chosen only with both.
template <class Reasons>
void choose_humidity(const all_readings& r, const reading_options& opt, const standard::detail::terms& t,
                     standard::inputs& in, Reasons& why, reading_choice& choice)
{
    if (!given(r[p_tmax]) || !given(r[p_tmin])) {
        if (!holds_humidity(r))
            why.missing(humidity_names);
        return;
    }
    const humidity_from from = humidity_source(r, opt.estimate_missing);
    if (from == humidity_from::none) {
        why.missing(humidity_names);
        return;
    }
    in.ea = vapour_pressure(from, r, opt, t);
    if (negative_psychrometer_ea(from, in.ea))
        why.add("ea from tdry and twet is negative: the wet bulb is too far below the dry bulb "
                "for the air to hold any water vapour");
    choice.rh_used = from == humidity_from::rh_mean;
    if (from == humidity_from::estimate)
        why.estimate("ea from tmin");
}

// The solar radiation a record gives or, with estimates, its temperatures.
template <class Reasons>
void choose_radiation(const all_readings& r, const reading_options& opt, standard::inputs& in, Reasons& why,
                      reading_choice& choice)
{
    in.angstrom_a = opt.angstrom_a;
    in.angstrom_b = opt.angstrom_b;
    in.krs = opt.krs;
    if (given(r[p_radiation])) {
        in.radiation = standard::radiation_from::measured;
        in.rs = r[p_radiation];
    } else if (given(r[p_sunshine])) {
        in.radiation = standard::radiation_from::sunshine;
        in.sunshine = r[p_sunshine];
        choice.sunshine_used = true;
    } else if (opt.estimate_missing) {
        in.radiation = standard::radiation_from::temperature;
        why.estimate("rs from temperature");
    } else {
        why.missing("radiation or sunshine");
    }
}

// The wind at 2 m in m/s, or the estimate when it is missing and estimates are allowed.
template <class Reasons>
void choose_wind(const all_readings& r, const reading_options& opt, standard::inputs& in, Reasons& why)
{
    if (given(r[p_wind])) {
        in.u2 = standard_wind_speed(r[p_wind], opt);
    } else if (opt.estimate_missing) {
        in.u2 = estimated_wind;
        why.estimate("wind 2 m/s");
    } else {
        why.missing("wind");
    }
}

// Sets every input the readings' choice does not.
void fill_inputs(const standard_station& s, const all_readings& r, standard::inputs& in)
{
    in.latitude = s.south ? -s.latitude : s.latitude;
    in.altitude = s.altitude;
    in.step = s.monthly ? standard::period::month : standard::period::day;
    in.day_of_year = s.monthly ? 1 : s.date_value;
    in.month = s.monthly ? s.date_value : 1;
    in.tmax = r[p_tmax];
    in.tmin = r[p_tmin];
    in.tmean_prev.reset();
    in.tmean_next.reset();
    if (given(r[p_tmean_prev]))
        in.tmean_prev = r[p_tmean_prev];
    if (given(r[p_tmean_next]))
        in.tmean_next = r[p_tmean_next];
}

// "14.80": a limit of the day, as a refusal or an estimate quotes it.
std::string two_decimals(double v)
{
    return format_number(v, "0.00");
}

// Sunshine may exceed the day length N (FAO-56 eq. 34) by the rounding of its reading:
// up to N + 0.05 h it is taken as N, beyond that it is refused. On a day the sun does
// not rise (N = 0) the chain refuses any sunshine with its own reason. Taking it as N
// is always named, so a capped reading is never passed off as the one read.
constexpr double sunshine_rounding = 0.05; // h

template <class Reasons>
void sunshine_within_day(double day_length, standard::inputs& in, Reasons& why)
{
    if (!(in.sunshine > day_length) || !(day_length > 0))
        return;
    if (in.sunshine <= day_length + sunshine_rounding) {
        in.sunshine = day_length;
        if constexpr (Reasons::keeps_text)
            why.estimate("sunshine taken as the day length N = " + two_decimals(day_length) + " h");
        return;
    }
    if constexpr (Reasons::keeps_text)
        why.add("sunshine above the day length N = " + two_decimals(day_length) + " h");
    else
        why.add({});
}

// No surface gets more than the top of the atmosphere, Ra (FAO-56 eq. 21). In polar
// night (Ra = 0) the chain refuses a measured radiation with its own reason.
template <class Reasons>
void radiation_below_ra(double ra, const standard::inputs& in, Reasons& why)
{
    if (!(in.rs > ra) || !(ra > 0))
        return;
    if constexpr (Reasons::keeps_text)
        why.add("radiation above the radiation at the top of the atmosphere Ra = " + two_decimals(ra) + " MJ/m2/d");
    else
        why.add({});
}

} // namespace

template <class Reasons>
bool accept_readings(const standard_station& station, const all_readings& readings, const reading_options& opt,
                     standard::inputs& in, Reasons& why)
{
    check_ranges(station, readings, opt.wind, why);
    if (why.any())
        return false;
    check_fit(readings, why);
    if (why.any())
        return false;
    fill_inputs(station, readings, in);
    return true;
}

template <class Reasons>
bool choose_readings(const all_readings& readings, const reading_options& opt, const standard::detail::terms& terms,
                     standard::inputs& in, Reasons& why, reading_choice& choice)
{
    for (const int t : {p_tmax, p_tmin})
        if (!given(readings[static_cast<std::size_t>(t)]))
            why.missing(reading_names[static_cast<std::size_t>(t)]);
    choose_humidity(readings, opt, terms, in, why, choice);
    choose_radiation(readings, opt, in, why, choice);
    choose_wind(readings, opt, in, why);
    why.close();
    return !why.any();
}

template <class Reasons>
bool within_sky(const method_info& method, const standard::detail::terms& terms,
                standard::inputs& in, Reasons& why)
{
    // What the chain refuses first keeps its own reason.
    if (standard::detail::input_status(in, method) != standard::status::ok)
        return true;
    if (in.radiation == standard::radiation_from::sunshine)
        sunshine_within_day(terms.sun.daylight, in, why);
    if (in.radiation == standard::radiation_from::measured)
        radiation_below_ra(terms.sun.ra, in, why);
    return !why.any();
}

template bool accept_readings(const standard_station&, const all_readings&, const reading_options&,
                              standard::inputs&, reason_flag&);
template bool accept_readings(const standard_station&, const all_readings&, const reading_options&,
                              standard::inputs&, reason_text&);
template bool choose_readings(const all_readings&, const reading_options&, const standard::detail::terms&,
                              standard::inputs&, reason_flag&, reading_choice&);
template bool choose_readings(const all_readings&, const reading_options&, const standard::detail::terms&,
                              standard::inputs&, reason_text&, reading_choice&);
template bool within_sky(const method_info&, const standard::detail::terms&,
                         standard::inputs&, reason_flag&);
template bool within_sky(const method_info&, const standard::detail::terms&,
                         standard::inputs&, reason_text&);

double historical_wind_run(double wind, const reading_options& opt)
{
    double run = wind;
    switch (opt.wind) {
    case wind_unit::m_per_s: run = wind * seconds_per_day / 1000; break;
    case wind_unit::km_per_h: run = wind * 24; break;
    case wind_unit::km_per_day: break;
    }
    return at_two_metres(run, opt.wind_height); // eq. 47 is linear in the speed: any unit
}

double standard_wind_speed(double wind, const reading_options& opt)
{
    return at_two_metres(physical::wind_in_m_per_s(wind, opt.wind), opt.wind_height);
}

std::string historical_wind_range_message(const reading_options& opt)
{
    const reading_range& window = reading_ranges[p_wind];
    if (opt.wind == wind_unit::km_per_day && opt.wind_height == 2)
        return range_message(window.min, window.max);
    const double run_of_one = historical_wind_run(1, opt); // the conversion is linear
    const auto reading = [run_of_one](std::int16_t tenths) { return format_number(tenths / 10.0 / run_of_one, "0.00"); };
    std::string text = "Value must be between " + reading(window.min) + " and " + reading(window.max) + " " +
                       std::string(wind_unit_text(opt.wind));
    if (opt.wind_height != 2) {
        char height[32];
        text.append(" at ").append(height, std::to_chars(height, height + sizeof height, opt.wind_height).ptr).append(" m");
    }
    return text;
}

void run_standard(std::int16_t method, const standard_station& station, const all_readings& readings,
                  const reading_options& opt, standard_outcome& out)
{
    if (begin_standard(station, readings, opt, out))
        end_standard(method, readings, opt, standard::detail::terms_of(out.inputs), out);
}

bool begin_standard(const standard_station& station, const all_readings& readings, const reading_options& opt,
                    standard_outcome& out)
{
    out.completed = false;
    out.message.clear();
    out.estimated.clear();
    out.sunshine_used = out.rh_used = false;
    static const standard::inputs defaults;
    out.inputs = defaults;
    reason_text why(out.message);
    return accept_readings(station, readings, opt, out.inputs, why);
}

bool accept_standard(const standard_station& station, const all_readings& readings, const reading_options& opt,
                     standard::inputs& in)
{
    reason_flag why;
    return accept_readings(station, readings, opt, in, why);
}

bool choose_standard(std::int16_t method, const all_readings& readings, const reading_options& opt,
                     const standard::detail::terms& terms, standard::inputs& in)
{
    reason_flag why;
    reading_choice choice;
    return choose_readings(readings, opt, terms, in, why, choice) && within_sky(method_of(method), terms, in, why);
}

void end_standard(std::int16_t method, const all_readings& readings, const reading_options& opt,
                  const standard::detail::terms& terms, standard_outcome& out)
{
    reason_text why(out.message, &out.estimated);
    reading_choice choice;
    const bool chosen = choose_readings(readings, opt, terms, out.inputs, why, choice) &&
                        within_sky(method_of(method), terms, out.inputs, why);
    out.rh_used = choice.rh_used;
    out.sunshine_used = choice.sunshine_used;
    if (!chosen)
        return;

    standard::detail::run_chain(out.inputs, method_of(method), terms, out.result);
    if (out.result.state != standard::status::ok) {
        out.message = standard::describe(out.result.state);
        return;
    }
    out.wind_run = out.result.u2 * seconds_per_day / 1000;
    out.completed = true;
}

} // namespace vapomir
