// The standard methods against the worked examples of FAO-56 (Allen et al. 1998), to
// the digits the paper prints. The paper could not be read here; every figure below
// was confirmed in public sources quoting it (VALIDATION.md lists them): PyETo's
// tests, pet_equations' tests, CSLSevap's inputs and the R package ETo's comments.
#include <cmath>
#include <numbers>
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

struct printed {
    std::string what;
    double value;     // this program's figure
    double published; // the paper's figure
    int decimals;     // digits the paper prints
};

// value, rounded to the printed digits, is the printed figure.
void expect_as_printed(const std::vector<printed>& rows)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const double half_unit = 0.5 * std::pow(10.0, -row.decimals);
        EXPECT_LE(std::fabs(row.value - row.published), half_unit + 1e-12)
            << row.value << " printed as " << row.published;
    }
}

// Example 17: Bangkok (13°44' N, 2 m), April, monthly means; G by eq. 44 from March.
inputs bangkok_april()
{
    inputs in;
    in.latitude = 13 + 44 / 60.0;
    in.altitude = 2;
    in.step = period::month;
    in.month = 4;
    in.tmax = 34.8;
    in.tmin = 25.6;
    in.ea = 2.85;
    in.u2 = 2.0;
    in.radiation = radiation_from::sunshine;
    in.sunshine = 8.5;
    in.tmean_prev = 29.2;
    return in;
}

// Example 18: Brussels/Uccle (50°48' N, 100 m), 6 July; RHmax 84 %, RHmin 63 %, wind
// 10 km/h at 10 m, 9.25 h of sunshine.
inputs brussels_6_july()
{
    inputs in;
    in.latitude = 50 + 48 / 60.0;
    in.altitude = 100;
    in.day_of_year = 187;
    in.tmax = 21.5;
    in.tmin = 12.3;
    in.ea = fao56::ea_from_rh_max_min(21.5, 12.3, 84, 63);
    in.u2 = fao56::wind_speed_2m(10 / 3.6, 10).value_or(-1);
    in.radiation = radiation_from::sunshine;
    in.sunshine = 9.25;
    return in;
}

TEST(StandardExamples, Example17BangkokAprilMonthly)
{
    const result r = fao56::reference_et(bangkok_april());
    ASSERT_EQ(r.state, status::ok);
    EXPECT_EQ(r.day_of_year, 105);
    expect_as_printed({
        {"Tmean", r.tmean, 30.2, 1},
        {"P", r.pressure, 101.3, 1},
        {"Delta", r.delta, 0.246, 3},
        {"es", r.es, 4.42, 2},
        {"ea", r.ea, 2.85, 2},
        {"Ra", r.ra, 38.06, 2},
        {"N", r.daylight, 12.31, 2},
        {"Rs", r.rs, 22.65, 2},
        {"Rso", r.rso, 28.54, 2},
        {"Rns", r.rns, 17.44, 2},
        {"Rnl", r.rnl, 3.11, 2},
        {"Rn", r.rn, 14.33, 2},
        {"G", r.g, 0.14, 2},
        {"ETo", r.eto, 5.72, 2},
        // The paper forms gamma from P already rounded to 101.3 kPa.
        {"gamma at the printed P", fao56::psychrometric_constant(101.3), 0.0674, 4},
    });
    EXPECT_NEAR(r.gamma, 0.0674, 1e-4);
}

TEST(StandardExamples, Example18BrusselsSixJulyDaily)
{
    const inputs in = brussels_6_july();
    const result r = fao56::reference_et(in);
    ASSERT_EQ(r.state, status::ok);
    expect_as_printed({
        {"u2 from 10 km/h at 10 m", r.u2, 2.078, 3},
        {"Tmean", r.tmean, 16.9, 1},
        {"P", r.pressure, 100.1, 1},
        {"gamma", r.gamma, 0.0666, 4},
        {"Delta", r.delta, 0.122, 3},
        {"es", r.es, 1.997, 3},
        {"ea from RHmax and RHmin", r.ea, 1.409, 3},
        {"Ra", r.ra, 41.09, 2},
        {"N", r.daylight, 16.1, 1},
        {"Rs", r.rs, 22.07, 2},
        {"Rso", r.rso, 30.90, 2},
        {"Rs/Rso", r.rs_rso, 0.71, 2},
        {"Rns", r.rns, 17.00, 2},
        {"Rnl", r.rnl, 3.71, 2},
        {"Rn", r.rn, 13.28, 2},
        {"G", r.g, 0.0, 2},
        {"ETo", r.eto, 3.9, 1},
    });
    EXPECT_EQ(r.canopy_resistance, 70);
    ASSERT_TRUE(r.aerodynamic_resistance);
    EXPECT_NEAR(*r.aerodynamic_resistance, 208 / r.u2, 1e-12);
}

// The "This program" columns of VALIDATION.md, to the digits shown there.
TEST(StandardExamples, FiguresShownInValidationDocument)
{
    const result e17 = fao56::reference_et(bangkok_april());
    const result e18 = fao56::reference_et(brussels_6_july());
    const result e18_short = asce::reference_et(brussels_6_july(), asce::reference::short_crop);
    const result e18_tall = asce::reference_et(brussels_6_july(), asce::reference::tall_crop);
    expect_as_printed({
        {"17 P", e17.pressure, 101.276, 3}, {"17 gamma", e17.gamma, 0.0673, 4},
        {"17 Delta", e17.delta, 0.2458, 4}, {"17 es", e17.es, 4.422, 3},
        {"17 Ra", e17.ra, 38.058, 3}, {"17 N", e17.daylight, 12.313, 3},
        {"17 Rs", e17.rs, 22.651, 3}, {"17 Rso", e17.rso, 28.545, 3},
        {"17 Rns", e17.rns, 17.441, 3}, {"17 Rnl", e17.rnl, 3.109, 3},
        {"17 Rn", e17.rn, 14.333, 3}, {"17 G", e17.g, 0.140, 3},
        {"17 ETo", e17.eto, 5.716, 3},
        {"18 P", e18.pressure, 100.124, 3}, {"18 gamma", e18.gamma, 0.0666, 4},
        {"18 Delta", e18.delta, 0.1221, 4}, {"18 es", e18.es, 1.997, 3},
        {"18 ea", e18.ea, 1.409, 3}, {"18 u2", e18.u2, 2.078, 3},
        {"18 Ra", e18.ra, 41.088, 3}, {"18 N", e18.daylight, 16.105, 3},
        {"18 Rs", e18.rs, 22.072, 3}, {"18 Rso", e18.rso, 30.898, 3},
        {"18 Rns", e18.rns, 16.995, 3}, {"18 Rnl", e18.rnl, 3.712, 3},
        {"18 Rn", e18.rn, 13.283, 3}, {"18 ETo", e18.eto, 3.880, 3},
        {"18 ASCE short", e18_short.eto, 3.881, 3}, {"18 ASCE tall", e18_tall.eto, 4.607, 3},
    });
}

// The equations one at a time, with the inputs the paper's chapter 3 examples give.
TEST(StandardExamples, Chapter3ExamplesEquationByEquation)
{
    const double p1800 = fao56::atmospheric_pressure(1800);
    expect_as_printed({
        {"Ex. 2: P at 1800 m", p1800, 81.8, 1},
        {"Ex. 2: gamma at 1800 m", fao56::psychrometric_constant(p1800), 0.054, 3},
        {"Ex. 3: e°(24.5)", fao56::saturation_vapour_pressure(24.5), 3.075, 3},
        {"Ex. 3: e°(15)", fao56::saturation_vapour_pressure(15), 1.705, 3},
        {"Ex. 3: es", fao56::mean_saturation_vapour_pressure(24.5, 15), 2.39, 2},
        {"Ex. 4: e°(Twet 19.5)", fao56::saturation_vapour_pressure(19.5), 2.267, 3},
        {"Ex. 4: ea, psychrometer at 87.9 kPa", fao56::ea_from_psychrometer(25.6, 19.5, 87.9), 1.91, 2},
        {"Ex. 5: e°(Tmin 18)", fao56::saturation_vapour_pressure(18), 2.064, 3},
        {"Ex. 5: e°(Tmax 25)", fao56::saturation_vapour_pressure(25), 3.168, 3},
        {"Ex. 5: ea, RHmax 82 and RHmin 54", fao56::ea_from_rh_max_min(25, 18, 82, 54), 1.70, 2},
        {"Ex. 5: ea, RHmax 82 alone", fao56::ea_from_rh_max(18, 82), 1.69, 2},
        {"Ex. 5: ea, RHmean 68", fao56::ea_from_rh_mean(25, 18, 68), 1.78, 2},
        {"Ex. 8: dr, 3 September", fao56::inverse_relative_distance(246), 0.985, 3},
        {"Ex. 8: declination", fao56::solar_declination(246), 0.120, 3},
        {"Ex. 8: omega_s at 20 S", fao56::sunset_hour_angle(-20 * std::numbers::pi / 180, fao56::solar_declination(246)), 1.527, 3},
        {"Ex. 8: Ra at 20 S", fao56::ra_daily(-20, 246), 32.2, 1},
        {"Ex. 9: N", fao56::daylight_hours(1.527), 11.7, 1},
        {"Ex. 10: Ra, Rio de Janeiro in May", fao56::ra_monthly(-(22 + 54 / 60.0), 5), 25.1, 1},
        {"Ex. 10: N", fao56::solar_geometry(-(22 + 54 / 60.0), 135).daylight, 10.9, 1},
        {"Ex. 10: Rs from 220 h in May", fao56::solar_radiation_angstrom(7.1, 10.9, 25.1), 14.45, 2},
        {"Ex. 11: Rso at sea level", fao56::clear_sky_radiation(0, 25.1), 18.8, 1},
        {"Ex. 11: Rnl", fao56::net_longwave_radiation(25.1, 19.1, 2.1, 14.5 / 18.8), 3.5, 1},
        {"Ex. 13: G, eq. 43", fao56::soil_heat_flux_month(14.1, 18.8), 0.33, 2},
        {"Ex. 13: G, eq. 44", fao56::soil_heat_flux_month_prev(14.1, 16.1), 0.3, 1},
        {"Ex. 14: u2 from 3.2 m/s at 10 m", fao56::wind_speed_2m(3.2, 10).value_or(-1), 2.4, 1},
        {"Ex. 15: Rs from temperature", fao56::solar_radiation_temperature(26.6, 14.8, 40.6).value_or(-1), 22.3, 1},
        {"Ex. 18: Rso from the printed Ra", fao56::clear_sky_radiation(100, 41.09), 30.90, 2},
        {"Ex. 20: ea from Tmin 14.8", fao56::ea_from_tdew(14.8), 1.68, 2},
    });
}

// The ASCE-EWRI (2005) report's own worked example (its appendix C) could not be read
// or confirmed in a public source here, so the ASCE forms are checked against FAO-56
// Example 18 instead: the short reference differs from FAO-56 only in sigma (4.901e-9
// against 4.903e-9), the Rs/Rso floor of 0.3 and the 2503 of Delta, so it must agree
// with the paper's 3.9 mm/d; the tall reference must come out higher.
TEST(StandardExamples, AsceShortReferenceAgreesWithExample18)
{
    const result fao = fao56::reference_et(brussels_6_july());
    const result grass = asce::reference_et(brussels_6_july(), asce::reference::short_crop);
    const result alfalfa = asce::reference_et(brussels_6_july(), asce::reference::tall_crop);
    ASSERT_EQ(grass.state, status::ok);
    ASSERT_EQ(alfalfa.state, status::ok);
    expect_as_printed({{"ASCE short ETo", grass.eto, 3.9, 1}, {"ASCE Rnl", grass.rnl, 3.71, 2}});
    EXPECT_NEAR(grass.rnl / fao.rnl, 4.901 / 4.903, 1e-12);
    EXPECT_NEAR(grass.delta / fao.delta, 2503 / (4098 * 0.6108), 1e-12);
    EXPECT_GT(alfalfa.eto, grass.eto + 0.5);
    EXPECT_FALSE(alfalfa.canopy_resistance);
    EXPECT_FALSE(alfalfa.aerodynamic_resistance);
}

} // namespace
} // namespace vapomir
