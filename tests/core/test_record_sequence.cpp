// A calculator that has run other records gives a record exactly what a new one gives:
// what it keeps of the last record's place (latitude, day, altitude) must never leak
// into a record whose place differs by a single bit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/historical/et_basic.h"
#include "core/record/record.h"

namespace vapomir {
namespace {

std::uint64_t bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

TEST(PlaceMemo, GivesTheValuesOfTheFunctionsWhateverCameBefore)
{
    struct place {
        std::int16_t day;
        float phi, z;
    };
    const float phi = latitude_radians(41.5f);
    const std::vector<place> places{
        {100, phi, 300},  {100, phi, 300},  {101, phi, 300},  {101, -phi, 300}, {101, std::nextafter(-phi, 0.0f), 301},
        {101, 0.0f, 0},   {101, -0.0f, -0.0f}, {80, 0.0f, 0}, {80, 0.99f, 4999}, {80, 0.99f, 4999},
        {366, 0.99f, 0}, {1, phi, 300},
    };
    place_memo memo;
    for (const place& p : places) {
        SCOPED_TRACE(testing::Message() << p.day << " " << p.phi << " " << p.z);
        float ra = 0, n = 0, ra_memo = 0, n_memo = 0;
        extra_radiation(p.day, p.phi, ra, n);
        memo.radiation(p.day, p.phi, ra_memo, n_memo);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ra_memo), std::bit_cast<std::uint32_t>(ra));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(n_memo), std::bit_cast<std::uint32_t>(n));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(memo.pressure(p.z)), std::bit_cast<std::uint32_t>(atm_pressure(p.z)));
    }
}

// Records as a station's file or a grid gives them: runs of the same place and day,
// then a change of one of them, with every historical method and the instruments.
std::vector<record> station_runs(std::size_t n, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<record> records(n);
    record_station s;
    s.date_value = 150;
    s.latitude = 30;
    s.altitude = 500;
    for (auto& rec : records) {
        if (unit(rng) < 0.3)
            s.date_value = std::floor(1 + unit(rng) * 365);
        if (unit(rng) < 0.2)
            s.latitude = std::round(unit(rng) * 600) / 10; // now and then beyond 58°
        if (unit(rng) < 0.1)
            s.south = !s.south;
        if (unit(rng) < 0.2)
            s.altitude = std::round(unit(rng) * 30) * 100;
        s.monthly = unit(rng) < 0.1;
        if (s.monthly)
            s.date_value = std::floor(1 + unit(rng) * 12);
        s.method = static_cast<std::int16_t>(rng() % 5);
        s.psychrometer = unit(rng) < 0.2;
        s.solarimeter = unit(rng) < 0.2;
        rec.station = s;
        const double tmax = std::round(100 + unit(rng) * 300) / 10;
        auto& r = rec.readings;
        r.fill(no_value);
        r[p_tmax] = tmax;
        r[p_tmin] = tmax - std::round(unit(rng) * 150) / 10;
        r[p_tdry] = tmax - 2;
        r[p_twet] = tmax - 2 - std::round(unit(rng) * 80) / 10;
        r[p_rh] = std::round(200 + unit(rng) * 750) / 10;
        r[p_sunshine] = std::round(unit(rng) * 110) / 10;
        r[p_radiation] = std::round(unit(rng) * 280) / 10;
        r[p_wind] = std::round(200 + unit(rng) * 3000) / 10;
    }
    return records;
}

TEST(RecordSequence, ARunningCalculatorGivesWhatANewOneGives)
{
    const std::vector<record> records = station_runs(4000, 3);
    record_calculator running;
    std::size_t completed = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        record_calculator fresh;
        const record_result expected = fresh.run(records[i]);
        const record_result& got = running.run(records[i]);
        SCOPED_TRACE(i);
        ASSERT_EQ(got.status, expected.status);
        ASSERT_EQ(got.message, expected.message);
        for (const auto& [a, b] : {std::pair{got.eto, expected.eto}, {got.ra, expected.ra},
                                   {got.max_sun, expected.max_sun}, {got.rh, expected.rh}, {got.rs, expected.rs}})
            ASSERT_EQ(bits(a), bits(b));
        ASSERT_EQ(bits(running.historical_eto(records[i])), bits(expected.eto));
        completed += expected.status == record_status::completed;
    }
    EXPECT_GT(completed, 1000U);
}

} // namespace
} // namespace vapomir
