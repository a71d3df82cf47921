/*
 * Takes one hourly or shorter record from raw readings to an outcome in two stages. accept_hourly
 * checks the method, ranges and missing readings and fills the chain's inputs; finish_hourly runs
 * the chain and notes any assumed or carried night cloudiness. run_hourly joins the two for a
 * single record, while a caller that already has the station terms, sun terms and exponential can
 * pass them to finish_hourly itself. The cloudiness carry is handed from call to call, and a
 * refused record never touches it.
 */
#include "core/record/hourly_record.h"

#include <charconv>
#include <string_view>
#include <tuple>

#include "core/standard/fao56.h"
#include "core/schema/physical_ranges.h"
#include "core/schema/reasons.h"
#include "core/standard/standard_record.h"
#include "core/vector/vector_math.h"

namespace vapomir {

namespace {

constexpr physical::value_range longitude_range{-180, 180};  // degrees, east positive
constexpr physical::value_range utc_offset_range{-12, 14};   // hours: the world's time zones
constexpr physical::value_range night_rs_rso_range{0, 1};
constexpr physical::value_range radiation_range{0, hourly_radiation_high};

bool given(double v)
{
    return !std::isnan(v);
}

// "0.8", "-118.77": the shortest text that reads back as the number.
std::string number_text(double v)
{
    // The shortest form of a double takes at most 24 characters, so 32 leaves room and the
    // conversion needs no error check.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return {text, end};
}

std::string must_be_between(std::string_view name, physical::value_range r, std::string_view unit)
{
    // An offset out of range reads "must be between -12 and 14 hours" after the name; the unit is
    // left off for a plain ratio.
    std::string text = std::string(name) + " must be between " + number_text(r.low) + " and " + number_text(r.high);
    if (!unit.empty())
        text.append(" ").append(unit);
    return text;
}

// A period length that divides an hour, so that a day holds whole periods and every
// period lies within one clock hour.
bool valid_period_minutes(int minutes)
{
    // The test for a positive length comes first, so the remainder is never taken by zero. 30
    // passes, while 45 leaves a remainder of 15 and fails.
    return minutes > 0 && minutes <= 60 && 60 % minutes == 0;
}

template <class Reasons>
void check_range(std::string_view name, double v, physical::value_range r, Reasons& why)
{
    if (given(v) && !r.holds(v))
        why.add(std::string(name) + ": " + standard_range_message(r.low, r.high));
}

// Whether v is missing or within r: NaN compares false both ways.
bool missing_or_within(double v, physical::value_range r)
{
    // Written as two negated comparisons so that NaN passes; turning them into v >= low && v <=
    // high would reject every missing reading.
    return !(v < r.low) && !(v > r.high);
}

// This must cover the same values and ranges as check_ranges. A value tested only there would go
// unreported, because this quick test returns first.
bool all_within_range(const hourly::place& at, const hourly_readings& r, const reading_options& opt)
{
    return physical::latitude.holds(at.latitude) && longitude_range.holds(at.longitude) &&
           physical::altitude.holds(at.altitude) && missing_or_within(r.tmean, physical::temperature) &&
           missing_or_within(r.rh, physical::humidity) && missing_or_within(r.tdew, physical::temperature) &&
           missing_or_within(r.ea, physical::vapour_pressure) && missing_or_within(r.radiation, radiation_range) &&
           missing_or_within(r.wind, physical::wind_in(opt.wind));
}

// The place and every given reading within range; the texts are written only when a
// value is outside.
void check_ranges(const hourly::place& at, const hourly_readings& r, const reading_options& opt, reason_text& why)
{
    if (all_within_range(at, r, opt))
        return;
    // The place goes through holds without the test for a missing value that the readings get.
    for (const auto& [name, v, range] : {std::tuple{"latitude", at.latitude, physical::latitude},
                                         std::tuple{"longitude", at.longitude, longitude_range},
                                         std::tuple{"altitude", at.altitude, physical::altitude}})
        if (!range.holds(v)) // a place is never missing
            why.add(std::string(name) + ": " + standard_range_message(range.low, range.high));
    check_range("tmean", r.tmean, physical::temperature, why);
    check_range("rh", r.rh, physical::humidity, why);
    check_range("tdew", r.tdew, physical::temperature, why);
    check_range("ea", r.ea, physical::vapour_pressure, why);
    check_range("radiation", r.radiation, radiation_range, why);
    check_range("wind", r.wind, physical::wind_in(opt.wind), why);
}

// The actual vapour pressure: from the dew point (FAO-56 eq. 14), the hour's RH (eq. 54,
// which the chain takes with its e°(T)) or as recorded, in that order of preference.
void choose_humidity(const hourly_readings& r, hourly::inputs& in, reason_text& why)
{
    // With RH chosen, ea stays NaN and rh carries the reading; with a dew point or a recorded ea,
    // rh stays 0. Both are set here so that neither is left unset when humidity is missing.
    in.ea = std::nan("");
    in.rh = 0;
    if (given(r.tdew))
        in.ea = fao56::ea_from_tdew(r.tdew);
    else if (given(r.rh))
        in.rh = r.rh;
    else if (given(r.ea))
        in.ea = r.ea;
    else
        why.missing("humidity (tdew, rh or ea)");
}

// The inputs of the chain, or the reasons the record cannot give them.
hourly::inputs choose_inputs(const hourly_readings& r, const reading_options& opt, reason_text& why)
{
    // Missing readings are copied in as NaN and the work goes on, so that one message can name
    // them all. The inputs may be used only if why holds no reason afterwards.
    hourly::inputs in;
    if (!given(r.tmean))
        why.missing("tmean");
    in.tmean = r.tmean;
    choose_humidity(r, in, why);
    if (!given(r.radiation))
        why.missing("radiation");
    in.rs = r.radiation;
    if (!given(r.wind))
        why.missing("wind");
    in.u2 = standard_wind_speed(r.wind, opt);
    why.close();
    return in;
}

// "night fcd from Rs/Rso 0.8", written once for each value a thread meets.
const std::string& assumed_note(double night_rs_rso)
{
    // Starting from NaN, which equals nothing, makes the first call write the text. The cache is
    // per thread, so no lock is needed, but the returned reference changes its text when the same
    // thread asks for another ratio.
    thread_local double value = std::nan("");
    thread_local std::string text;
    if (!(value == night_rs_rso)) {
        value = night_rs_rso;
        text = "night fcd from Rs/Rso " + number_text(night_rs_rso);
    }
    return text;
}

void note_cloudiness(const hourly::result& res, const hourly::cloudiness_carry& carry, std::string& estimated)
{
    // A cloudiness taken from the period's own Rs/Rso adds no note; only the two substitutes do.
    if (res.fcd_from == hourly::cloudiness_from::carried)
        add_reason(estimated, "night fcd carried");
    else if (res.fcd_from == hourly::cloudiness_from::assumed)
        add_reason(estimated, assumed_note(carry.night_rs_rso));
}

} // namespace

// Each row ties a column name to a member pointer, so code can walk over the readings by name. rh
// alone has no measure.
const std::array<hourly_reading, hourly_reading_count> hourly_reading_table{{
    {"tmean", &hourly_readings::tmean, measure::temperature},
    {"rh", &hourly_readings::rh, std::nullopt},
    {"tdew", &hourly_readings::tdew, measure::temperature},
    {"ea", &hourly_readings::ea, measure::vapour_pressure},
    {"radiation", &hourly_readings::radiation, measure::hourly_radiation},
    {"wind", &hourly_readings::wind, measure::wind},
}};

// The functions return double for every row, which is why the day flag is turned into 1.0 or 0.0.
const std::array<hourly_detail, hourly_detail_count> hourly_detail_table{{
    {"ra", "MJ/m2", [](const hourly::result& r) { return r.sun.ra; }},
    {"rso", "MJ/m2", [](const hourly::result& r) { return r.rso; }},
    {"rs", "MJ/m2", [](const hourly::result& r) { return r.rs; }},
    {"rs_rso", "1", [](const hourly::result& r) { return r.rs_rso; }}, // NaN when the fcd was carried or assumed
    {"fcd", "1", [](const hourly::result& r) { return r.fcd; }},
    {"net_shortwave", "MJ/m2", [](const hourly::result& r) { return r.rns; }},
    {"net_longwave", "MJ/m2", [](const hourly::result& r) { return r.rnl; }},
    {"net_radiation", "MJ/m2", [](const hourly::result& r) { return r.rn; }},
    {"soil_heat_flux", "MJ/m2", [](const hourly::result& r) { return r.g; }},
    {"es", "kPa", [](const hourly::result& r) { return r.es; }},
    {"ea", "kPa", [](const hourly::result& r) { return r.ea; }},
    {"slope", "kPa/degC", [](const hourly::result& r) { return r.delta; }},
    {"psychrometric_constant", "kPa/degC", [](const hourly::result& r) { return r.gamma; }},
    {"u2", "m/s", [](const hourly::result& r) { return r.u2; }},
    {"sun_angle", "rad", [](const hourly::result& r) { return r.sun.sun_angle; }},
    {"day", "1", [](const hourly::result& r) { return r.day ? 1.0 : 0.0; }},
}};

bool is_hourly_method(std::int16_t method)
{
    // An index that find_method does not know counts as not hourly.
    const method_info* m = find_method(method);
    return m && (m->periods & period_hourly);
}

std::string hourly_method_keys()
{
    std::string keys;
    // The keys come from the method table, so a method newly marked as hourly shows up in the
    // message without a change here.
    for (const method_info& m : method_table)
        if (m.periods & period_hourly)
            keys.append(keys.empty() ? "" : ", ").append(m.key);
    return keys;
}

std::string not_hourly_message(std::int16_t method)
{
    return std::string(method_of(method).key) + " calculates days and months only; the hourly methods are " +
           hourly_method_keys();
}

std::string hourly_setup_problem(const hourly::place& at, const hourly_options& hopt, option_spelling spelling)
{
    // The first problem found is returned alone, and an empty string means the setup can be used.
    // This is where the UTC offset, period length and night ratio are checked; accept_hourly does
    // not test them again.
    if (!longitude_range.holds(at.longitude))
        return must_be_between(option_name("longitude", spelling), longitude_range, "degrees");
    if (!utc_offset_range.holds(at.utc_offset))
        return must_be_between(option_name("utc-offset", spelling), utc_offset_range, "hours");
    if (!valid_period_minutes(hopt.period_minutes))
        return option_name("period-minutes", spelling) + " must divide an hour in whole minutes, such as 60, 30 or 15";
    if (!night_rs_rso_range.holds(hopt.night_rs_rso))
        return must_be_between(option_name("night-rs-rso", spelling), night_rs_rso_range, "");
    return {};
}

void run_hourly(std::int16_t method, const hourly::place& at, const hourly::period& p, const hourly_readings& r,
                const reading_options& opt, hourly::cloudiness_carry& carry, hourly_outcome& out)
{
    hourly::inputs in;
    // The inputs are complete only when this gives true, so the exponential of in.tmean must not
    // be taken before it.
    if (!accept_hourly(method, at, r, opt, in, out))
        return;
    // Worked out afresh on every call, which suits single records; for many periods at one place
    // the terms can be built once and passed to finish_hourly.
    const hourly::station_terms shared(at);
    finish_hourly(method, at, p, in, carry, shared, hourly::sun_of(at, p),
                  vmath::exp(hourly::temperature_exponent(in.tmean)), out);
}

namespace {

// accept_hourly's checks and choices.
bool accepted(std::int16_t method, const hourly::place& at, const hourly_readings& r, const reading_options& opt,
              hourly::inputs& in, hourly_outcome& out)
{
    if (!is_hourly_method(method)) {
        out.message = not_hourly_message(method);
        return false;
    }
    reason_text why(out.message, &out.estimated);
    // Ranges come before choices, so a record with a value out of range is refused for that alone,
    // and its missing readings are not listed until the range is put right.
    check_ranges(at, r, opt, why);
    if (why.any())
        return false;
    in = choose_inputs(r, opt, why);
    if (why.any())
        return false;
    // A missing wind was already refused above, so a NaN u2 at this point can only come from the
    // conversion to the standard height.
    if (!given(in.u2)) {
        why.add("wind: the height is below the reach of the wind profile");
        return false;
    }
    return true;
}

} // namespace

bool accept_hourly(std::int16_t method, const hourly::place& at, const hourly_readings& r,
                   const reading_options& opt, hourly::inputs& in, hourly_outcome& out)
{
    // Set to false here and raised only at the end of finish_hourly, so every early return in
    // between leaves the outcome not completed.
    out.completed = false;
    out.message.clear();
    out.estimated.clear();
    if (accepted(method, at, r, opt, in, out))
        return true; // finish_hourly sets the result
    // An accepted record skips this reset, as its old result stands only until finish_hourly hands
    // it to the chain.
    out.result = {}; // a refused record keeps no numbers of an earlier one
    return false;
}

void finish_hourly(std::int16_t method, const hourly::place& at, const hourly::period& p, const hourly::inputs& in,
                   hourly::cloudiness_carry& carry, const hourly::station_terms& shared, const hourly::sun_terms& sun,
                   double exp_t, hourly_outcome& out)
{
    // Call this only after accept_hourly has returned true for the same out: it relies on the
    // cleared message, notes and completed flag. shared, sun and exp_t must belong to the same
    // place, period and temperature as at, p and in, since nothing here compares them.
    hourly::period_et(method, at, p, in, carry, shared, sun, exp_t, out.result);
    // The numbers stay in out.result for inspection, but completed remains false and no cloudiness
    // note is added.
    if (!out.result.finite) {
        out.message = "a result was not a finite number";
        return;
    }
    note_cloudiness(out.result, carry, out.estimated);
    out.completed = true;
}

} // namespace vapomir
