// Calculations per second of calc_eto for each method, daily and monthly.
#include <benchmark/benchmark.h>

#include "core/historical/calc.h"
#include "core/historical/presentation.h"

namespace {

vapomir::calc_inputs station_day(int method)
{
    vapomir::calc_inputs in;
    in.latitude_text = "51.5";
    in.altitude_text = "120";
    in.method = static_cast<std::int16_t>(method);
    in.date_value = 172;
    in.par_tenths = {253, 121, 0, 0, 650, 84, 0, 1850};
    return in;
}

void bm_calc_eto(benchmark::State& state)
{
    vapomir::calc_inputs in = station_day(static_cast<int>(state.range(0)));
    std::int16_t day = 1;
    for (auto _ : state) {
        in.date_value = day; // vary the day so nothing is hoisted out of the loop
        day = static_cast<std::int16_t>(day % 366 + 1);
        benchmark::DoNotOptimize(vapomir::calc_eto(in));
    }
    state.SetLabel(vapomir::method_names[static_cast<std::size_t>(state.range(0))]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(bm_calc_eto)->DenseRange(0, 4);

// One press as the window sees it: the calculation plus its caption and column texts.
void bm_calc_and_texts(benchmark::State& state)
{
    const vapomir::calc_inputs in = station_day(1);
    for (auto _ : state) {
        const auto r = vapomir::calc_eto(in);
        benchmark::DoNotOptimize(vapomir::eto_caption(in, r));
        benchmark::DoNotOptimize(vapomir::details_cells(in, r));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(bm_calc_and_texts);

} // namespace

BENCHMARK_MAIN();
