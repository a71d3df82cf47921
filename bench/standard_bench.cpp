// Calculations per second of each standard method's whole chain (solar terms,
// radiation, ETo and every intermediate), daily and, for FAO-56, monthly.
#include <benchmark/benchmark.h>

#include "core/asce.h"
#include "core/fao56.h"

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

} // namespace

BENCHMARK_MAIN();
