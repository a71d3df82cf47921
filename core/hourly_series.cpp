/*
 * Runs a station's periods in time order, whatever order they come in, handing one cloudiness
 * carry from call to call.
 */
#include "core/hourly_series.h"

#include <algorithm>
#include <numeric>

namespace vapomir {

std::vector<std::size_t> time_order(std::span<const std::int64_t> stamps)
{
    std::vector<std::size_t> order(stamps.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort is stable, so periods with equal stamps run in input order.
    if (!std::is_sorted(stamps.begin(), stamps.end()))
        std::ranges::stable_sort(order, [stamps](std::size_t a, std::size_t b) { return stamps[a] < stamps[b]; });
    return order;
}

void run_hourly_series(const hourly_station& station, std::span<const std::int64_t> stamps,
                       std::span<const hourly_readings> readings, std::span<hourly_outcome> out,
                       hourly::cloudiness_carry* carry)
{
    hourly::cloudiness_carry fresh;
    // Only the fresh carry takes the station's night ratio; a caller's carry keeps its own.
    fresh.night_rs_rso = station.options.night_rs_rso;
    hourly::cloudiness_carry& c = carry ? *carry : fresh;
    for (const std::size_t i : time_order(stamps)) {
        const hourly::period p{stamps[i], station.options.period_minutes, station.options.label};
        // i is an input position, so readings and out need an entry for each stamp.
        run_hourly(station.method, station.place, p, readings[i], station.readings, c, out[i]);
    }
}

} // namespace vapomir
