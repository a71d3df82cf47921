/*
 * Files each period under its station and day, then sums a day only when every slot holds exactly
 * one calculated period. add marks slots as records arrive in whatever order, and days later turns
 * the marks into totals or reasons. Stations are numbered as they first appear, and the map is
 * keyed by that number and the day, which gives the output its order.
 */
#include "core/record/daily_sum.h"

#include <chrono>
#include <cmath>

#include "core/text/dates.h"

namespace vapomir {

namespace {

// "03:00-04:00": the clock span of period i of a day of periods `minutes` long.
std::string span_text(std::size_t i, int minutes)
{
    // Hours and minutes are padded to two digits. The last hour of a day reads "23:00-24:00", not
    // "23:00-00:00".
    const auto clock = [](int m) {
        std::string t = std::to_string(m / 60);
        std::string mm = std::to_string(m % 60);
        return (t.size() < 2 ? "0" + t : t) + ":" + (mm.size() < 2 ? "0" + mm : mm);
    };
    const int start = int(i) * minutes;
    return clock(start) + "-" + clock(start + minutes);
}

// "missing 03:00-04:00, 04:00-05:00" into reason, for the periods in state `which`.
template <class State>
void name_periods(const std::vector<State>& states, State which, std::string_view what, int minutes,
                  std::string& reason)
{
    std::string list;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i] == which)
            list.append(list.empty() ? "" : ", ").append(span_text(i, minutes));
    if (!list.empty())
        reason.append(reason.empty() ? "" : "; ").append(what).append(" ").append(list);
}

} // namespace

daily_sums::daily_sums(int period_minutes) : minutes_(period_minutes) {}

void daily_sums::add(std::string_view station, const hourly::period& p, bool completed, double eto)
{
    // The index's transparent comparison looks up the view directly; a string is built only for a
    // new station.
    auto found = station_index_.find(station);
    if (found == station_index_.end()) {
        found = station_index_.emplace(std::string(station), stations_.size()).first;
        stations_.emplace_back(station);
    }
    const hourly::clock_middle mid = hourly::middle_of(p);
    // Hourly periods give 24 slots, 15-minute ones 96.
    const auto per_day = std::size_t(24 * 60 / minutes_);
    day_periods& d = days_[{found->second, mid.day}];
    if (d.states.empty()) {
        d.states.assign(per_day, state::missing);
        d.eto.assign(per_day, 0);
    }
    // With 15-minute periods, a middle at 3.125 h is minute 187 after truncation, and 187 / 15 is
    // slot 12, the span from 03:00 to 03:15.
    const auto i = std::size_t(mid.hour * 60) / std::size_t(minutes_); // the middle lies inside its period
    // A second record for a slot spoils it for good, whatever either one held, since nothing tells
    // which is right. Further ones leave it repeated.
    if (d.states[i] != state::missing) {
        d.states[i] = state::repeated;
        return;
    }
    d.states[i] = completed ? state::calculated : state::refused;
    // Stored for a refused period as well, but sum_of reads only the calculated slots.
    d.eto[i] = eto;
}

day_sum daily_sums::sum_of(std::size_t station, std::int64_t day, const day_periods& d) const
{
    const std::chrono::year_month_day date = date_of_days_since_epoch(day);
    day_sum s;
    s.station = stations_[station];
    s.year = int(date.year());
    s.month = int(unsigned(date.month()));
    s.day = int(unsigned(date.day()));
    double total = 0;
    for (std::size_t i = 0; i < d.states.size(); ++i)
        if (d.states[i] == state::calculated) {
            total += d.eto[i]; // in clock order, whatever order the records came in
            ++s.periods;
        }
    name_periods(d.states, state::missing, "missing", minutes_, s.reason);
    name_periods(d.states, state::refused, "refused", minutes_, s.reason);
    name_periods(d.states, state::repeated, "given more than once", minutes_, s.reason);
    // Completeness rests on the reason text alone, so any new state that should spoil a day must
    // be named above.
    s.complete = s.reason.empty();
    s.eto = s.complete ? total : std::nan("");
    return s;
}

// A day appears only if at least one of its periods was added; a day with no records at all is not
// reported as missing.
std::vector<day_sum> daily_sums::days() const
{
    std::vector<day_sum> out;
    out.reserve(days_.size());
    for (const auto& [key, d] : days_)
        out.push_back(sum_of(key.first, key.second, d));
    return out;
}

} // namespace vapomir
