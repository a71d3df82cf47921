/*
 * Turns one row of readings, where NaN marks a missing one, into reference ET with its messages,
 * notes of estimates and display text. run_standard calls begin_standard, which refuses bad
 * readings and fills the inputs, then has the terms worked out from those inputs, then calls
 * end_standard, which picks the sources of humidity, radiation and wind and runs the chain. An
 * empty message is what lets a record go on from one step to the next. accept_standard and
 * choose_standard make the same decisions in the same order but answer only true or false. Both
 * routes share the helpers that choose sources, so a change there reaches both.
 */
#include "core/standard_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/asce.h"
#include "core/dates.h"
#include "core/et_basic.h"
#include "core/fao56.h"
#include "core/format.h"
#include "core/standard_record_steps.h"

namespace vapomir {

namespace {

constexpr double seconds_per_day = 86400;
constexpr double estimated_wind = 2; // m/s, FAO-56's figure for a missing wind record

struct range {
    double low, high;
};
constexpr range temperature_range{-60, 60};
constexpr range humidity_range{0, 100};

// The physical range of each reading in its column's unit; the wind's is 0 to 100 m/s.
range reading_range(int reading, wind_unit unit)
{
    // A reading without a case of its own is taken as a temperature, so a new reading of another
    // kind needs a case here.
    switch (reading) {
    case p_rh: case p_rhmax: case p_rhmin: return humidity_range;
    case p_ea: return {0, 10};
    case p_sunshine: return {0, 24};
    case p_radiation: return {0, 50};
    case p_wind:
        switch (unit) {
        // The limit is put into the column's unit so that readings are compared unconverted: 100
        // m/s is 8640 km/d or 360 km/h.
        case wind_unit::km_per_day: return {0, 100 * seconds_per_day / 1000};
        case wind_unit::km_per_h: return {0, 100 * 3.6};
        case wind_unit::m_per_s: break;
        }
        return {0, 100};
    default: return temperature_range;
    }
}

// An infinite value counts as given, and the range check then refuses it.
bool given(double v)
{
    return !std::isnan(v);
}

// Wind speed in m/s at the reading's own height.
double wind_in_m_per_s(double wind, wind_unit unit)
{
    // For example, 172.8 km/d is 172.8 * 1000 / 86400 = 2 m/s, and 7.2 km/h is also 2 m/s.
    switch (unit) {
    case wind_unit::km_per_day: return wind * 1000 / seconds_per_day;
    case wind_unit::km_per_h: return wind / 3.6;
    case wind_unit::m_per_s: break;
    }
    return wind;
}

// To 2 m by FAO-56 eq. 47; a reading at 2 m is taken as it is (the equation gives a
// factor of 1.0002 there, not 1).
double at_two_metres(double u, double height)
{
    if (height == 2)
        return u;
    // No converted speed becomes NaN, this file's mark for a missing value.
    return fao56::wind_speed_2m(u, height).value_or(std::nan(""));
}

// The readings are range-checked two at a time: the limits are padded to whole pairs,
// and a pad's limits, -inf to +inf, pass any value (NaN too: it compares false both ways).
constexpr std::size_t padded_reading_count = (all_reading_count + 1) / 2 * 2;

// The ranges of the readings for each wind unit, looked up once.
struct reading_limits {
    // Both arrays are indexed by reading number, as all_readings is, so one index serves the value
    // and its two limits.
    std::array<double, padded_reading_count> low, high;
};

const reading_limits& limits_for(wind_unit unit)
{
    // One table per unit, found by the enumerator's value: the values in wind_units must be
    // distinct and below its size.
    static const auto tables = [] {
        std::array<reading_limits, wind_units.size()> t{};
        for (const wind_unit u : wind_units)
            for (int i = 0; i < all_reading_count; ++i) {
                const range rg = reading_range(i, u);
                t[static_cast<std::size_t>(u)].low[static_cast<std::size_t>(i)] = rg.low;
                t[static_cast<std::size_t>(u)].high[static_cast<std::size_t>(i)] = rg.high;
            }
        // Fills the pad that an odd number of readings leaves; with an even number the inner loop
        // does nothing.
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
    // With an odd count, 15 say, the last load of a pair would read past the end of r; the padded
    // count is then (15 + 1) / 2 * 2 = 16.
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
        // Each comparison adds 0 or -1, so a lane that has once gone below 0 cannot come back to
        // it.
        outside = outside + (v < low) + (v > high); // a comparison gives -1 where it holds
    }
    // The station's limits are written so that a NaN latitude or altitude fails. Latitude is
    // unsigned here; the hemisphere comes from s.south in fill_inputs.
    return (outside[0] | outside[1]) == 0 && s.latitude >= 0 && s.latitude <= 90 && s.altitude >= -500 &&
           s.altitude <= 9000;
}

// The slow path, taken to name what all_within_range refused. The two must use the same limits:
// begin_standard goes by the message, so a record refused there but given no reason here would
// carry on.
void check_ranges(const standard_station& s, const all_readings& r, const reading_options& opt,
                  std::string& message)
{
    // Negating the whole test also catches NaN, which latitude < 0 || latitude > 90 would let
    // through.
    if (!(s.latitude >= 0 && s.latitude <= 90))
        add_reason(message, "latitude: " + standard_range_message(0, 90));
    if (!(s.altitude >= -500 && s.altitude <= 9000))
        add_reason(message, "altitude: " + standard_range_message(-500, 9000));
    for (int i = 0; i < all_reading_count; ++i) {
        const double v = r[static_cast<std::size_t>(i)];
        const range rg = reading_range(i, opt.wind);
        // A missing reading is no range error; end_standard reports it if the method needs it.
        if (given(v) && !(v >= rg.low && v <= rg.high))
            add_reason(message, std::string(reading_names[static_cast<std::size_t>(i)]) + ": " +
                                    standard_range_message(rg.low, rg.high));
    }
}

bool readings_fit(const all_readings& r)
{
    // Each test is a negated "greater than", so a pair with one reading missing fits: a NaN tmax
    // does not refuse a given tmin.
    return !(r[p_tmin] > r[p_tmax]) && !(r[p_twet] > r[p_tdry]) && !(r[p_tdew] > r[p_tmax]) &&
           !(r[p_rhmin] > r[p_rhmax]);
}

// Readings out of range, then readings that do not fit together.
void check_readings(const standard_station& s, const all_readings& r, const reading_options& opt,
                    std::string& message)
{
    if (!all_within_range(s, r, opt.wind)) {
        // Readings out of range are reported alone; whether the others fit together is not looked
        // at until they are corrected.
        check_ranges(s, r, opt, message);
        return;
    }
    if (readings_fit(r))
        return;
    // These tests repeat those of readings_fit one by one. A pair added there needs its reason
    // here too, or the record would go on without one.
    if (r[p_tmin] > r[p_tmax])
        add_reason(message, "tmin is above tmax");
    if (r[p_twet] > r[p_tdry])
        add_reason(message, "twet is above tdry: the wet bulb cannot be warmer than the dry bulb");
    if (r[p_tdew] > r[p_tmax])
        add_reason(message, "tdew is above tmax: the dew point cannot be above the day's maximum");
    if (r[p_rhmin] > r[p_rhmax])
        add_reason(message, "rhmin is above rhmax");
}

// Where the actual vapour pressure comes from, in FAO-56's order of preference.
enum class humidity_from : std::uint8_t { psychrometer, dew_point, rh_max_min, rh_max, rh_mean, ea, estimate, none };

// The first source that is complete wins. tdry without twet is passed over, and rhmin counts only
// beside rhmax: a record with rhmin and rh uses rh.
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
    // The psychrometer needs the pressure from t, and the relative humidities need the saturation
    // pressures at tmax and tmin, so t must be worked out from this record's own inputs.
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
    // A NaN ea is not negative and passes here.
    return from == humidity_from::psychrometer && ea < 0;
}

// Actual vapour pressure; false when the record has no humidity and none may be estimated.
bool choose_humidity(const all_readings& r, const reading_options& opt, const standard::detail::terms& t,
                     standard_outcome& o, std::string& message)
{
    const humidity_from from = humidity_source(r, opt.estimate_missing);
    if (from == humidity_from::none)
        return false;
    o.inputs.ea = vapour_pressure(from, r, opt, t);
    // This is a bad reading, not a missing one, so the function still returns true. The reason
    // added to the message is what stops the record in end_standard.
    if (negative_psychrometer_ea(from, o.inputs.ea))
        add_reason(message, "ea from tdry and twet is negative: the wet bulb is too far below the dry bulb "
                            "for the air to hold any water vapour");
    // Set for mean relative humidity only; standard_details_cells shows its humidity cell by this
    // flag.
    o.rh_used = from == humidity_from::rh_mean;
    if (from == humidity_from::estimate)
        add_reason(o.estimated, "ea from tmin");
    return true;
}

// The solar radiation a record gives or, with estimates, its temperatures; false when neither.
bool set_radiation(const all_readings& r, const reading_options& opt, standard::inputs& in)
{
    // Copied whichever source is chosen; the chain reads only those that belong to in.radiation.
    in.angstrom_a = opt.angstrom_a;
    in.angstrom_b = opt.angstrom_b;
    in.krs = opt.krs;
    // Measured radiation goes before sunshine, and sunshine before an estimate. A record with both
    // keeps its sunshine out of the inputs.
    if (given(r[p_radiation])) {
        in.radiation = standard::radiation_from::measured;
        in.rs = r[p_radiation];
    } else if (given(r[p_sunshine])) {
        in.radiation = standard::radiation_from::sunshine;
        in.sunshine = r[p_sunshine];
    } else if (opt.estimate_missing) {
        in.radiation = standard::radiation_from::temperature;
    } else {
        return false;
    }
    return true;
}

// Adds to set_radiation what the report needs: whether sunshine was used and whether Rs was
// estimated.
bool choose_radiation(const all_readings& r, const reading_options& opt, standard_outcome& o)
{
    if (!set_radiation(r, opt, o.inputs))
        return false;
    o.sunshine_used = o.inputs.radiation == standard::radiation_from::sunshine;
    if (o.inputs.radiation == standard::radiation_from::temperature)
        add_reason(o.estimated, "rs from temperature");
    return true;
}

// The wind at 2 m in m/s, the estimate when it is missing and estimates are allowed, or
// NaN when neither (a given wind is never NaN here: the range check refused it).
double wind_at_two_metres(const all_readings& r, const reading_options& opt)
{
    // The unit is converted first, then the height. The estimate below is taken as a speed at 2 m
    // already and gets no height correction.
    if (given(r[p_wind]))
        return at_two_metres(wind_in_m_per_s(r[p_wind], opt.wind), opt.wind_height);
    return opt.estimate_missing ? estimated_wind : std::nan("");
}

bool choose_wind(const all_readings& r, const reading_options& opt, standard_outcome& o)
{
    // Tested apart from the value, so that a missing wind is named in the message instead of
    // reaching the chain as NaN.
    if (!given(r[p_wind]) && !opt.estimate_missing)
        return false;
    o.inputs.u2 = wind_at_two_metres(r, opt);
    if (!given(r[p_wind]))
        add_reason(o.estimated, "wind 2 m/s");
    return true;
}

// Sets every input the readings' choice does not.
void fill_inputs(const standard_station& s, const all_readings& r, standard::inputs& in)
{
    // The station holds latitude without a sign and the chain wants south negative: 34 south
    // becomes -34.
    in.latitude = s.south ? -s.latitude : s.latitude;
    in.altitude = s.altitude;
    in.step = s.monthly ? standard::period::month : standard::period::day;
    // date_value is a day of the year or a month, as s.monthly says. The field not in use gets 1,
    // a valid value.
    in.day_of_year = s.monthly ? 1 : s.date_value;
    in.month = s.monthly ? s.date_value : 1;
    in.tmax = r[p_tmax];
    in.tmin = r[p_tmin];
    // accept_standard writes over inputs that may hold an earlier record, whose neighbouring
    // months must not stay behind.
    in.tmean_prev.reset();
    in.tmean_next.reset();
    if (given(r[p_tmean_prev]))
        in.tmean_prev = r[p_tmean_prev];
    if (given(r[p_tmean_next]))
        in.tmean_next = r[p_tmean_next];
}

constexpr std::string_view humidity_names = "humidity (tdry and twet, tdew, rhmax, rh or ea)";

// Must accept the same sources as humidity_source, the estimate apart. It is asked when a
// temperature is missing, and the estimate cannot serve then.
bool holds_humidity(const all_readings& r)
{
    return (given(r[p_tdry]) && given(r[p_twet])) || given(r[p_tdew]) || given(r[p_rhmax]) || given(r[p_rh]) ||
           given(r[p_ea]);
}

} // namespace

std::string_view wind_unit_text(wind_unit u)
{
    switch (u) {
    case wind_unit::m_per_s: return "m/s";
    case wind_unit::km_per_h: return "km/h";
    case wind_unit::km_per_day: break;
    }
    return "km/d";
}

std::optional<wind_unit> parse_wind_unit(std::string_view text)
{
    // The text must match exactly, case included: "km/h" is found and "KM/H" is not.
    for (const wind_unit u : wind_units)
        if (text == wind_unit_text(u))
            return u;
    return std::nullopt;
}

namespace {

// Spells an option as the caller typed it: "wind-height" becomes wind_height for Python and
// --wind-height otherwise.
std::string option_name(std::string_view words, option_spelling spelling)
{
    std::string name(words);
    if (spelling == option_spelling::python) {
        std::ranges::replace(name, '-', '_');
        return name;
    }
    return "--" + name;
}

bool within(double v, double low, double high)
{
    return v >= low && v <= high; // false for NaN
}

} // namespace

// Returns the first problem found, or an empty string when the options can be used. NaN fails each
// of the tests.
std::string reading_options_problem(const reading_options& opt, option_spelling spelling)
{
    const auto name = [spelling](std::string_view words) { return option_name(words, spelling); };
    if (!within(opt.wind_height, 0.5, 100))
        return name("wind-height") + " must be between 0.5 and 100 m";
    if (!within(opt.angstrom_a, 0, 1) || !within(opt.angstrom_b, 0, 1))
        return name("angstrom-a") + " and " + name("angstrom-b") + " must be between 0 and 1";
    if (!within(opt.krs, 0, 1))
        return name("krs") + " must be between 0 and 1";
    if (!within(opt.tdew_offset, 0, 20))
        return name("tdew-offset") + " must be between 0 and 20 deg C";
    // Zero itself is refused here, so within, which takes in both ends, does not serve.
    if (!(opt.psychrometer_coefficient > 0 && opt.psychrometer_coefficient <= 0.01))
        return name("psychrometer-coefficient") + " must be above 0 and at most 0.01";
    return {};
}

void add_reason(std::string& text, std::string_view reason)
{
    if (!text.empty())
        text += "; ";
    text += reason;
}

void add_missing(std::string& list, std::string_view name)
{
    // The first name opens the sentence and later ones follow a comma: "No value for radiation or
    // sunshine, wind".
    list.append(list.empty() ? "No value for " : ", ").append(name);
}

std::string standard_range_message(double low, double high)
{
    return "Value must be between " + format_number(low, "0.0") + " and " + format_number(high, "0.0");
}

// The answer is in km per day at 2 m. Before the height correction, 2 m/s gives 172.8 and 10 km/h
// gives 240.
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

void run_standard(std::int16_t method, const standard_station& station, const all_readings& readings,
                  const reading_options& opt, standard_outcome& out)
{
    // terms_of reads the temperatures, station and day that begin_standard has just put into
    // out.inputs, so it cannot come earlier. After a false the message already holds the reasons.
    if (begin_standard(station, readings, opt, out))
        end_standard(method, readings, opt, standard::detail::terms_of(out.inputs), out);
}

bool begin_standard(const standard_station& station, const all_readings& readings, const reading_options& opt,
                    standard_outcome& out)
{
    // out may be used again for record after record. A record refused here leaves out.result and
    // out.wind_run as they were, so they count only when completed is true.
    out.completed = false;
    out.message.clear();
    out.estimated.clear();
    out.sunshine_used = out.rh_used = false;
    static const standard::inputs defaults;
    out.inputs = defaults;
    check_readings(station, readings, opt, out.message);
    // Missing readings do not stop the record here; end_standard lists them together.
    if (!out.message.empty())
        return false;
    fill_inputs(station, readings, out.inputs);
    return true;
}

// Comes to the same verdict as begin_standard without writing a message. On false, in is left
// untouched.
bool accept_standard(const standard_station& station, const all_readings& readings, const reading_options& opt,
                     standard::inputs& in)
{
    if (!all_within_range(station, readings, opt.wind) || !readings_fit(readings))
        return false;
    fill_inputs(station, readings, in);
    return true;
}

// Expects inputs that accept_standard has filled and terms worked out from them. False gives no
// reason, and in may by then be partly changed; end_standard is the one that words the reasons.
bool choose_standard(const all_readings& readings, const reading_options& opt, const standard::detail::terms& terms,
                     standard::inputs& in)
{
    const humidity_from from = humidity_source(readings, opt.estimate_missing);
    // Both temperatures are needed whatever the humidity source, since the energy balance reads
    // them.
    if (!given(readings[p_tmax]) || !given(readings[p_tmin]) || from == humidity_from::none)
        return false;
    in.ea = vapour_pressure(from, readings, opt, terms);
    if (negative_psychrometer_ea(from, in.ea) || !set_radiation(readings, opt, in))
        return false;
    in.u2 = wind_at_two_metres(readings, opt); // NaN when missing: the chain refuses it
    return true;
}

// To be called only after begin_standard returned true, with terms worked out from out.inputs. It
// goes on past the first missing reading so that one message can name them all.
void end_standard(std::int16_t method, const all_readings& readings, const reading_options& opt,
                  const standard::detail::terms& terms, standard_outcome& out)
{
    std::string missing;
    for (const int t : {p_tmax, p_tmin})
        if (!given(readings[static_cast<std::size_t>(t)]))
            add_missing(missing, reading_names[static_cast<std::size_t>(t)]);
    // The estimates and eqs. 17-19 read the temperatures: humidity is chosen only with both.
    if (missing.empty()) {
        if (!choose_humidity(readings, opt, terms, out, out.message))
            add_missing(missing, humidity_names);
    } else if (!holds_humidity(readings)) {
        add_missing(missing, humidity_names);
    }
    // Tried even when something is already missing, so out.estimated may name an estimate although
    // the record does not complete.
    if (!choose_radiation(readings, opt, out))
        add_missing(missing, "radiation or sunshine");
    if (!choose_wind(readings, opt, out))
        add_missing(missing, "wind");
    // The list becomes one reason, after any about a negative ea.
    if (!missing.empty())
        add_reason(out.message, missing);
    if (!out.message.empty())
        return;

    // run_chain overwrites the whole result, so nothing of an earlier record stays in it.
    standard::detail::run_chain(out.inputs, method_of(method), terms, out.result);
    if (out.result.state != standard::status::ok) {
        out.message = standard::describe(out.result.state);
        return;
    }
    // The wind at 2 m as a day's run in km: 2 m/s gives 172.8.
    out.wind_run = out.result.u2 * seconds_per_day / 1000;
    out.completed = true;
}

std::string standard_eto_text(std::int16_t method, const standard_outcome& o)
{
    const std::string prefix = method_of(method).result == method_result::etr ? "ETr " : "";
    if (o.inputs.step == standard::period::day)
        return prefix + format_number(o.result.eto, "#0.0") + " mm/d";
    // The result is a mean daily rate, so a month is the rate times its days: 30 days at 4 mm/d
    // give 120 mm/m.
    const auto days = days_in_month(static_cast<std::int16_t>(o.inputs.month), 91); // 91: a common year
    return prefix + format_number(days * o.result.eto, "##0.0") + " mm/m";
}

// Each pair is a cell number and its text. The numbers have gaps, and some cells depend on the
// record, so a cell must be found by its number and not by its place in the vector.
std::vector<std::pair<int, std::string>> standard_details_cells(std::int16_t method, const standard_outcome& o)
{
    const auto& in = o.inputs;
    const auto& r = o.result;
    std::vector<std::pair<int, std::string>> cells{
        {0, std::string(any_method_name(method))},
        {1, format_number(in.latitude, "#0.0")},
        {2, format_number(in.altitude, "0")},
        {3, format_date(date_of_day_number(r.day_of_year), "dd mmm")},
        {4, format_number(in.tmax, "0.0")},
        {5, format_number(in.tmin, "0.0")},
    };
    // The percentage is worked back from the pressures used: an ea of 1.4 kPa over an es of 2.0
    // kPa shows as 70.
    if (o.rh_used)
        cells.emplace_back(6, format_number(100 * r.ea / r.es, "0"));
    if (o.sunshine_used)
        cells.emplace_back(7, format_number(in.sunshine, "0.0"));
    cells.insert(cells.end(), {
        {8, format_number(r.rs, "0.00")},
        {9, format_number(o.wind_run, "0")},
        {11, format_number(r.ra, "0.00")},
        {12, format_number(r.rns, "0.00")},
        {13, format_number(r.rnl, "0.00")},
        {14, format_number(r.rn, "0.00")},
        {15, format_number(r.g, "0.00")},
        {17, format_number(r.delta, "0.000")},
        {18, format_number(r.gamma, "0.000")},
        {19, format_number(r.es, "0.00")},
        {20, format_number(r.ea, "0.00")},
    });
    // Present only for methods with grass_resistances set; the aerodynamic one is also left out on
    // a calm day.
    if (r.canopy_resistance)
        cells.emplace_back(22, format_number(*r.canopy_resistance, "0"));
    if (r.aerodynamic_resistance)
        cells.emplace_back(23, format_number(*r.aerodynamic_resistance, "0"));
    cells.emplace_back(25, format_number(r.eto, "0.0"));
    return cells;
}

} // namespace vapomir
