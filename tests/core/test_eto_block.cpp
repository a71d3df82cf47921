// ETo of records calculated a block at a time must be, bit for bit, what each record
// gives alone: whatever its neighbours, its place in the block, its method or its faults.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/record/eto_block.h"
#include "core/record/record.h"

using namespace vapomir;

namespace {

std::uint64_t bits(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Records of every kind: any method, day or month, readings missing, out of range or
// not fitting together, every humidity, radiation and wind the standard methods take,
// and the options that change them.
std::vector<record> mixed_records(std::size_t n, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto maybe = [&](double value, double missing_share = 0.3) {
        return unit(rng) < missing_share ? no_value : value;
    };
    std::vector<record> records(n);
    for (auto& rec : records) {
        auto& s = rec.station;
        s.method = static_cast<std::int16_t>(static_cast<int>(rng() % 9) - (unit(rng) < 0.02 ? 2 : 0)); // a few invalid
        s.monthly = unit(rng) < 0.15;
        s.latitude = maybe(unit(rng) * 95, 0.03);
        s.south = unit(rng) < 0.3;
        s.altitude = maybe(unit(rng) * 4000 - 100, 0.03);
        s.date_value = maybe(s.monthly ? std::floor(unit(rng) * 13) : std::floor(unit(rng) * 370), 0.03);
        s.psychrometer = unit(rng) < 0.2;
        s.solarimeter = unit(rng) < 0.2;
        s.options.estimate_missing = unit(rng) < 0.4;
        s.options.wind = wind_units[rng() % 3];
        s.options.wind_height = unit(rng) < 0.5 ? 2 : 0.5 + unit(rng) * 20;
        s.options.tdew_offset = unit(rng) * 3;
        const double tmax = unit(rng) * 70 - 15;
        auto& r = rec.readings;
        r[p_tmax] = maybe(tmax, 0.05);
        r[p_tmin] = maybe(tmax - unit(rng) * 18 + 1, 0.05);
        r[p_tdry] = maybe(tmax - 3);
        r[p_twet] = maybe(tmax - 3 - unit(rng) * 15);
        r[p_rh] = maybe(unit(rng) * 105);
        r[p_sunshine] = maybe(unit(rng) * 15);
        r[p_radiation] = maybe(unit(rng) * 40, 0.7);
        r[p_wind] = maybe(unit(rng) * 400);
        r[p_tdew] = maybe(tmax - unit(rng) * 20, 0.7);
        r[p_rhmax] = maybe(40 + unit(rng) * 60, 0.7);
        r[p_rhmin] = maybe(unit(rng) * 70, 0.7);
        r[p_ea] = maybe(unit(rng) * 5, 0.6);
        r[p_tmean_prev] = maybe(tmax - 5, 0.5);
        r[p_tmean_next] = maybe(tmax - 3, 0.5);
    }
    return records;
}

} // namespace

TEST(EtoBlock, GivesEveryRecordTheBitsItHasAlone)
{
    const std::vector<record> records = mixed_records(5000, 7);
    std::vector<double> alone(records.size()), in_blocks(records.size());
    record_calculator calc;
    std::size_t completed = 0, historical_completed = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        alone[i] = calc.run(records[i]).eto;
        const bool done = calc.run(records[i]).status == record_status::completed;
        (is_standard_method(records[i].station.method) ? completed : historical_completed) += done;
    }
    eto_block block;
    for (std::size_t i = 0; i < records.size(); ++i)
        block.add(records[i], &in_blocks[i]);
    block.flush();
    for (std::size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(bits(in_blocks[i]), bits(alone[i])) << "record " << i << " method " << records[i].station.method;
    EXPECT_GT(completed, 300U); // the mix reaches the standard methods' calculation, not only their refusals
    EXPECT_GT(historical_completed, 100U); // and the historical methods', which take a shorter way in a block
}

TEST(EtoBlock, AFlushPartWayAndAReusedBlockChangeNothing)
{
    const std::vector<record> records = mixed_records(300, 11);
    std::vector<double> once(records.size()), in_parts(records.size());
    eto_block block;
    for (std::size_t i = 0; i < records.size(); ++i)
        block.add(records[i], &once[i]);
    block.flush();
    for (std::size_t i = 0; i < records.size(); ++i) {
        block.add(records[i], &in_parts[i]);
        if (i % 37 == 0)
            block.flush();
    }
    block.flush();
    for (std::size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(bits(in_parts[i]), bits(once[i])) << "record " << i;
}
