// The standard methods (FAO-56, ASCE-EWRI short and tall) at every latitude, on the
// edges of their input ranges, and their refusals. Published figures are in
// tests/validation/test_standard_examples.cpp.
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/standard/asce.h"
#include "core/standard/fao56.h"
#include "core/standard/standard_methods.h"

namespace vapomir {
namespace {

using standard::inputs;
using standard::period;
using standard::radiation_from;
using standard::result;
using standard::status;

constexpr double pi = std::numbers::pi;

// One standard method behind a common call, so that a test can run the same inputs through the
// three of them and show the name when one fails.
struct method {
    std::string name;
    std::function<result(const inputs&)> run;
    double min_rs_rso; // the floor of Rs/Rso in the longwave term, if any
};

// The table is built at the first call and shared by the tests that loop over the methods. FAO-56
// has no floor for Rs/Rso, so it carries -1e300, which any bound compared with it by max replaces;
// the two ASCE references carry 0.3.
const std::vector<method>& methods()
{
    static const std::vector<method> all = {
        {"fao56", [](const inputs& in) { return fao56::reference_et(in); }, -1e300},
        {"asce-short", [](const inputs& in) { return asce::reference_et(in, asce::reference::short_crop); }, 0.3},
        {"asce-tall", [](const inputs& in) { return asce::reference_et(in, asce::reference::tall_crop); }, 0.3},
    };
    return all;
}

// A plain day that the methods accept, from which a test changes what it is about. The weather is
// the same at whatever latitude and day are asked for: the mean temperature is 12 and the range 18
// - 6 = 12. Both rs and sunshine are filled in, and source decides which of them is used.
inputs station_day(double latitude, int day, radiation_from source)
{
    inputs in;
    in.latitude = latitude;
    in.altitude = 200;
    in.day_of_year = day;
    in.tmax = 18;
    in.tmin = 6;
    in.ea = 0.9;
    in.u2 = 2.5;
    in.radiation = source;
    in.rs = 12;
    // Zero keeps the day valid in polar night too, where a sunshine of 0.5 h is refused.
    in.sunshine = 0;
    return in;
}

// The aerodynamic resistance is left out on purpose: it is optional and has no value on a calm
// day, which is still a sound result.
bool all_finite(const result& r)
{
    for (double x : {r.eto, r.tmean, r.pressure, r.gamma, r.delta, r.es, r.ea, r.u2, r.sunset_angle,
                     r.ra, r.daylight, r.rs, r.rso, r.rs_rso, r.rns, r.rnl, r.rn, r.g})
        if (!std::isfinite(x))
            return false;
    return true;
}

// The solar terms themselves: polar day and night have their exact limits, never NaN.
TEST(StandardSolar, PolarDayNightAndEquator)
{
    // The two daylight bounds are equal where the limit is exact, as 24 and 24 for polar day, and
    // apart where the sun just sets or just rises. ra_zero asks for a Ra of exactly 0, not merely
    // a small one, because other tests here recognise polar night by comparing Ra with 0.
    struct solar_case { std::string what; double latitude; int day; double daylight_min, daylight_max; bool ra_zero; };
    const std::vector<solar_case> cases = {
        {"north pole, June solstice: polar day", 90, 172, 24, 24, false},
        {"north pole, December: polar night", 90, 355, 0, 0, true},
        {"north pole, 1 January: polar night", 90, 1, 0, 0, true},
        {"south pole, June: polar night", -90, 172, 0, 0, true},
        {"south pole, December: polar day", -90, 355, 24, 24, false},
        // The declination of eq. 24 peaks at 0.409 rad (23.43 deg): at 66.5 deg the sun
        // still dips below the horizon, at 67 it does not.
        {"66.5 N, June solstice: sun just sets", 66.5, 172, 23, 24 - 1e-3, false},
        {"66.5 S, June solstice: sun just rises", -66.5, 172, 1e-3, 1, false},
        {"67 N, June solstice: sun does not set", 67, 172, 24, 24, false},
        {"67 S, June solstice: sun does not rise", -67, 172, 0, 0, true},
        {"equator, June", 0, 172, 12, 12, false},
        {"equator, December", 0, 355, 12, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fao56::solar_day s = fao56::solar_geometry(c.latitude, c.day);
        EXPECT_GE(s.daylight, c.daylight_min - 1e-9);
        EXPECT_LE(s.daylight, c.daylight_max + 1e-9);
        // The day length and the sunset angle must tell the same story: N = 24/pi times the angle,
        // so 12 h goes with pi/2, 24 h with pi and polar night with 0.
        EXPECT_NEAR(s.sunset_angle, s.daylight * pi / 24, 1e-12);
        if (c.ra_zero)
            EXPECT_EQ(s.ra, 0.0);
        else
            EXPECT_GT(s.ra, 0.0);
    }
    // At the pole in polar day the sun circles at the height of the declination:
    // Ra = 24*60/pi Gsc dr pi sin(delta).
    const fao56::solar_day pole = fao56::solar_geometry(90, 172);
    // At latitude 90 the cosine term of Ra drops out and the sunset angle is pi, which cancels the
    // pi under 24*60; that is why no pi is left in the expected value.
    EXPECT_NEAR(pole.ra, 24 * 60 * fao56::solar_constant * pole.dr * std::sin(pole.declination), 1e-9);
}

// A property over the whole globe and year: every method gives a finite result or one
// of the polar refusals, and only where that refusal applies.
TEST(StandardMethods, NoNaNAnywhereOnTheGlobe)
{
    for (const auto& m : methods()) {
        SCOPED_TRACE(m.name);
        int polar_refusals = 0;
        // A step of 0.5 is exact in binary, so the loop lands on the equator and on both poles
        // without drift: 361 latitudes, 366 days and 3 sources make 396378 runs for a method.
        for (double latitude = -90; latitude <= 90; latitude += 0.5) {
            for (int day = 1; day <= 366; ++day) {
                for (auto source : {radiation_from::measured, radiation_from::sunshine, radiation_from::temperature}) {
                    inputs in = station_day(latitude, day, source);
                    // The sun is worked out apart from the run, so that its Ra can judge whether a
                    // refusal was due.
                    const fao56::solar_day sun = fao56::solar_geometry(latitude, day);
                    // A share of the day length, not a fixed number of hours, stays possible at
                    // any latitude and becomes 0 in polar night, where recorded sunshine would be
                    // refused.
                    in.sunshine = sun.daylight * 0.6;
                    const result r = m.run(in);
                    // This checks that a refusal comes with a measured radiation and a Ra of 0.
                    // The other direction, that such a day must be refused, is checked in
                    // EdgeTable.
                    if (r.state == status::polar_night_measured_radiation) {
                        ASSERT_EQ(source, radiation_from::measured);
                        ASSERT_EQ(sun.ra, 0.0) << latitude << " " << day;
                        ++polar_refusals;
                        continue;
                    }
                    ASSERT_EQ(r.state, status::ok) << latitude << " " << day;
                    ASSERT_TRUE(all_finite(r)) << latitude << " " << day;
                    ASSERT_GE(r.ra, 0.0);
                    ASSERT_GE(r.daylight, 0.0);
                    ASSERT_LE(r.daylight, 24.0);
                    // The measured Rs stays at 12 even near the edge of polar night, where a clear
                    // sky gives far less, so the plain quotient would pass 1 there. The bound
                    // holds because the methods limit the ratio.
                    ASSERT_LE(r.rs_rso, 1.0);
                    // For FAO-56 the max turns -1e300 into 0; for ASCE it leaves 0.3.
                    ASSERT_GE(r.rs_rso, std::max(0.0, m.min_rs_rso));
                    ASSERT_GT(r.eto, -5.0); // condensation at most, never a wild value
                    ASSERT_LT(r.eto, 15.0);
                }
            }
        }
        // Without this count the test would also pass if the refusal branch were not reached at
        // all. A latitude and day add at most one, since one source of the three can be refused.
        EXPECT_GT(polar_refusals, 1000); // both polar caps in their winters
    }
}

// The table the edges call for: extreme latitudes, solstices, lowest and highest
// altitude; every method, every radiation source.
TEST(StandardMethods, EdgeTable)
{
    for (const auto& m : methods()) {
        // Polar night occurs at the poles alone in this table: 90 on days 1 and 355, -90 on day
        // 172. At 66.5 the sun still rises, because 90 - 66.5 = 23.5 degrees is more than the
        // 23.43 the declination reaches.
        for (double latitude : {-90.0, -66.5, 0.0, 66.5, 90.0}) {
            for (int day : {1, 172, 355}) {
                // Both ends belong to the accepted range: Refusals expects -501 and 9001 to be
                // turned down.
                for (double altitude : {-500.0, 9000.0}) {
                    for (auto source : {radiation_from::measured, radiation_from::sunshine, radiation_from::temperature}) {
                        SCOPED_TRACE(m.name + " lat " + std::to_string(latitude) + " day " + std::to_string(day) +
                                     " alt " + std::to_string(altitude) + " source " +
                                     std::to_string(static_cast<int>(source)));
                        inputs in = station_day(latitude, day, source);
                        in.altitude = altitude;
                        const result r = m.run(in);
                        const bool polar_night = fao56::ra_daily(latitude, day) == 0;
                        // With Ra at 0 the clear-sky Rso is 0 as well, so a measured Rs has no
                        // ratio to it that could stand for the clouds.
                        if (polar_night && source == radiation_from::measured) {
                            EXPECT_EQ(r.state, status::polar_night_measured_radiation);
                            continue;
                        }
                        ASSERT_EQ(r.state, status::ok);
                        EXPECT_TRUE(all_finite(r));
                        // The estimates are fractions of Ra, so they are exactly 0 here and can be
                        // compared without a tolerance.
                        if (polar_night) {
                            EXPECT_EQ(r.rs, 0.0);
                            EXPECT_EQ(r.rso, 0.0);
                            EXPECT_EQ(r.rns, 0.0);
                        }
                    }
                }
            }
        }
    }
}

// In polar night an estimated Rs is 0 and its Rs/Rso is the ratio of the fractions
// of Ra: a/(0.75 + 2e-5 z) for sunshine, krs sqrt(Tmax - Tmin)/(0.75 + 2e-5 z) for the
// temperature range. Sunshine recorded then is a contradiction and is refused.
TEST(StandardMethods, PolarNightCloudinessFromTheEstimate)
{
    inputs in = station_day(80, 355, radiation_from::sunshine);
    // Sea level makes the clear-sky fraction exactly 0.75, the divisor in both expected ratios.
    in.altitude = 0;
    result r = fao56::reference_et(in);
    ASSERT_EQ(r.state, status::ok);
    EXPECT_NEAR(r.rs_rso, 0.25 / 0.75, 1e-15);
    // No shortwave comes in, so the net radiation is the longwave loss with its sign turned.
    EXPECT_NEAR(r.rn, -r.rnl, 1e-15);
    EXPECT_GT(r.rnl, 0.0);

    in.radiation = radiation_from::temperature;
    r = fao56::reference_et(in);
    ASSERT_EQ(r.state, status::ok);
    // The range is 18 - 6 = 12, so the ratio is 0.16 * 3.464 / 0.75, about 0.739.
    EXPECT_NEAR(r.rs_rso, 0.16 * std::sqrt(12.0) / 0.75, 1e-15);

    in.radiation = radiation_from::sunshine;
    in.sunshine = 0.5;
    EXPECT_EQ(fao56::reference_et(in).state, status::sunshine_without_daylight);
    // The sunshine of 0.5 is still set, but the source is now the measurement, so the reason
    // changes with it. Even an Rs of 0, which agrees with the dark, is refused.
    in.radiation = radiation_from::measured;
    in.rs = 0;
    EXPECT_EQ(fao56::reference_et(in).state, status::polar_night_measured_radiation);
}

// FAO-56 limits Rs/Rso to 1 only; ASCE-EWRI to 0.3-1.0.
TEST(StandardMethods, RelativeShortwaveLimits)
{
    struct limit_case { double ratio, fao, asce; };
    for (const auto& c : std::vector<limit_case>{{1.4, 1.0, 1.0}, {0.8, 0.8, 0.8}, {0.1, 0.1, 0.3}, {0.0, 0.0, 0.3}}) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(fao56::limit_relative_shortwave(c.ratio), c.fao);
        EXPECT_EQ(asce::limit_relative_shortwave(c.ratio), c.asce);
        // A raw ratio must give the same bits as the limited one, which shows that the longwave
        // functions apply the limit themselves and a caller need not.
        EXPECT_EQ(fao56::net_longwave_radiation(25, 15, 1.5, c.ratio), fao56::net_longwave_radiation(25, 15, 1.5, c.fao));
        EXPECT_EQ(asce::net_longwave_radiation(25, 15, 1.5, c.ratio), asce::net_longwave_radiation(25, 15, 1.5, c.asce));
    }
    EXPECT_NEAR(asce::cloudiness_function(0.0), 0.055, 1e-15);
    EXPECT_NEAR(asce::cloudiness_function(2.0), 1.0, 1e-15);

    inputs in = station_day(45, 172, radiation_from::measured);
    in.rs = 45; // above the clear sky
    const result r = fao56::reference_et(in);
    ASSERT_EQ(r.state, status::ok);
    // The measured Rs is kept as given, above Rso; it is the ratio for the longwave term that is
    // cut to 1.
    EXPECT_GT(r.rs, r.rso);
    EXPECT_EQ(r.rs_rso, 1.0);
}

TEST(StandardMethods, MonthlySoilHeatFlux)
{
    // The day 1 given here must not count once the step is a month: the result is for the 15th of
    // month 7, day 181 + 15 = 196.
    inputs in = station_day(40, 1, radiation_from::sunshine);
    in.step = period::month;
    in.month = 7;
    in.sunshine = 10;
    const double tmean = (in.tmax + in.tmin) / 2;
    // With the month's mean at 12, the first case gives 0.07 * 6 = 0.42 and the second 0.14 * 2 =
    // 0.28.
    struct g_case { std::string what; std::optional<double> prev, next; double g; };
    const std::vector<g_case> cases = {
        {"both neighbours: eq. 43", 10.0, 16.0, 0.07 * (16.0 - 10.0)},
        {"month before only: eq. 44", 10.0, std::nullopt, 0.14 * (tmean - 10.0)},
        {"month after only: no form, 0", std::nullopt, 16.0, 0.0},
        {"neither: 0", std::nullopt, std::nullopt, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both neighbours are set in each round, so an empty one also clears what the case before
        // left.
        in.tmean_prev = c.prev;
        in.tmean_next = c.next;
        const result r = fao56::reference_et(in);
        ASSERT_EQ(r.state, status::ok);
        EXPECT_DOUBLE_EQ(r.g, c.g);
        EXPECT_EQ(r.day_of_year, 196); // 15 July
    }
    EXPECT_EQ(asce::reference_et(in, asce::reference::short_crop).state, status::daily_only);
    in.step = period::day;
    // As a month, this neighbour would give 0.14 * 12 = 1.68, so the 0 below comes from the daily
    // step and not from the temperatures.
    in.tmean_prev = 0.0;
    EXPECT_EQ(fao56::reference_et(in).g, 0.0); // a day has no soil heat flux
}

// A calm day is a sound day: ETo from radiation alone; ra = 208/u2 has no value.
TEST(StandardMethods, CalmDayHasNoAerodynamicResistance)
{
    inputs in = station_day(40, 172, radiation_from::measured);
    in.u2 = 0;
    for (const auto& m : methods()) {
        SCOPED_TRACE(m.name);
        const result r = m.run(in);
        ASSERT_EQ(r.state, status::ok);
        EXPECT_TRUE(all_finite(r));
        EXPECT_FALSE(r.aerodynamic_resistance);
        // The crop constants enter the equation multiplied by u2, so at 0 they vanish and one
        // expected value serves the three methods.
        EXPECT_NEAR(r.eto, 0.408 * r.delta * r.rn / (r.delta + r.gamma), 1e-12);
    }
}

TEST(StandardMethods, WindHeightDomain)
{
    // The profile 4.87 / ln(67.8 z - 5.42) is not exactly 1 at 2 m: it gives about 3.0007, hence
    // the tolerance. The fallback of -1 makes an empty result fail the comparison.
    EXPECT_NEAR(fao56::wind_speed_2m(3, 2).value_or(-1), 3.0, 1e-3);
    EXPECT_GT(fao56::wind_speed_2m(3, 0.5).value_or(-1), 3.0);
    // The logarithm must be positive, so 67.8 z - 5.42 has to exceed 1: 0.0948 gives 1.007 and
    // 0.0946 gives 0.994, which would turn the wind negative.
    EXPECT_TRUE(fao56::wind_speed_2m(3, 0.0948));
    EXPECT_FALSE(fao56::wind_speed_2m(3, 0.0946));
    EXPECT_FALSE(fao56::wind_speed_2m(3, 0));
    EXPECT_FALSE(fao56::wind_speed_2m(3, std::numeric_limits<double>::quiet_NaN()));
    // A minimum above the maximum would need the square root of 10 - 12, so there is no value.
    EXPECT_FALSE(fao56::solar_radiation_temperature(10, 12, 30));
}

// Every refusal, from the reading that causes it; NaN is out of every range.
TEST(StandardMethods, Refusals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A spoil changes the reading under test and, where another source uses it, the source too.
    // Month 13 expects the same status from the ASCE methods, so their range check must come
    // before the refusal of months as such.
    struct refusal { std::string what; std::function<void(inputs&)> spoil; status expected; };
    const std::vector<refusal> cases = {
        {"latitude 90.1", [](inputs& in) { in.latitude = 90.1; }, status::latitude_out_of_range},
        {"latitude NaN", [&](inputs& in) { in.latitude = nan; }, status::latitude_out_of_range},
        {"altitude -501", [](inputs& in) { in.altitude = -501; }, status::altitude_out_of_range},
        {"altitude 9001", [](inputs& in) { in.altitude = 9001; }, status::altitude_out_of_range},
        {"day 0", [](inputs& in) { in.day_of_year = 0; }, status::day_out_of_range},
        {"day 367", [](inputs& in) { in.day_of_year = 367; }, status::day_out_of_range},
        {"month 13", [](inputs& in) { in.step = period::month; in.month = 13; }, status::month_out_of_range},
        {"tmax 61", [](inputs& in) { in.tmax = 61; }, status::temperature_out_of_range},
        {"tmin -61", [](inputs& in) { in.tmin = -61; }, status::temperature_out_of_range},
        {"tmean_prev NaN", [&](inputs& in) { in.tmean_prev = nan; }, status::temperature_out_of_range},
        {"tmin above tmax", [](inputs& in) { in.tmin = 19; }, status::tmin_above_tmax},
        {"ea negative", [](inputs& in) { in.ea = -0.01; }, status::vapour_pressure_out_of_range},
        {"ea 10.5", [](inputs& in) { in.ea = 10.5; }, status::vapour_pressure_out_of_range},
        {"u2 negative", [](inputs& in) { in.u2 = -1; }, status::wind_out_of_range},
        {"u2 infinite", [](inputs& in) { in.u2 = std::numeric_limits<double>::infinity(); }, status::wind_out_of_range},
        {"rs 51", [](inputs& in) { in.rs = 51; }, status::radiation_out_of_range},
        {"rs NaN", [&](inputs& in) { in.rs = nan; }, status::radiation_out_of_range},
        {"sunshine 25", [](inputs& in) { in.radiation = radiation_from::sunshine; in.sunshine = 25; }, status::sunshine_out_of_range},
        {"angstrom b 1.5", [](inputs& in) { in.radiation = radiation_from::sunshine; in.angstrom_b = 1.5; }, status::coefficient_out_of_range},
        {"krs negative", [](inputs& in) { in.radiation = radiation_from::temperature; in.krs = -0.1; }, status::coefficient_out_of_range},
        {"polar night, measured", [](inputs& in) { in.latitude = 85; in.day_of_year = 355; }, status::polar_night_measured_radiation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The inputs are made anew for each case, so that one spoiled reading cannot hide behind
        // another.
        inputs in = station_day(45, 172, radiation_from::measured);
        c.spoil(in);
        for (const auto& m : methods())
            EXPECT_EQ(m.run(in).state, c.expected) << m.name;
    }
}

TEST(StandardMethods, EveryStatusHasItsOwnText)
{
    std::set<std::string> texts;
    // The loop relies on the statuses being numbered without gaps from ok to not_finite. A new one
    // has to go between these two, or its text is not checked.
    for (int s = static_cast<int>(status::ok); s <= static_cast<int>(status::not_finite); ++s) {
        const std::string text{standard::describe(static_cast<status>(s))};
        EXPECT_FALSE(text.empty());
        EXPECT_TRUE(texts.insert(text).second) << text;
    }
}

} // namespace
} // namespace vapomir
