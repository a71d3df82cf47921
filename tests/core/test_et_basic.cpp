// Solar geometry, air and vapour properties and the calendar helpers.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/historical/et_basic.h"
#include "core/historical/precision.h"
#include "core/text/dates.h"

namespace vapomir {
namespace {

using namespace std::chrono;

// The tolerance is half a unit of the last digit shown, so a constant that is off by little still
// fails.
TEST(SolarGeometry, DeclinationAndDistanceUseTheProgramsConstants)
{
    // 0.4093 (not 0.409) and 6.2831854/365 formed before multiplying by the day.
    EXPECT_NEAR(solar_declination(172), 0.4093000, 5e-8);
    EXPECT_NEAR(solar_declination(1), -0.4013022, 5e-8);
    EXPECT_NEAR(inverse_distance(1), 1.0329951, 5e-8);
    // Days 1 and 182 sit near the two extremes of the yearly cosine, about 1 + 0.033 and 1 -
    // 0.033, which pins its amplitude and phase.
    EXPECT_NEAR(inverse_distance(182), 0.9670012, 5e-8);
}

TEST(SolarGeometry, ArcCosOverItsWholeDomain)
{
    // The 5e-11 tolerance is tighter than the 1e-9 offset, so a result of exactly pi/2 fails here.
    EXPECT_NEAR(arc_cos(0.0), 1.5707963258, 5e-11); // evaluated at 1e-9, not pi/2
    EXPECT_NEAR(arc_cos(-0.0), 1.5707963258, 5e-11);
    EXPECT_EQ(arc_cos(1.0), 0.0);
    // Negative arguments belong in the second quadrant: -0.5 gives 2 pi/3 and -1 gives pi, where a
    // bare arctangent of sqrt(1 - x*x)/x would give -pi/3 and 0.
    EXPECT_NEAR(arc_cos(-1.0), 3.1415927, 5e-8);
    EXPECT_NEAR(arc_cos(-0.5), 2.0943951, 5e-8);
}

TEST(SolarGeometry, EquatorHasTwelveHourDaysAllYear)
{
    // At latitude 0 the tangent is zero, so the declination drops out and the sunset angle stays
    // pi/2; 24/pi times that is 12 hours. Day 366 covers leap years.
    for (std::int16_t day = 1; day <= 366; ++day) {
        SCOPED_TRACE(day);
        float ra = 0, n = 0;
        extra_radiation(day, 0.0f, ra, n);
        EXPECT_NEAR(n, 12.0, 5e-5);
    }
    // Pi/2 as a 32-bit float is 1.57079637; the double value, 1.57079633, would miss this
    // tolerance.
    EXPECT_NEAR(sunset_angle(0.0f, 0.4093f), 1.5707964, 5e-8);
    float ra = 0, n = 0;
    extra_radiation(172, 0.0f, ra, n);
    EXPECT_NEAR(ra, 33.3702, 5e-5);
}

// South is negative, sunset is in radians and day_length in hours: 2.0195014 * 24/pi = 15.4279.
struct radiation_case {
    float latitude_deg;
    std::int16_t day;
    double sunset, ra, day_length;
};

TEST(SolarGeometry, ExtraterrestrialRadiationAndDayLength)
{
    const std::vector<radiation_case> cases = {
        {45, 172, 2.0195014, 41.9322, 15.4279},
        {58, 15, 0.9000022, 4.2903, 6.8755},   // second form of the sunset angle
        {-30, 15, 1.7969766, 43.1405, 13.7279}, // southern summer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latitude_deg);
        const float phi = latitude_radians(c.latitude_deg);
        EXPECT_NEAR(sunset_angle(phi, solar_declination(c.day)), c.sunset, 5e-8);
        float ra = 0, n = 0;
        extra_radiation(c.day, phi, ra, n);
        EXPECT_NEAR(ra, c.ra, 5e-5);
        EXPECT_NEAR(n, c.day_length, 5e-5);
    }
    EXPECT_NEAR(latitude_radians(45), 0.7853982, 5e-8);
    EXPECT_NEAR(latitude_radians(58), 1.0122910, 5e-8);
    EXPECT_NEAR(solar_declination(15), -0.3704874, 5e-8);
}

TEST(SolarGeometry, SunsetAngleIsContinuousAcrossTheFormSwitch)
{
    // The two latitudes lie just either side of the switch. The tolerance is wider than elsewhere
    // because the angle itself moves by about 1.6e-7 between them.
    EXPECT_NEAR(sunset_angle(0.9599999f, 0.4f), 2.219181, 5e-7);
    EXPECT_NEAR(sunset_angle(0.96f, 0.4f), 2.219181, 5e-7);
}

TEST(SolarGeometry, PolarGuardWhenTheSunNeverSetsOrRises)
{
    // Here tan(1.3) * tan(0.4) is about 1.52, outside the arc cosine's domain. The guarded results
    // stop 0.0065662 short of pi and of 0, so the two add up to pi.
    EXPECT_NEAR(sunset_angle(1.3f, 0.4f), 3.1350265, 5e-8);
    EXPECT_NEAR(sunset_angle(1.3f, -0.4f), 0.0065662, 5e-8);
}

TEST(AirProperties, PressureFromAltitude)
{
    EXPECT_NEAR(atm_pressure(0), 101.3, 5e-6);
    EXPECT_NEAR(atm_pressure(1000), 90.04404, 5e-6);
    EXPECT_NEAR(atm_pressure(5000), 54.64277, 5e-6);
}

TEST(AirProperties, LatentHeatAndKelvin)
{
    EXPECT_NEAR(latent_heat(0), 2.501, 5e-7);
    // 2.501 - 0.002361 * 20 = 2.45378.
    EXPECT_NEAR(latent_heat(20), 2.453780, 5e-7);
    EXPECT_DOUBLE_EQ(to_kelvin(20), 293.16);
    EXPECT_DOUBLE_EQ(to_kelvin(0), 273.16); // not 273.15
}

TEST(AirProperties, SaturationVapourPressureUsesTheProgramsOwnFormula)
{
    // The textbook 0.6108 exp(17.27 T / (T + 237.3)) would give 2.3383 at 20 deg C.
    EXPECT_NEAR(sat_vap_press(0), 0.6110201, 5e-8);
    // (16.78 * 20 - 116.9) / (20 + 237.3) = 0.84998, whose exponential is 2.3396.
    EXPECT_NEAR(sat_vap_press(20), 2.3396013, 5e-8);
    EXPECT_NEAR(sat_vap_press(-10), 0.2857809, 5e-8);
}

// The saturation pressure and the fourth power in kelvin come from tables for the
// temperatures readings and their means hold; each must be the value the formula
// gives, bit for bit, on the table and beside it.
TEST(AirProperties, TabledTemperatureTermsAreTheValuesWorkedOut)
{
    // Works in double and rounds to float once, at the end; float arithmetic on the way could
    // change the last bits that EXPECT_EQ compares.
    const auto svp = [](float t) {
        const double td = t;
        return static_cast<float>(std::exp((16.78 * td - 116.9) / (td + 237.3)));
    };
    const auto k4 = [](float t) { return std::pow(static_cast<double>(t) + 273.16, 4); };
    std::vector<float> temperatures;
    for (int tenths = -250; tenths <= 600; ++tenths) {
        const float t = static_cast<float>(tenths / 10.0);
        temperatures.push_back(t);
        // A lookup that snapped to the nearest key would return the key's own value for these
        // neighbours.
        temperatures.push_back(std::nextafter(t, 100.0f)); // beside a table key
        temperatures.push_back(std::nextafter(t, -100.0f));
        // The mean of two readings, held as a calculation holds it.
        const float other = static_cast<float>((tenths % 97) / 10.0);
        // The sum is exact in double, so the mean is rounded only once.
        temperatures.push_back(static_cast<float>((static_cast<double>(t) + other) / 2));
    }
    temperatures.insert(temperatures.end(), {-20.0f, 50.0f, -0.0f, 0.025f, -19.975f, 49.975f, 1e-30f});
    for (const float t : temperatures) {
        SCOPED_TRACE(t);
        EXPECT_EQ(sat_vap_press(t), svp(t));
        EXPECT_EQ(kelvin_fourth(t), k4(t));
    }
    // NaN never equals itself, so it can't go through the loop above; one function passes it on
    // and the other throws.
    EXPECT_TRUE(std::isnan(kelvin_fourth(std::nanf(""))));
    EXPECT_THROW(sat_vap_press(std::nanf("")), calc_error);
}

TEST(AirProperties, PsychrometerVapourPressure)
{
    // Wet bulb comes first, then dry bulb: 1.7062 - 0.0008 * 101.3 * (20 - 15) = 1.3010.
    EXPECT_NEAR(psychro_vap_press(15, 20, 101.3f), 1.3010272, 5e-8);
    EXPECT_NEAR(psychro_vap_press(20, 20, 101.3f), sat_vap_press(20), 1e-12);
}

TEST(Radiation, AngstromAndClearSky)
{
    EXPECT_FLOAT_EQ(angstrom_radiation(0.5f, 30, 0.25f, 0.5f), 15.0f);
    // Without sunshine the first coefficient still lets 0.25 * 30 = 7.5 through.
    EXPECT_FLOAT_EQ(angstrom_radiation(0.0f, 30, 0.25f, 0.5f), 7.5f);
    EXPECT_FLOAT_EQ(clear_sky_radiation(0.25f, 0.5f, 30), 22.5f);
}

TEST(Calendar, DaysInMonth)
{
    const std::int16_t common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (std::int16_t m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(days_in_month(m, 91), common[m - 1]);
        EXPECT_EQ(days_in_month(m, 99), common[m - 1]);
    }
    // 2000 is a leap year because 400 divides it; reading 0 as 1900 would give 28.
    EXPECT_EQ(days_in_month(2, 0), 29);  // 2000
    EXPECT_EQ(days_in_month(2, 96), 29); // 1996
    EXPECT_EQ(days_in_month(12, 0), 31);
    EXPECT_EQ(days_in_month(12, 96), 31);
}

TEST(Calendar, DayOfYear)
{
    EXPECT_EQ(day_of_year(year{1999} / January / 15), 15);
    // 31 + 28 + 15 = 74, so the count starts at 1, not 0.
    EXPECT_EQ(day_of_year(year{1999} / March / 15), 74);
    EXPECT_EQ(day_of_year(year{1999} / December / 15), 349);
    EXPECT_EQ(day_of_year(year{1999} / January / 1), 1);
    EXPECT_EQ(day_of_year(year{1999} / December / 31), 365);
    EXPECT_EQ(day_of_year(year{2000} / December / 31), 366);
}

} // namespace
} // namespace vapomir
