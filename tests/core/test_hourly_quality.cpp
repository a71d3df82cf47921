// The quality flags of an hourly period: each rule at its edge against the period's
// own sky and mean temperature, the checks that need a day (tmax, tmin, sunshine) never
// raised, and the solar checks left out where the place cannot give the sun.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/standard/fao56.h"
#include "core/record/hourly_quality.h"

using namespace vapomir;

namespace {

// The ASCE-EWRI hour at Fallon, Nevada, in the core's units (wind in m/s at 3 m).
const hourly::place fallon{39.4575, -118.77388, 0, 1208.5};
const hourly::period evening_hour{hourly::stamp_of(2015, 7, 1, 19, 0), 60, hourly::hour_label::end};
// Local solar time about 05:05 to 06:05: the sun below 0.3 rad but up.
const hourly::period sunrise_hour{hourly::stamp_of(2015, 7, 1, 14, 0), 60, hourly::hour_label::end};

hourly_readings clean_hour()
{
    hourly_readings r;
    r.tmean = 33.2;
    r.tdew = 9.6;
    r.rh = 23;
    r.ea = 1.2;
    r.radiation = 2.56;
    r.wind = 1.5;
    return r;
}

std::string flags(const hourly::period& p, const hourly_readings& r, const hourly::place& at = fallon)
{
    return quality_flag_text(hourly_quality_flags_of(at, p, r, wind_unit::m_per_s));
}

// Rso of a period as a mean rate per hour, MJ/m2/h.
double rso_rate(const hourly::period& p)
{
    return fao56::clear_sky_radiation(fallon.altitude, hourly::sun_of(fallon, p).ra) * 60 / p.minutes;
}

} // namespace

TEST(HourlyQualityFlags, EachRuleAtItsEdge)
{
    const double rso = rso_rate(evening_hour);
    const double ra = hourly::sun_of(fallon, evening_hour).ra;
    ASSERT_GT(hourly::sun_of(fallon, evening_hour).sun_angle, 0.3);
    struct flag_case {
        const char* what;
        std::function<void(hourly_readings&)> change;
        std::string expected;
    };
    const flag_case cases[] = {
        {"clean", [](hourly_readings&) {}, ""},
        {"rh at 100", [](hourly_readings& r) { r.rh = 100; }, ""},
        {"rh above 100", [](hourly_readings& r) { r.rh = 100.5; }, "rh>100"},
        {"tdew at tmean", [](hourly_readings& r) { r.tdew = r.tmean; }, ""},
        {"tdew above tmean", [](hourly_readings& r) { r.tdew = r.tmean + 0.1; }, "ea>es"},
        {"ea above es(tmean)", [](hourly_readings& r) { r.ea = 5.2; }, "ea>es"},
        {"ea beyond its range", [](hourly_readings& r) { r.ea = 6.5; }, "ea>es;ea-range"},
        {"rs just under 1.1 Rso", [rso](hourly_readings& r) { r.radiation = 1.1 * rso * 0.999; }, ""},
        {"rs just over 1.1 Rso", [rso](hourly_readings& r) { r.radiation = 1.1 * rso * 1.001; }, "rs>1.1rso"},
        {"rs above Ra", [ra](hourly_readings& r) { r.radiation = ra * 1.01; }, "rs>1.1rso;rs>ra"},
        {"wind at 30 m/s", [](hourly_readings& r) { r.wind = 30; }, ""},
        {"wind above 30 m/s", [](hourly_readings& r) { r.wind = 30.5; }, "wind>30m/s"},
        {"tmean beyond its range", [](hourly_readings& r) { r.tmean = 56; r.tdew = std::nan(""); r.ea = std::nan(""); },
         "tmean-range"},
        {"frozen tmean", [](hourly_readings& r) { r.tmean = -51; r.tdew = std::nan(""); r.ea = std::nan(""); },
         "tmean-range"},
        {"tdew beyond its range", [](hourly_readings& r) { r.tdew = -51; }, "tdew-range"},
        {"negative readings", [](hourly_readings& r) { r.rh = -1; r.radiation = -0.01; r.wind = -0.1; },
         "rh-range;radiation-range;wind-range"},
        {"nothing given", [](hourly_readings& r) { r = hourly_readings{}; }, ""},
    };
    for (const auto& c : cases) {
        hourly_readings r = clean_hour();
        c.change(r);
        EXPECT_EQ(flags(evening_hour, r), c.expected) << c.what;
    }
}

TEST(HourlyQualityFlags, LowSunIsHeldToRaOnly)
{
    const hourly::sun_terms sun = hourly::sun_of(fallon, sunrise_hour);
    ASSERT_GT(sun.sun_angle, 0);
    ASSERT_LT(sun.sun_angle, 0.3);
    hourly_readings r = clean_hour();
    r.radiation = 1.2 * rso_rate(sunrise_hour); // above 1.1 Rso, still below Ra
    ASSERT_LT(r.radiation, sun.ra);
    EXPECT_EQ(flags(sunrise_hour, r), "");
    r.radiation = 1.01 * sun.ra;
    EXPECT_EQ(flags(sunrise_hour, r), "rs>ra");
}

TEST(HourlyQualityFlags, RadiationOfAShortPeriodIsARate)
{
    // A half hour's reading is the same mean rate as the hour's: held to its half of Ra.
    const hourly::period half{evening_hour.stamp, 30, hourly::hour_label::end};
    hourly_readings r = clean_hour();
    r.radiation = 1.1 * rso_rate(half) * 1.001;
    EXPECT_EQ(flags(half, r), "rs>1.1rso");
    r.radiation = 1.1 * rso_rate(half) * 0.999;
    EXPECT_EQ(flags(half, r), "");
}

TEST(HourlyQualityFlags, NoSolarChecksWithoutAUsablePlace)
{
    hourly_readings r = clean_hour();
    r.radiation = 4.9;
    EXPECT_EQ(flags(evening_hour, r), "rs>1.1rso;rs>ra");
    for (const hourly::place at : {hourly::place{95, 0, 0, 0}, hourly::place{40, 200, 0, 0},
                                   hourly::place{40, 0, 0, -1000}, hourly::place{std::nan(""), 0, 0, 0}})
        EXPECT_EQ(flags(evening_hour, r, at), "") << at.latitude << " " << at.longitude << " " << at.altitude;
}
