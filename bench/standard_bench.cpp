// Calculations per second of each standard method's whole chain (solar terms,
// radiation, ETo and every intermediate), daily and, for FAO-56, monthly; and hourly.
#include <benchmark/benchmark.h>

#include "core/standard/asce.h"
#include "core/standard/fao56.h"
#include "core/standard/standard_methods.h"
#include "core/record/eto_block.h"
#include "core/record/record.h"
#include "core/standard/standard_record.h"
#include "core/record/hourly_series.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using vapomir::standard::inputs;
using vapomir::standard::radiation_from;

inputs station_day(radiation_from source)
{
    inputs in;
    in.latitude = 51.5;
    in.altitude = 120;
    in.tmax = 25.3;
    in.tmin = 12.1;
    in.ea = 1.4;
    in.u2 = 2.1;
    in.radiation = source;
    in.rs = 21.4;
    in.sunshine = 8.4;
    return in;
}

template <class Method>
void run(benchmark::State& state, Method method)
{
    inputs in = station_day(static_cast<radiation_from>(state.range(0)));
    int day = 1;
    for (auto _ : state) {
        in.day_of_year = day; // vary the day so nothing is hoisted out of the loop
        day = day % 366 + 1;
        benchmark::DoNotOptimize(method(in));
    }
    state.SetItemsProcessed(state.iterations());
}

// Range argument: 0 measured Rs, 1 sunshine hours, 2 temperature range.
void bm_fao56(benchmark::State& state)
{
    run(state, [](const inputs& in) { return vapomir::fao56::reference_et(in); });
}
BENCHMARK(bm_fao56)->DenseRange(0, 2);

void bm_asce_short(benchmark::State& state)
{
    run(state, [](const inputs& in) {
        return vapomir::asce::reference_et(in, vapomir::asce::reference::short_crop);
    });
}
BENCHMARK(bm_asce_short)->DenseRange(0, 2);

void bm_asce_tall(benchmark::State& state)
{
    run(state, [](const inputs& in) {
        return vapomir::asce::reference_et(in, vapomir::asce::reference::tall_crop);
    });
}
BENCHMARK(bm_asce_tall)->DenseRange(0, 2);

void bm_fao56_monthly(benchmark::State& state)
{
    inputs in = station_day(radiation_from::sunshine);
    in.step = vapomir::standard::period::month;
    in.tmean_prev = 15.2;
    in.tmean_next = 19.8;
    int month = 1;
    for (auto _ : state) {
        in.month = month;
        month = month % 12 + 1;
        benchmark::DoNotOptimize(vapomir::fao56::reference_et(in));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(bm_fao56_monthly);

// A whole station record as the batch tool passes it: range checks, the humidity and
// radiation it gives (dew point, sunshine), wind in m/s at 10 m, then the chain.
// Range argument: the method index, 5 fao56, 6 asce-short, 7 asce-tall.
void bm_record(benchmark::State& state)
{
    using namespace vapomir;
    all_readings r;
    r.fill(std::nan(""));
    r[p_tmax] = 25.3;
    r[p_tmin] = 12.1;
    r[p_tdew] = 10.4;
    r[p_sunshine] = 8.4;
    r[p_wind] = 3.1;
    reading_options opt;
    opt.wind = wind_unit::m_per_s;
    opt.wind_height = 10;
    standard_station station{.latitude = 51.5, .south = false, .altitude = 120, .monthly = false, .date_value = 1};
    const auto method = static_cast<std::int16_t>(state.range(0));
    standard_outcome out;
    for (auto _ : state) {
        station.date_value = station.date_value % 366 + 1;
        run_standard(method, station, r, opt, out);
        benchmark::DoNotOptimize(out.result.eto);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(bm_record)->DenseRange(vapomir::m_fao56, vapomir::m_asce_tall);

// Records as the Python package's arrays give them: a station each (latitude, altitude,
// day), temperatures, mean RH, sunshine and a wind run in km/d. In a grid's order a
// cell's days follow one another instead: the place repeats.
std::vector<vapomir::record> array_records(std::int16_t method, bool grid_order = false)
{
    using namespace vapomir;
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<record> records(4096);
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto& rec = records[i];
        rec.station.method = method;
        if (grid_order) {
            const auto cell = static_cast<double>(i / 365);
            rec.station.latitude = 10 + cell * 0.1;
            rec.station.altitude = 300 + cell * 7;
            rec.station.date_value = static_cast<double>(1 + i % 365);
        } else {
            rec.station.latitude = unit(rng) * 55;
            rec.station.altitude = unit(rng) * 2000;
            rec.station.date_value = std::floor(1 + unit(rng) * 365);
        }
        rec.readings.fill(no_value);
        const double tmax = std::round(150 + unit(rng) * 250) / 10;
        rec.readings[p_tmax] = tmax;
        rec.readings[p_tmin] = std::round(tmax * 10 - 50 - unit(rng) * 100) / 10;
        rec.readings[p_rh] = std::round(200 + unit(rng) * 750) / 10;
        rec.readings[p_sunshine] = std::round(unit(rng) * 90) / 10;
        rec.readings[p_wind] = std::round(200 + unit(rng) * 4800) / 10;
    }
    return records;
}

// ETo of those records one at a time (the batch tool's way), and a block at a time (the
// Python package's): the ratio is what the vector routines and blocks give.
// Range argument: the method index.
void bm_record_calculator(benchmark::State& state)
{
    const auto records = array_records(static_cast<std::int16_t>(state.range(0)));
    vapomir::record_calculator calc;
    for (auto _ : state)
        for (const auto& rec : records)
            benchmark::DoNotOptimize(calc.run(rec).eto);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
BENCHMARK(bm_record_calculator)->DenseRange(vapomir::m_fao56, vapomir::m_asce_tall)->Arg(vapomir::m_penman_monteith);

// Range arguments: the method index, and 1 for records in a grid's order.
void bm_eto_block(benchmark::State& state)
{
    const auto records = array_records(static_cast<std::int16_t>(state.range(0)), state.range(1) != 0);
    std::vector<double> eto(records.size());
    auto block = std::make_unique<vapomir::eto_block>();
    for (auto _ : state) {
        for (std::size_t i = 0; i < records.size(); ++i)
            block->add(records[i], &eto[i]);
        block->flush();
        benchmark::DoNotOptimize(eto.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
// All eight methods, the historical ones (0-4) in a grid's order too.
BENCHMARK(bm_eto_block)->ArgsProduct({benchmark::CreateDenseRange(0, vapomir::m_asce_tall, 1), {0}})
    ->ArgsProduct({benchmark::CreateDenseRange(0, vapomir::m_penman_monteith, 1), {1}});

// A station's hours through the hourly chain: one at a time as a record alone
// (run_hourly), and as a series (run_hourly_series, a block of periods' sines and
// exponentials at once), the dew point, RH or ea of each hour and Rs in MJ/m2/h.
// Range arguments: the method index, and 1 for the series.
void bm_hourly(benchmark::State& state)
{
    using namespace vapomir;
    const auto method = static_cast<std::int16_t>(state.range(0));
    const hourly::place place{51.5, 5.2, 1, 120};
    std::vector<std::int64_t> stamps(24 * 30);
    std::vector<hourly_readings> readings(stamps.size());
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        stamps[i] = hourly::stamp_of(2023, 6, 1, 0, 0) + 60 * std::int64_t(i + 1);
        const double sun = std::max(0.0, std::sin((double(i % 24) - 6) / 12 * 3.14159));
        readings[i].tmean = 12 + 9 * sun;
        readings[i].rh = 85 - 40 * sun;
        readings[i].radiation = 2.6 * sun;
        readings[i].wind = 3.1;
    }
    hourly_station station;
    station.method = method;
    station.place = place;
    station.readings.wind = wind_unit::m_per_s;
    std::vector<hourly_outcome> out(stamps.size());
    for (auto _ : state) {
        if (state.range(1) != 0) {
            run_hourly_series(station, stamps, readings, out);
        } else {
            hourly::cloudiness_carry carry;
            for (std::size_t i = 0; i < stamps.size(); ++i)
                run_hourly(method, place, {stamps[i], 60, hourly::hour_label::end}, readings[i], station.readings,
                           carry, out[i]);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(stamps.size()));
}
BENCHMARK(bm_hourly)->ArgsProduct({benchmark::CreateDenseRange(vapomir::m_fao56, vapomir::m_asce_tall, 1), {0, 1}});

} // namespace

BENCHMARK_MAIN();
