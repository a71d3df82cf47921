// The physical limits of the standard methods, sunshine against the day length N and
// radiation against the top of the atmosphere Ra, as a record alone and in a block of
// records: both give the same result to the bit, and the record its reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/record/eto_block.h"
#include "core/standard/fao56.h"
#include "core/record/record.h"

using namespace vapomir;

namespace {

std::uint64_t bits(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Brussels on 6 July (FAO-56 Example 18): N 16.10 h, Ra 41.09 MJ/m2/d.
record brussels(std::int16_t method)
{
    record rec;
    auto& s = rec.station;
    s.method = method;
    s.latitude = 50.8;
    s.altitude = 100;
    s.date_value = 187;
    s.options.wind = wind_unit::km_per_h;
    s.options.wind_height = 10;
    rec.readings.fill(no_value);
    auto& r = rec.readings;
    r[p_tmax] = 21.5;
    r[p_tmin] = 12.3;
    r[p_rhmax] = 84;
    r[p_rhmin] = 63;
    r[p_sunshine] = 9.25;
    r[p_wind] = 10;
    return rec;
}

// The day's N and Ra as the methods take them.
struct sky {
    double daylight, ra, rso;
};
sky sky_of(const record& rec)
{
    record_calculator calc;
    const record_result& r = calc.run(rec);
    EXPECT_EQ(r.status, record_status::completed) << r.message;
    return {r.max_sun, r.ra, fao56::clear_sky_radiation(rec.station.altitude, r.ra)};
}

double block_eto(const record& rec)
{
    eto_block block;
    double eto = 0;
    block.add(rec, &eto);
    block.flush();
    return eto;
}

struct limit_case {
    std::string name;
    // Sets the reading under test from the day's sky.
    std::function<void(record&, const sky&)> set;
    bool completed;
    std::string message, estimated;
};

constexpr std::int16_t standard_methods[] = {m_fao56, m_asce_short, m_asce_tall};

class StandardLimits : public testing::TestWithParam<limit_case> {};

TEST_P(StandardLimits, RecordAndBlockAgree)
{
    const limit_case& c = GetParam();
    for (const std::int16_t method : standard_methods) {
        record rec = brussels(method);
        c.set(rec, sky_of(rec));
        record_calculator calc;
        const record_result& alone = calc.run(rec);
        EXPECT_EQ(alone.status == record_status::completed, c.completed) << alone.message;
        EXPECT_EQ(alone.message, c.message);
        EXPECT_EQ(alone.estimated, c.estimated);
        EXPECT_EQ(bits(block_eto(rec)), bits(alone.eto)) << "method " << method;
    }
}

const std::string no_estimate;

INSTANTIATE_TEST_SUITE_P(
    Limits, StandardLimits,
    testing::Values(
        limit_case{"sunshine_just_below_n", [](record& r, const sky& s) { r.readings[p_sunshine] = s.daylight - 0.01; },
                   true, "", no_estimate},
        limit_case{"sunshine_at_n", [](record& r, const sky& s) { r.readings[p_sunshine] = s.daylight; }, true, "",
                   no_estimate},
        // Taking a sunshine as N is named, whether or not estimates were asked for.
        limit_case{"sunshine_within_rounding",
                   [](record& r, const sky& s) {
                       r.station.options.estimate_missing = true;
                       r.readings[p_sunshine] = s.daylight + 0.03;
                   },
                   true, "", "sunshine taken as the day length N = 16.10 h"},
        limit_case{"sunshine_at_n_plus_rounding",
                   [](record& r, const sky& s) {
                       r.station.options.estimate_missing = true;
                       r.readings[p_sunshine] = s.daylight + 0.05;
                   },
                   true, "", "sunshine taken as the day length N = 16.10 h"},
        limit_case{"sunshine_within_rounding_without_estimates",
                   [](record& r, const sky& s) { r.readings[p_sunshine] = s.daylight + 0.05; }, true, "",
                   "sunshine taken as the day length N = 16.10 h"},
        limit_case{"sunshine_above_n_plus_rounding",
                   [](record& r, const sky& s) { r.readings[p_sunshine] = std::nextafter(s.daylight + 0.05, 99.0); },
                   false, "sunshine above the day length N = 16.10 h", no_estimate},
        limit_case{"sunshine_of_a_whole_day", [](record& r, const sky&) { r.readings[p_sunshine] = 24; }, false,
                   "sunshine above the day length N = 16.10 h", no_estimate},
        // A measured radiation gives the day's radiation: the sunshine is not looked at.
        limit_case{"unused_sunshine_above_n",
                   [](record& r, const sky& s) {
                       r.readings[p_sunshine] = 24;
                       r.readings[p_radiation] = s.rso * 0.8;
                   },
                   true, "", no_estimate},
        limit_case{"radiation_above_rso_by_more_than_a_tenth",
                   [](record& r, const sky& s) { r.readings[p_radiation] = s.rso * 1.1 + 0.5; }, true, "",
                   no_estimate},
        limit_case{"radiation_at_ra", [](record& r, const sky& s) { r.readings[p_radiation] = s.ra; }, true, "",
                   no_estimate},
        limit_case{"radiation_above_ra",
                   [](record& r, const sky& s) { r.readings[p_radiation] = std::nextafter(s.ra, 99.0); }, false,
                   "radiation above the radiation at the top of the atmosphere Ra = 41.09 MJ/m2/d", no_estimate},
        // A record refused for what it lacks keeps that reason alone.
        limit_case{"no_wind_keeps_its_reason_over_radiation_above_ra",
                   [](record& r, const sky&) {
                       r.readings[p_radiation] = 45;
                       r.readings[p_wind] = no_value;
                   },
                   false, "No value for wind", no_estimate}),
    [](const testing::TestParamInfo<limit_case>& info) { return info.param.name; });

// Sunshine taken as N gives, to the bit, the result of sunshine equal to N.
TEST(StandardLimits, SunshineWithinRoundingIsCalculatedAsTheDayLength)
{
    for (const std::int16_t method : standard_methods) {
        record at_n = brussels(method);
        const sky s = sky_of(at_n);
        at_n.readings[p_sunshine] = s.daylight;
        record above = at_n;
        above.readings[p_sunshine] = s.daylight + 0.04;
        record_calculator calc;
        const double expected = calc.run(at_n).eto;
        EXPECT_EQ(bits(calc.run(above).eto), bits(expected));
        EXPECT_EQ(bits(block_eto(above)), bits(expected));
    }
}

// 21 December at 41.65 N, where the top of the atmosphere gets 12.5 MJ/m2/d, and a
// month (its 15th stands for it) with the same rule.
TEST(StandardLimits, RadiationAboveRaIsRefusedInWinterAndForAMonth)
{
    record rec = brussels(m_fao56);
    rec.station.latitude = 41.65;
    rec.station.date_value = 355;
    rec.readings[p_tmax] = 12;
    rec.readings[p_tmin] = 3;
    rec.readings[p_radiation] = 25;
    record_calculator calc;
    EXPECT_EQ(calc.run(rec).message, "radiation above the radiation at the top of the atmosphere Ra = 12.50 MJ/m2/d");
    EXPECT_TRUE(std::isnan(block_eto(rec)));

    rec.station.monthly = true;
    rec.station.date_value = 12;
    EXPECT_EQ(calc.run(rec).message, "radiation above the radiation at the top of the atmosphere Ra = 12.56 MJ/m2/d");
    EXPECT_TRUE(std::isnan(block_eto(rec)));
}

// A month for a method of days is refused as such, whatever its sunshine.
TEST(StandardLimits, AMonthForAMethodOfDaysKeepsItsReason)
{
    record rec = brussels(m_asce_short);
    rec.station.monthly = true;
    rec.station.date_value = 7;
    rec.readings[p_sunshine] = 20;
    record_calculator calc;
    EXPECT_EQ(calc.run(rec).message, "this method calculates days, not months");
    rec.station.method = m_fao56;
    EXPECT_EQ(calc.run(rec).message, "sunshine above the day length N = 15.84 h");
    EXPECT_TRUE(std::isnan(block_eto(rec)));
}

} // namespace
