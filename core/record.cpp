/*
 * Checks one record, converts its readings to tenths and hands them to calc_eto, then copies the
 * outcome into a result that the calculator owns. Reasons for refusal pile up in one message, so a
 * single run reports them all, and an empty message is what lets the calculation start. The
 * reference that run returns is to a member that the next run overwrites.
 */
#include "core/record.h"

#include <cmath>

#include "core/precision.h"
#include "core/presentation.h"
#include "core/reading_use.h"
#include "core/readings.h"

namespace vapomir {

namespace {

constexpr float not_a_value = std::numeric_limits<float>::quiet_NaN();

void add_reason(std::string& text, std::string_view reason)
{
    if (!text.empty())
        text += "; ";
    text += reason;
}

// NaN fails the first comparison, so it is never taken as whole.
bool is_whole_in(double v, double low, double high)
{
    return v >= low && v <= high && v == std::floor(v);
}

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

std::string one_line(std::string_view text)
{
    // A break of two different characters gives one space, while "\n\n" is two breaks and gives
    // two.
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

// The readings as the window holds them: tenths, committed by the rule of a typed
// number (the range test on the unrounded value, then ties to even). Gives false
// and the reasons in the message when a reading is out of range or a needed one
// is missing.
bool record_calculator::commit_readings(const record& rec)
{
    const auto& s = rec.station;
    const reading_set need = readings_used(s.method, {s.psychrometer, s.solarimeter});
    std::string missing;
    for (std::size_t i = 0; i < param_count; ++i) {
        // Cleared first, so a missing or out-of-range reading cannot leave the previous record's
        // value behind.
        in_.par_tenths[i] = 0;
        const double v = rec.readings[i];
        // A missing reading matters only if the method needs it with these instruments; a reading
        // that is given is range-checked even when the method ignores it.
        if (std::isnan(v)) {
            if (need[i])
                missing.append(missing.empty() ? "No value for " : ", ").append(record_reading_names[i]);
            continue;
        }
        const auto& range = reading_ranges[i];
        // The ranges are in tenths too. For example, 21.25 becomes 212.5, is tested as that, and
        // is stored as 212, the even neighbour.
        const float a = to_float_saturating(v * 10);
        if (a >= range.min && a <= range.max)
            in_.par_tenths[i] = to_int16_even(a);
        else
            add_reason(out_.message,
                       std::string(record_reading_names[i]) + ": " + range_message(range.min, range.max));
    }
    if (!missing.empty())
        add_reason(out_.message, missing);
    // The message may already hold reasons from run's station checks, so this also gives false
    // when every reading is good but the station is not.
    return out_.message.empty();
}

const record_result& record_calculator::run(const record& rec)
{
    const auto& s = rec.station;
    out_.message.clear();
    out_.day_no = 0;
    // Set to NaN before any check, so a record that stops early shows no values from the one
    // before.
    out_.eto = out_.rh = out_.rs = out_.ra = out_.max_sun = not_a_value;

    if (s.method < 0 || s.method >= method_count)
        add_reason(out_.message, "method must be hargreaves, penman-monteith, fao-penman, penman, open-water or 0 to 4");
    if (std::isnan(s.latitude))
        add_reason(out_.message, "No value for latitude");
    if (std::isnan(s.altitude))
        add_reason(out_.message, "No value for altitude");
    if (std::isnan(s.date_value))
        add_reason(out_.message, std::string("No value for ").append(date_name(s)));
    else if (!is_whole_in(s.date_value, 1, s.monthly ? 12 : 366))
        add_reason(out_.message, s.monthly ? "month must be a whole number from 1 to 12"
                                           : "day must be a whole number from 1 to 366");
    // Called after the station checks on purpose: its return value covers their reasons as well.
    // On refusal calc_ still holds an earlier record's calculation, while the readings in in_ are
    // already the new ones.
    if (!commit_readings(rec)) {
        out_.status = record_status::refused;
        return out_;
    }

    in_.south = s.south;
    in_.method = s.method;
    in_.monthly = s.monthly;
    // The cast loses nothing, because the value was found to be whole and at most 366.
    in_.date_value = static_cast<std::int16_t>(s.date_value);
    in_.psychrometer = s.psychrometer;
    in_.radiation = s.solarimeter;
    calc_ = calc_eto(in_, to_float_saturating(s.latitude), to_float_saturating(s.altitude));
    out_.day_no = calc_.day_no.value_or(0);

    switch (calc_.outcome) {
    case calc_outcome::completed:
        out_.status = record_status::completed;
        out_.eto = calc_.eto;
        out_.ra = calc_.ra;
        out_.max_sun = calc_.max_sun;
        // Hargreaves uses neither humidity nor solar radiation, so rh and rs keep their NaN.
        if (s.method != m_hargreaves) {
            out_.rh = calc_.rh;
            out_.rs = calc_.rs;
        }
        break;
    case calc_outcome::warning:
        out_.status = record_status::warning;
        out_.message = one_line(calc_.warning.text);
        break;
    case calc_outcome::error:
        out_.status = record_status::error;
        out_.message = one_line(calc_.error_text);
        break;
    }
    return out_;
}

// The status test keeps a stale calc_ from being captioned after a refused run.
std::string record_calculator::eto_text() const
{
    return out_.status == record_status::completed ? eto_caption(in_, calc_) : std::string{};
}

} // namespace vapomir
