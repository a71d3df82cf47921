#include "core/record/record.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "core/schema/methods.h"
#include "core/schema/physical_ranges.h"
#include "core/historical/precision.h"
#include "core/historical/presentation.h"
#include "core/historical/reading_use.h"
#include "core/historical/readings.h"
#include "core/text/text_number.h"

namespace vapomir {

namespace {

// The range's ends are small whole numbers: inside them the int conversion is defined and
// drops just the fraction floor would, without a call into the maths library.
bool is_whole_in(double v, physical::value_range r)
{
    return r.holds(v) && v == static_cast<int>(v);
}

// The window's latitude rule (the day must stay longer than zero) binds the window's
// methods only; a record says so.
constexpr std::string_view historical_latitude_note = " for the historical methods (fao56, asce-short and asce-tall: -90 to 90)";

std::string_view date_name(const record_station& s)
{
    switch (s.date_from) {
    case record_date::date: return "date";
    case record_date::month: return "month";
    case record_date::day: break;
    }
    return "day";
}

} // namespace

std::string latitude_side_conflict(std::string_view typed, bool typed_south, bool hemisphere_south)
{
    return "latitude " + std::string(typed) + " is in the " + (typed_south ? "south" : "north") +
           " but the hemisphere is " + (hemisphere_south ? "S" : "N");
}

std::string signed_latitude_refusal(double latitude, bool hemisphere_south)
{
    if (std::isnan(latitude))
        return {}; // no value: the record's own checks say so
    if (!physical::latitude.holds(latitude))
        return std::string(latitude_beyond_poles);
    if (latitude < 0 && !hemisphere_south) {
        char typed[32]; // the shortest text that reads back to the number, as a file would hold it
        const auto end = std::to_chars(typed, typed + sizeof typed, latitude).ptr;
        return latitude_side_conflict(std::string_view(typed, static_cast<std::size_t>(end - typed)), true, false);
    }
    return {};
}

std::string one_line(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool is_break = text[i] == '\n' || text[i] == '\r';
        if (!is_break) {
            out.push_back(text[i]);
            continue;
        }
        // "\n\r" (or "\r\n") is one break.
        if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != text[i])
            ++i;
        out.push_back(' ');
    }
    return out;
}

// A record of a data file or an array usually keeps its method and instruments from
// one record to the next: the readings they need are found again only when they change.
unsigned record_calculator::needed_readings(const record_station& s)
{
    const int key = s.method * 4 + s.psychrometer * 2 + s.solarimeter;
    if (key != need_key_) {
        const reading_set used = readings_used(s.method, {s.psychrometer, s.solarimeter});
        need_ = 0;
        for (std::size_t i = 0; i < param_count; ++i)
            need_ |= static_cast<unsigned>(used[i]) << i;
        need_key_ = key;
    }
    return need_;
}

namespace {

// One reading committed: the range test on the unrounded value, then ties to even. The
// range is a constant of each reading, so the loop over them is written out in full.
// A reading the method does not read holds 0 and is not checked.
template <std::size_t i>
[[gnu::always_inline]] inline void commit_one(const record& rec, unsigned need, unsigned read, calc_inputs& in,
                                              record_calculator::reading_faults& f)
{
    constexpr auto low = static_cast<float>(reading_ranges[i].min), high = static_cast<float>(reading_ranges[i].max);
    in.par_tenths[i] = 0;
    double v = rec.readings[i];
    if (!(read & (1u << i)))
        return;
    if (std::isnan(v)) {
        f.missing |= need & (1u << i);
        return;
    }
    if constexpr (i == p_wind)
        v = historical_wind_run(v, rec.station.options);
    const float a = to_float_saturating(v * 10);
    if (a >= low && a <= high) // never beyond 2^22 then
        in.par_tenths[i] = static_cast<std::int16_t>(nearest_even_small(a));
    else
        f.out_of_range |= 1u << i;
}

} // namespace

// The readings as the window holds them: tenths, committed by the rule of a typed
// number, the wind after the options' unit and height. A reading left out or out of
// range holds 0.
record_calculator::reading_faults record_calculator::commit_tenths(const record& rec)
{
    const unsigned need = needed_readings(rec.station);
    const method_info* m = find_method(rec.station.method);
    const unsigned read = m ? m->readings : method_rows::window_readings;
    reading_faults f;
    [&]<std::size_t... i>(std::index_sequence<i...>) {
        (commit_one<i>(rec, need, read, in_, f), ...);
    }(std::make_index_sequence<param_count>{});
    return f;
}

// commit_tenths, with the reasons in the message: gives false when a reading is out of
// range or a needed one is missing.
bool record_calculator::commit_readings(const record& rec)
{
    const reading_faults f = commit_tenths(rec);
    if ((f.missing | f.out_of_range) == 0)
        return out_.message.empty();
    std::string missing;
    for (std::size_t i = 0; i < param_count; ++i) {
        if (f.out_of_range & (1u << i)) {
            const auto& range = reading_ranges[i];
            add_reason(out_.message, std::string(reading_names[i]) + ": " +
                                         (i == p_wind ? historical_wind_range_message(rec.station.options)
                                                      : range_message(range.min, range.max)));
        }
        if (f.missing & (1u << i))
            add_missing(missing, reading_names[i]);
    }
    if (!missing.empty())
        add_reason(out_.message, missing);
    return false;
}

namespace {

// The method, latitude, altitude and date, for every method alike.
template <class Reasons>
void check_station(const record_station& s, Reasons& why)
{
    if (!find_method(s.method))
        why.add(method_refusal);
    if (std::isnan(s.latitude))
        why.add("No value for latitude");
    if (std::isnan(s.altitude))
        why.add("No value for altitude");
    if (std::isnan(s.date_value)) {
        if constexpr (Reasons::keeps_text)
            why.add(std::string("No value for ").append(date_name(s)));
        else
            why.add({});
    } else if (!is_whole_in(s.date_value, s.monthly ? physical::month : physical::day)) {
        why.add(s.monthly ? "month must be a whole number from 1 to 12" : "day must be a whole number from 1 to 366");
    }
}

} // namespace

bool station_accepted(const record_station& s)
{
    reason_flag why;
    check_station(s, why);
    return !why.any();
}

void add_station_reasons(const record_station& s, std::string& message)
{
    reason_text why(message);
    check_station(s, why);
}

const record_result& record_calculator::run(const record& rec, std::string_view refusals)
{
    const auto& s = rec.station;
    method_ = s.method;
    out_.status = record_status::refused;
    if (refusals.empty()) // the usual case, without the general copy of assign
        out_.message.clear();
    else
        out_.message.assign(refusals);
    out_.estimated.clear();
    out_.day_no = 0;
    out_.eto = out_.rh = out_.rs = out_.ra = out_.max_sun = out_.sun_ratio = no_value;
    add_station_reasons(s, out_.message);
    if (is_standard_method(s.method))
        run_standard_method(rec);
    else
        run_historical(rec);
    return out_;
}

void record_calculator::calculate_historical(const record_station& s)
{
    in_.south = s.south;
    in_.method = s.method;
    in_.monthly = s.monthly;
    in_.date_value = static_cast<std::int16_t>(s.date_value);
    in_.psychrometer = s.psychrometer;
    in_.radiation = s.solarimeter;
    calc_eto(in_, to_float_saturating(s.latitude), to_float_saturating(s.altitude), calc_, nullptr, &place_);
}

double record_calculator::historical_eto(const record& rec)
{
    const auto& s = rec.station;
    if (!station_accepted(s))
        return no_value;
    const reading_faults f = commit_tenths(rec);
    if ((f.missing | f.out_of_range) != 0)
        return no_value;
    calculate_historical(s);
    return calc_.outcome == calc_outcome::completed ? calc_.eto : no_value;
}

void record_calculator::run_historical(const record& rec)
{
    const auto& s = rec.station;
    if (!commit_readings(rec))
        return;

    calculate_historical(s);
    out_.day_no = calc_.day_no.value_or(0);

    switch (calc_.outcome) {
    case calc_outcome::completed: {
        out_.status = record_status::completed;
        out_.eto = calc_.eto;
        out_.ra = calc_.ra;
        out_.max_sun = calc_.max_sun;
        // NaN where the method takes no humidity or solar radiation, as its details column shows.
        const method_weather used = weather_of(s.method);
        if (used.humidity)
            out_.rh = calc_.rh;
        if (used.solar_radiation)
            out_.rs = calc_.rs;
        if (used.sunshine)
            out_.sun_ratio = calc_.sun_ratio;
        break;
    }
    case calc_outcome::warning:
        out_.status = record_status::warning;
        out_.message = one_line(calc_.warning.text);
        if (calc_.warning.kind == warning_kind::location && calc_.warning.at_fault == quantity::latitude)
            out_.message += historical_latitude_note;
        break;
    case calc_outcome::error:
        out_.status = record_status::error;
        out_.message = one_line(calc_.error_text);
        break;
    }
}

// A station the record cannot be calculated for is refused with those reasons alone;
// then the standard record's own checks and calculation decide.
void record_calculator::run_standard_method(const record& rec)
{
    if (!out_.message.empty())
        return;
    const auto& s = rec.station;
    run_standard(s.method, standard_station_of(s), rec.readings, s.options, standard_);
    if (!standard_.completed) {
        out_.message.assign(standard_.message);
        return;
    }
    const auto& r = standard_.result;
    out_.status = record_status::completed;
    out_.estimated.assign(standard_.estimated);
    out_.day_no = static_cast<std::int16_t>(r.day_of_year);
    out_.rs = r.rs;
    out_.ra = r.ra;
    out_.max_sun = r.daylight;
    out_.eto = r.eto;
}

standard_station standard_station_of(const record_station& s)
{
    return {.latitude = s.latitude,
            .south = s.south,
            .altitude = s.altitude,
            .monthly = s.monthly,
            .date_value = static_cast<int>(s.date_value)};
}

void record_calculator::details_numbers(vapomir::details_numbers& v) const
{
    if (out_.status != record_status::completed) {
        v.fill(no_value);
        return;
    }
    if (ran_standard()) {
        standard_details_numbers(standard_, v);
        return;
    }
    historical_details_numbers(in_, calc_, v);
}

record record_of_window(const calc_inputs& in)
{
    record rec;
    record_station& s = rec.station;
    s.latitude = leading_number(in.latitude_text);
    s.south = in.south;
    s.altitude = leading_number(in.altitude_text);
    s.method = in.method;
    s.monthly = in.monthly;
    s.date_value = in.date_value;
    s.date_from = in.monthly ? record_date::month : record_date::day;
    s.psychrometer = in.psychrometer;
    s.solarimeter = in.radiation;
    rec.readings.fill(no_value);
    const reading_set used = window_readings_used(in.method, {in.psychrometer, in.radiation});
    for (std::size_t i = 0; i < param_count; ++i)
        if (used[i])
            rec.readings[i] = in.par_tenths[i] / 10.0;
    return rec;
}

window_standard_result calc_window_standard(const calc_inputs& in)
{
    window_standard_result w;
    record_calculator calculator;
    const record_result& r = calculator.run(record_of_window(in));
    w.outcome = calculator.standard();
    if (r.status != record_status::completed) {
        w.refusal = "No result for " + std::string(any_method_name(in.method)) + ": " +
                    (r.message.empty() ? std::string("the readings cannot be used") : r.message) + ".";
        return w;
    }
    w.completed = true;
    w.caption = calculator.eto_text();
    w.details = standard_details_cells(in.method, w.outcome);
    w.day_no = r.day_no;
    if (w.outcome.inputs.radiation == standard::radiation_from::sunshine)
        w.rs_tenths = to_int16_even(w.outcome.result.rs * 10);
    return w;
}

std::string record_calculator::eto_text() const
{
    if (out_.status != record_status::completed)
        return {};
    return ran_standard() ? standard_eto_text(method_, standard_) : eto_caption(in_, calc_);
}

} // namespace vapomir
