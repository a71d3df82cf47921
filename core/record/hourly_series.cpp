/*
 * Runs one station's periods in time order, since the night cloudiness passes from each accepted
 * period to the next. A whole series is sorted by position, checked by accept_hourly and gathered
 * into blocks that finish_block calculates, writing each outcome back at its period's original
 * index. Rows that come singly take the same steps without a block, and the object keeps the
 * cloudiness and the shared terms between calls.
 */
#include "core/record/hourly_series.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "core/vector/vector_math.h"

namespace vapomir {

std::vector<std::size_t> time_order(std::span<const std::int64_t> stamps)
{
    std::vector<std::size_t> order(stamps.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stamps 30, 10, 20 give 1, 2, 0; stamps already in order keep the plain count and skip the
    // sort.
    if (!std::is_sorted(stamps.begin(), stamps.end()))
        std::ranges::stable_sort(order, [stamps](std::size_t a, std::size_t b) { return stamps[a] < stamps[b]; });
    return order;
}

namespace {

// Periods are taken a block at a time: the accepted ones' sun and exponentials come from
// the vector routines together, then each period's chain runs in time order.
constexpr std::size_t block_size = 64;

// Slot k of every array belongs to the same accepted period, and only the first n slots are
// current.
struct series_block {
    std::array<std::size_t, block_size> index{}; // into the series, of the accepted periods
    std::array<hourly::period, block_size> periods{};
    std::array<hourly::inputs, block_size> inputs{};
    std::array<hourly::sun_terms, block_size> suns{};
    std::array<double, block_size> exponent{}, exp_t{};
    std::size_t n = 0;
};

void finish_block(const hourly_station& station, hourly::cloudiness_carry& carry, hourly::station_terms& shared,
                  series_block& b, std::span<hourly_outcome> out)
{
    const std::size_t n = b.n;
    hourly::sun_of_periods(station.place, shared, std::span(b.periods).first(n), std::span(b.suns).first(n));
    for (std::size_t k = 0; k < n; ++k)
        b.exponent[k] = hourly::temperature_exponent(b.inputs[k].tmean);
    vmath::exp(b.exponent.data(), b.exp_t.data(), n);
    // Slots were filled in time order and carry changes along the way, so this loop must stay
    // sequential.
    for (std::size_t k = 0; k < n; ++k)
        finish_hourly(station.method, station.place, b.periods[k], b.inputs[k], carry, shared, b.suns[k], b.exp_t[k],
                      out[b.index[k]]);
    b.n = 0;
}

} // namespace

void run_hourly_series(const hourly_station& station, std::span<const std::int64_t> stamps,
                       std::span<const hourly_readings> readings, std::span<hourly_outcome> out,
                       hourly::cloudiness_carry* carry)
{
    hourly::cloudiness_carry fresh;
    fresh.night_rs_rso = station.options.night_rs_rso;
    // With a caller's carry, the night Rs/Rso in station.options is not used here.
    hourly::cloudiness_carry& c = carry ? *carry : fresh;
    hourly::station_terms shared(station.place);
    series_block b;
    for (const std::size_t i : time_order(stamps)) {
        // Inputs go straight into the next free slot; a refusal leaves n alone, so the next period
        // overwrites them.
        if (!accept_hourly(station.method, station.place, readings[i], station.readings, b.inputs[b.n], out[i]))
            continue;
        b.index[b.n] = i;
        b.periods[b.n] = {stamps[i], station.options.period_minutes, station.options.label};
        // Emptying a full block at once keeps b.n a valid index: 150 accepted periods run as 64,
        // 64 and 22.
        if (++b.n == block_size)
            finish_block(station, c, shared, b, out);
    }
    if (b.n > 0)
        finish_block(station, c, shared, b, out);
}

hourly_station_rows::hourly_station_rows(double night_rs_rso)
{
    carry_.night_rs_rso = night_rs_rso;
}

void hourly_station_rows::run(std::int16_t method, const hourly::place& at, const hourly::period& p,
                              const hourly_readings& r, const reading_options& opt, hourly_outcome& out)
{
    hourly::inputs in;
    if (!accept_hourly(method, at, r, opt, in, out))
        return;
    // The shared terms depend on the latitude and the altitude alone.
    const bool same_place = shared_ && at.latitude == place_.latitude && at.altitude == place_.altitude;
    // place_ only tells whether shared_ still fits; the calculations take `at`, whose other fields
    // may differ.
    if (!same_place) {
        shared_.emplace(at);
        place_ = at;
    }
    hourly::sun_terms sun;
    hourly::sun_of_periods(at, *shared_, {&p, 1}, {&sun, 1});
    finish_hourly(method, at, p, in, carry_, *shared_, sun, vmath::exp(hourly::temperature_exponent(in.tmean)), out);
}

} // namespace vapomir
