// The hourly chain's traps: which period a stamp names, Ra of periods that cross sunset,
// solar midnight or the date line, the night cloudiness carried along a station, the
// daily sums, and a record's refusals.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/record/daily_sum.h"
#include "core/standard/fao56.h"
#include "core/standard/hourly.h"
#include "core/record/hourly_record.h"
#include "core/record/hourly_series.h"

namespace vapomir {
namespace {

using hourly::hour_label;

hourly::period hour_ending(int year, int month, int day, int hour, int minutes = 60)
{
    return {hourly::stamp_of(year, month, day, hour, 0), minutes, hour_label::end};
}

// Ra of every period of one day of the stamps' clock, summed in clock order.
double ra_of_day(const hourly::place& at, int year, int month, int day, int minutes)
{
    double sum = 0;
    const std::int64_t start = hourly::stamp_of(year, month, day, 0, 0);
    for (int m = 0; m < 24 * 60; m += minutes)
        sum += hourly::sun_of(at, {start + m, minutes, hour_label::start}).ra;
    return sum;
}

TEST(Hourly, AStampNamesTheEndOrTheStartOfItsPeriod)
{
    const hourly::place at{45, 10, 1, 100};
    struct row {
        int day, hour, minutes;
        int middle_day_of_year;
        double middle_hour;
    };
    // Ending at midnight belongs to the day before; starting at midnight to the day itself.
    for (const row r : {row{15, 0, 60, 14, 23.5}, row{15, 1, 60, 15, 0.5}, row{15, 13, 60, 15, 12.5},
                        row{15, 13, 30, 15, 12.75}, row{15, 13, 15, 15, 12.875}, row{1, 0, 60, 0, 23.5}}) {
        SCOPED_TRACE(std::to_string(r.day) + " " + std::to_string(r.hour) + " " + std::to_string(r.minutes));
        const hourly::period ending = hour_ending(2024, 1, r.day, r.hour, r.minutes);
        const hourly::clock_middle mid = hourly::middle_of(ending);
        // Day 0 of January is 31 December of the year before (2023, a common year).
        EXPECT_EQ(mid.day_of_year, r.middle_day_of_year == 0 ? 365 : r.middle_day_of_year);
        EXPECT_DOUBLE_EQ(mid.hour, r.middle_hour);
        // The same period stamped by its start: the stamp one period earlier.
        const hourly::period starting{ending.stamp - r.minutes, r.minutes, hour_label::start};
        EXPECT_EQ(hourly::sun_of(at, starting).ra, hourly::sun_of(at, ending).ra);
    }
    // Read the other way, a morning stamp names two different hours.
    const hourly::period morning = hour_ending(2024, 6, 15, 9);
    const hourly::period as_start{morning.stamp, 60, hour_label::start};
    EXPECT_LT(hourly::sun_of(at, morning).ra, hourly::sun_of(at, as_start).ra);
}

// Every period of a day together is the whole day: the hourly Ra (eq. 28) of 24 hours,
// 48 half hours or 96 quarters sums to the daily Ra (eq. 21) at every latitude and
// longitude, whichever periods cross sunset, solar midnight or the date line.
TEST(Hourly, ThePeriodsOfADaySumToTheDailyRa)
{
    struct row {
        const char* what;
        double latitude, longitude, utc_offset;
        int month, day;
    };
    for (const row r : {
             row{"mid-latitude summer", 45, 10, 1, 6, 21},
             row{"tropics, zone centre far away", 16.2, -16.25, -1, 10, 1},
             row{"southern winter", -35, 149, 10, 6, 21},
             row{"polar day", 78, 15, 1, 6, 21},
             row{"polar day, south", -80, -70, -4, 12, 21},
             row{"polar night", 78, 15, 1, 12, 21},
             row{"date line east, UTC stamps", 30, 179.9, 0, 3, 1},
             row{"date line west, UTC stamps", 30, -179.9, 0, 3, 1},
             row{"date line, stamps a day ahead", 65, -175, 13, 7, 1},
         }) {
        SCOPED_TRACE(r.what);
        const hourly::place at{r.latitude, r.longitude, r.utc_offset, 0};
        const int j = hourly::middle_of(hour_ending(2023, r.month, r.day, 12)).day_of_year;
        const double daily = fao56::ra_daily(r.latitude, j);
        for (const int minutes : {60, 30, 15})
            EXPECT_NEAR(ra_of_day(at, 2023, r.month, r.day, minutes), daily, 1e-9 * (1 + daily)) << minutes;
    }
}

// The same instant stamped on two clocks gives (nearly: the stamps' days differ) the same
// Ra, and the morning of a far-east station stamped in UTC is not mistaken for a night.
TEST(Hourly, TheSameInstantOnTwoClocksAcrossTheDateLine)
{
    struct row {
        double longitude, offset_a, offset_b;
        int utc_hour; // the end of the hour, UTC
    };
    for (const row r : {row{170, 0, 12, 21}, row{179.9, 0, 12, 2}, row{-179.9, 0, -12, 20}, row{-175, -11, 13, 22}}) {
        SCOPED_TRACE(std::to_string(r.longitude) + " at " + std::to_string(r.utc_hour) + " UTC");
        const hourly::place a{20, r.longitude, r.offset_a, 0}, b{20, r.longitude, r.offset_b, 0};
        const std::int64_t utc = hourly::stamp_of(2023, 3, 10, r.utc_hour, 0);
        const auto on = [utc](double offset) {
            return hourly::period{utc + std::int64_t(std::lround(offset * 60)), 60, hour_label::end};
        };
        const double ra_a = hourly::sun_of(a, on(r.offset_a)).ra, ra_b = hourly::sun_of(b, on(r.offset_b)).ra;
        EXPECT_GT(ra_a, 0.5) << "a daylight hour";
        EXPECT_NEAR(ra_a, ra_b, 0.01 * ra_b);
    }
}

struct weather {
    double t, rh, rs, u2;
};

hourly::inputs inputs_of(const weather& w)
{
    return {w.t, fao56::ea_of_rh_hourly(fao56::saturation_vapour_pressure(w.t), w.rh), w.rs, w.u2};
}

// Along a station's hours the night takes the fcd of the last hour with the sun high,
// the hours before any such hour the night Rs/Rso; a new station starts afresh.
TEST(Hourly, NightCloudinessIsCarriedFromTheLastHighSun)
{
    const hourly::place at{40, -105, -7, 1500}; // sunset near 19:30 local in mid June
    for (const std::int16_t method : {m_fao56, m_asce_short, m_asce_tall}) {
        SCOPED_TRACE(std::string(method_of(method).key));
        hourly::cloudiness_carry carry;
        carry.night_rs_rso = 0.6;
        std::vector<hourly::result> hours;
        for (int h = 1; h <= 24; ++h) {
            const hourly::period p = hour_ending(2023, 6, 15, h);
            const double rso = hourly::sun_of(at, p).ra * (0.75 + 2e-5 * at.altitude);
            // Overcast (Rs/Rso 0.4) until 18:00, clear after: the sun is below 0.3 rad by then.
            const double ratio = h <= 18 ? 0.4 : 1.0;
            hours.push_back(hourly::period_et(method, at, p, inputs_of({20, 50, ratio * rso, 2}), carry));
        }
        const double cloudy_fcd = hours[17].fcd; // 17:00-18:00, the last hour measured
        ASSERT_EQ(hours[17].fcd_from, hourly::cloudiness_from::measured);
        ASSERT_NE(hours[18].fcd_from, hourly::cloudiness_from::measured);
        EXPECT_NEAR(cloudy_fcd, 1.35 * 0.4 - 0.35, 1e-12);
        for (int h = 0; h < 24; ++h) {
            SCOPED_TRACE(h + 1);
            const hourly::result& r = hours[std::size_t(h)];
            if (r.fcd_from == hourly::cloudiness_from::measured) {
                EXPECT_GE(r.sun.sun_angle, 0.3);
            } else if (h < 12) {
                EXPECT_EQ(r.fcd_from, hourly::cloudiness_from::assumed) << "the morning before any high sun";
                EXPECT_EQ(r.fcd, hours[0].fcd);
            } else {
                EXPECT_EQ(r.fcd, cloudy_fcd) << "the evening and night keep the last cloudy fcd";
            }
        }
        // Across sunset the hour still has some sun, but its cloudiness is carried.
        const hourly::result& sunset = hours[19]; // 19:00-20:00
        EXPECT_GT(sunset.sun.ra, 0);
        EXPECT_EQ(sunset.fcd_from, hourly::cloudiness_from::carried);
        EXPECT_NE(hours[0].fcd, cloudy_fcd);
    }
}

TEST(Hourly, PolarDayAndNightGiveFiniteHours)
{
    struct row {
        const char* what;
        int month;
        bool any_high_sun; // 0.3 rad above the horizon in some hour
        bool sun_at_midnight;
    };
    for (const row r : {row{"polar day", 6, true, true}, row{"polar night", 12, false, false}}) {
        SCOPED_TRACE(r.what);
        const hourly::place at{80, 15, 1, 10};
        hourly::cloudiness_carry carry;
        bool high = false;
        for (int h = 1; h <= 24; ++h) {
            const hourly::period p = hour_ending(2023, r.month, 21, h);
            const hourly::result res = hourly::period_et(m_asce_short, at, p, inputs_of({-5, 80, 0.1, 3}), carry);
            EXPECT_TRUE(res.finite);
            EXPECT_TRUE(std::isfinite(res.eto));
            high = high || res.fcd_from == hourly::cloudiness_from::measured;
            if (h == 1) { // 00:00-01:00 near solar midnight at 15° E
                EXPECT_EQ(res.sun.ra > 0, r.sun_at_midnight);
            }
            if (!r.any_high_sun) {
                EXPECT_EQ(res.sun.ra, 0);
            }
        }
        EXPECT_EQ(high, r.any_high_sun);
    }
}

// A day of half hours, the readings of each hour in both of its halves and Rs at the same
// fraction of Rso, sums to the day of hours within the rounding of a daily figure (0.1
// mm/d): not closer, as the day-night switch of Cd and G (Rn > 0) falls half an hour
// apart near sunrise and sunset.
TEST(Hourly, HalfHoursSumToTheDayOfHours)
{
    const hourly::place at{38.5, -121.7, -8, 20};
    for (const std::int16_t method : {m_fao56, m_asce_short, m_asce_tall}) {
        SCOPED_TRACE(std::string(method_of(method).key));
        daily_sums hours(60), halves(30);
        hourly::cloudiness_carry hour_carry, half_carry;
        for (int m = 30; m <= 24 * 60; m += 30) {
            const int hour = (m - 1) / 60;
            const weather w{18 + 8 * std::sin((hour - 9) * 3.14159 / 12), 60, 0, 2.5};
            const hourly::period half{hourly::stamp_of(2023, 7, 10, 0, 0) + m, 30, hour_label::end};
            weather hw = w;
            hw.rs = 0.8 * hourly::sun_of(at, half).ra * 0.7504 / 0.5;
            halves.add("davis", half, true, hourly::period_et(method, at, half, inputs_of(hw), half_carry).eto);
            if (m % 60 == 0) {
                const hourly::period p{hourly::stamp_of(2023, 7, 10, 0, 0) + m, 60, hour_label::end};
                weather pw = w;
                pw.rs = 0.8 * hourly::sun_of(at, p).ra * 0.7504;
                hours.add("davis", p, true, hourly::period_et(method, at, p, inputs_of(pw), hour_carry).eto);
            }
        }
        const std::vector<day_sum> h = hours.days(), s = halves.days();
        ASSERT_EQ(h.size(), 1u);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_TRUE(h[0].complete);
        EXPECT_TRUE(s[0].complete);
        EXPECT_EQ(h[0].periods, 24);
        EXPECT_EQ(s[0].periods, 48);
        EXPECT_GT(h[0].eto, 3);
        EXPECT_NEAR(s[0].eto, h[0].eto, 0.05);
    }
}

// A station's periods given in any order are taken in the order of their stamps: each
// gets the bits, and the cloudiness note, it has when the periods run one by one.
TEST(HourlySeries, PeriodsInAnyOrderGetWhatTimeOrderGives)
{
    hourly_station station;
    station.method = m_asce_tall;
    station.place = {47.5, 8.5, 1, 450};
    station.options.night_rs_rso = 0.7;
    station.readings.wind = wind_unit::m_per_s;
    std::vector<std::int64_t> stamps;
    std::vector<hourly_readings> readings;
    for (int h = 1; h <= 48; ++h) {
        stamps.push_back(hourly::stamp_of(2023, 4, 1, 0, 0) + 60 * h);
        hourly_readings r;
        r.tmean = 8 + 6 * std::sin((h % 24 - 9) * 0.26);
        r.rh = 70;
        r.radiation = std::max(0.0, 2.2 * std::sin((h % 24 - 6) * 0.26)) * (h < 24 ? 0.5 : 1);
        r.wind = 3;
        readings.push_back(r);
    }
    std::vector<hourly_outcome> expected(stamps.size());
    hourly::cloudiness_carry carry;
    carry.night_rs_rso = 0.7;
    for (std::size_t i = 0; i < stamps.size(); ++i)
        run_hourly(station.method, station.place, {stamps[i], 60, hour_label::end}, readings[i], station.readings,
                   carry, expected[i]);

    std::vector<std::size_t> shuffled(stamps.size());
    for (std::size_t i = 0; i < shuffled.size(); ++i)
        shuffled[i] = (i * 29 + 7) % shuffled.size(); // 29 and 48 share no factor: every period once
    std::vector<std::int64_t> given_stamps;
    std::vector<hourly_readings> given_readings;
    for (const std::size_t i : shuffled) {
        given_stamps.push_back(stamps[i]);
        given_readings.push_back(readings[i]);
    }
    std::vector<hourly_outcome> out(stamps.size());
    run_hourly_series(station, given_stamps, given_readings, out);
    for (std::size_t k = 0; k < shuffled.size(); ++k) {
        const hourly_outcome& e = expected[shuffled[k]];
        SCOPED_TRACE(shuffled[k]);
        ASSERT_TRUE(out[k].completed) << out[k].message;
        EXPECT_EQ(std::memcmp(&out[k].result.eto, &e.result.eto, sizeof(double)), 0);
        EXPECT_EQ(out[k].estimated, e.estimated);
    }
    EXPECT_EQ(expected[0].estimated, "night fcd from Rs/Rso 0.7");
    EXPECT_EQ(expected[47].estimated, "night fcd carried");

    // In two parts with the carry handed over, the second day is as in one piece; started
    // afresh, its first night hours assume the night Rs/Rso again.
    const std::span<const std::int64_t> all_stamps(stamps);
    const std::span<const hourly_readings> all_readings(readings);
    std::vector<hourly_outcome> first(24), second(24), fresh(24);
    hourly::cloudiness_carry handed;
    handed.night_rs_rso = 0.7;
    run_hourly_series(station, all_stamps.first(24), all_readings.first(24), first, &handed);
    run_hourly_series(station, all_stamps.last(24), all_readings.last(24), second, &handed);
    run_hourly_series(station, all_stamps.last(24), all_readings.last(24), fresh);
    for (std::size_t k = 0; k < 24; ++k) {
        EXPECT_EQ(std::memcmp(&first[k].result.eto, &expected[k].result.eto, sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(&second[k].result.eto, &expected[24 + k].result.eto, sizeof(double)), 0);
    }
    EXPECT_EQ(second[0].estimated, "night fcd carried");
    EXPECT_EQ(fresh[0].estimated, "night fcd from Rs/Rso 0.7");

    // Row by row, as a file gives them, the station moving once: each row has the bits
    // run_hourly gives it alone along the same rows.
    hourly_station_rows rows(0.7);
    hourly::cloudiness_carry alone_carry;
    alone_carry.night_rs_rso = 0.7;
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        const hourly::place at = i < 30 ? station.place : hourly::place{-33.9, 18.4, 2, 40};
        const hourly::period p{stamps[i], 60, hour_label::end};
        hourly_outcome row, alone;
        rows.run(station.method, at, p, readings[i], station.readings, row);
        run_hourly(station.method, at, p, readings[i], station.readings, alone_carry, alone);
        ASSERT_TRUE(row.completed) << row.message;
        EXPECT_EQ(std::memcmp(&row.result.eto, &alone.result.eto, sizeof(double)), 0) << i;
        EXPECT_EQ(row.estimated, alone.estimated) << i;
    }
}

TEST(DailySums, ADayIsSummedOnlyWhenEveryPeriodIsThere)
{
    struct row {
        const char* what;
        int skipped_hour;  // the end of an hour left out, 0 for none
        int refused_hour;  // the end of an hour refused, 0 for none
        int repeated_hour; // the end of an hour given twice, 0 for none
        const char* reason;
    };
    for (const row r : {row{"whole", 0, 0, 0, ""}, row{"one missing", 6, 0, 0, "missing 05:00-06:00"},
                        row{"the midnight hour missing", 24, 0, 0, "missing 23:00-24:00"},
                        row{"one refused", 0, 13, 0, "refused 12:00-13:00"},
                        row{"missing and refused", 1, 2, 0, "missing 00:00-01:00; refused 01:00-02:00"},
                        row{"one twice", 0, 0, 9, "given more than once 08:00-09:00"}}) {
        SCOPED_TRACE(r.what);
        daily_sums sums(60);
        // Backwards, to show the order of the records does not matter; the hour ending at
        // 00:00 of 3 May closes 2 May.
        for (int h = 24; h >= 1; --h) {
            if (h == r.skipped_hour)
                continue;
            const hourly::period p = h == 24 ? hour_ending(2023, 5, 3, 0) : hour_ending(2023, 5, 2, h);
            sums.add("a", p, h != r.refused_hour, 0.01 * h);
            if (h == r.repeated_hour)
                sums.add("a", p, true, 0.01 * h);
        }
        const std::vector<day_sum> days = sums.days();
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days[0].day, 2);
        EXPECT_EQ(days[0].reason, r.reason);
        EXPECT_EQ(days[0].complete, std::string(r.reason).empty());
        if (days[0].complete) {
            EXPECT_EQ(days[0].periods, 24);
            double in_order = 0;
            for (int h = 1; h <= 24; ++h)
                in_order += 0.01 * h;
            EXPECT_EQ(days[0].eto, in_order) << "summed in clock order";
        } else {
            EXPECT_TRUE(std::isnan(days[0].eto)) << "never a short sum";
        }
    }
}

TEST(DailySums, StationsAndDaysApart)
{
    daily_sums sums(60);
    for (const char* station : {"north", "south"})
        for (int d = 1; d <= 2; ++d)
            for (int h = 1; h <= 24; ++h)
                sums.add(station, h == 24 ? hour_ending(2023, 5, d + 1, 0) : hour_ending(2023, 5, d, h),
                         true, std::string(station) == "north" ? 0.1 : 0.2);
    sums.add("south", hour_ending(2023, 5, 3, 5), true, 0.2); // a third day begun
    const std::vector<day_sum> days = sums.days();
    ASSERT_EQ(days.size(), 5u);
    EXPECT_EQ(days[0].station, "north");
    EXPECT_EQ(days[1].day, 2);
    EXPECT_EQ(days[2].station, "south");
    EXPECT_NEAR(days[0].eto, 2.4, 1e-12);
    EXPECT_NEAR(days[3].eto, 4.8, 1e-12);
    EXPECT_FALSE(days[4].complete);
    EXPECT_EQ(days[4].periods, 1);
}

TEST(HourlyRecord, RefusalsAndEstimates)
{
    const hourly::place at{39.46, -118.77, -8, 1208};
    const reading_options opt = default_reading_options();
    hourly_readings good;
    good.tmean = 30;
    good.rh = 40;
    good.radiation = 2.5;
    good.wind = 150; // km/d
    struct row {
        const char* what;
        std::int16_t method;
        hourly_readings readings;
        const char* message;
    };
    hourly_readings no_humidity = good, no_wind = good, hot = good, nothing;
    const hourly::place nowhere{std::nan(""), 10, 0, 100};
    no_humidity.rh = std::nan("");
    no_wind.wind = std::nan("");
    hot.tmean = 70;
    for (const row& r : {
             row{"hargreaves", m_hargreaves, good,
                 "hargreaves calculates days and months only; the hourly methods are fao56, asce-short, asce-tall"},
             row{"no humidity", m_fao56, no_humidity, "No value for humidity (tdew, rh or ea)"},
             row{"no wind", m_asce_tall, no_wind, "No value for wind"},
             row{"nothing", m_asce_short, nothing, "No value for tmean, humidity (tdew, rh or ea), radiation, wind"},
             row{"too hot", m_fao56, hot, "tmean: Value must be between -60.0 and 60.0"},
         }) {
        SCOPED_TRACE(r.what);
        hourly::cloudiness_carry carry;
        hourly_outcome out;
        run_hourly(r.method, at, hour_ending(2023, 7, 1, 12), r.readings, opt, carry, out);
        EXPECT_FALSE(out.completed);
        EXPECT_EQ(out.message, r.message);
        EXPECT_TRUE(std::isnan(carry.fcd)) << "a refused hour hands on no cloudiness";
    }
    {
        hourly::cloudiness_carry carry;
        hourly_outcome out;
        run_hourly(m_fao56, nowhere, hour_ending(2023, 7, 1, 12), good, opt, carry, out);
        EXPECT_EQ(out.message, "latitude: Value must be between -90.0 and 90.0") << "a place is never missing";
    }
    // A night hour first says its fcd was assumed, one after a sunny hour that it was carried.
    hourly::cloudiness_carry carry;
    hourly_outcome out;
    for (const auto& [hour, note] : {std::pair{3, "night fcd from Rs/Rso 0.8"}, std::pair{12, ""},
                                     std::pair{23, "night fcd carried"}}) {
        hourly_readings r = good;
        r.radiation = hour == 12 ? 2.5 : 0;
        run_hourly(m_asce_short, at, hour_ending(2023, 7, 1, hour), r, opt, carry, out);
        EXPECT_TRUE(out.completed) << out.message;
        EXPECT_EQ(out.estimated, note) << hour;
    }
}

TEST(HourlyRecord, HumidityFromTheDewPointFirst)
{
    const hourly::place at{39.46, -118.77, -8, 1208};
    hourly_readings r;
    r.tmean = 25;
    r.radiation = 1;
    r.wind = 2;
    reading_options opt = default_reading_options();
    opt.wind = wind_unit::m_per_s;
    struct row {
        double rh, tdew, ea, expected_ea;
    };
    const double nan = std::nan("");
    for (const row& c : {row{50, 10, 0.5, fao56::ea_from_tdew(10)},
                         row{50, nan, 0.5, fao56::saturation_vapour_pressure(25) * 50 / 100},
                         row{nan, nan, 0.5, 0.5}}) {
        r.rh = c.rh;
        r.tdew = c.tdew;
        r.ea = c.ea;
        hourly::cloudiness_carry carry;
        hourly_outcome out;
        run_hourly(m_fao56, at, hour_ending(2023, 7, 1, 12), r, opt, carry, out);
        ASSERT_TRUE(out.completed) << out.message;
        EXPECT_EQ(out.result.ea, c.expected_ea);
    }
}

TEST(HourlyRecord, PlaceAndOptionsCheckedBeforeTheFirstRecord)
{
    struct row {
        hourly::place at;
        hourly_options options;
        const char* command_line;
        const char* python;
    };
    const hourly_options fine;
    hourly_options quarter_to = fine, cloudy = fine;
    quarter_to.period_minutes = 45;
    cloudy.night_rs_rso = 1.2;
    for (const row& r : {
             row{{40, -120, -8, 0}, fine, "", ""},
             row{{40, 181, 0, 0}, fine, "--longitude must be between -180 and 180 degrees",
                 "longitude must be between -180 and 180 degrees"},
             row{{40, 10, 15, 0}, fine, "--utc-offset must be between -12 and 14 hours",
                 "utc_offset must be between -12 and 14 hours"},
             row{{40, 10, 1, 0}, quarter_to, "--period-minutes must divide an hour in whole minutes, such as 60, 30 or 15",
                 "period_minutes must divide an hour in whole minutes, such as 60, 30 or 15"},
             row{{40, 10, 1, 0}, cloudy, "--night-rs-rso must be between 0 and 1", "night_rs_rso must be between 0 and 1"},
         }) {
        EXPECT_EQ(hourly_setup_problem(r.at, r.options, option_spelling::command_line), r.command_line);
        EXPECT_EQ(hourly_setup_problem(r.at, r.options, option_spelling::python), r.python);
    }
}

} // namespace
} // namespace vapomir
