// One station-day per method with every quantity held on the way, so that a
// wrong constant or order of evaluation points at its own step. The expected
// figures were worked out from each step's equation independently of this code,
// in double with a 32-bit rounding at every held step, and are printed to the
// digits below; `python3 tools/golden_chains.py` works them out again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/historical/et_basic.h"
#include "core/historical/hargreaves.h"
#include "core/historical/mod_penman.h"
#include "core/historical/open_water.h"
#include "core/historical/penman.h"
#include "core/historical/penman_monteith.h"

namespace {

struct step {
    const char* name;
    double actual;
    double expected;
    int decimals; // digits after the point that the expected value shows
};

// Within half a unit of the last shown digit, or one float step for long figures.
void expect_chain(const std::vector<step>& steps)
{
    for (const step& s : steps) {
        const double tolerance = std::max(0.5 * std::pow(10.0, -s.decimals), std::fabs(s.expected) * 1.2e-7);
        EXPECT_NEAR(s.actual, s.expected, tolerance) << "step " << s.name;
    }
}

// The day every combination method below is worked for: P 100 kPa, Tmax 30,
// Tmin 18 deg C, ea 1.8 kPa, wind run 200 km/d.
constexpr float p = 100, tmax = 30, tmin = 18, ea = 1.8f, wind = 200;

TEST(GoldenChain, Hargreaves)
{
    const auto s = vapomir::hargreaves_chain(30, 30, 15);
    expect_chain({{"Tmean", s.tmean, 22.5, 4}, {"lambda", s.lambda, 2.4478774, 7}, {"ETo", s.eto, 4.3996, 4}});
}

TEST(GoldenChain, PenmanMonteith)
{
    const auto s = vapomir::penman_monteith_chain(p, tmax, tmin, ea, wind, 13.207548f);
    expect_chain({
        {"Tmean", s.tmean, 24, 4},           {"lambda", s.lambda, 2.4443359, 7},
        {"es", s.es, 3.1554804, 7},          {"slope", s.slope, 0.1893907, 7},
        {"u2", s.u2, 2.3148148, 7},          {"ra", s.ra, 82.96767, 5},
        {"gamma", s.gamma, 0.0666282, 7},    {"gamma*", s.gamma_star, 0.1223964, 7},
        {"Tv", s.tv, 299.19574, 5},          {"rho", s.rho, 1.1645622, 7},
        {"Ea", s.aero, 2.1849988, 7},        {"Er", s.radiation, 3.2821753, 7},
        {"ETo", s.eto, 5.4672, 4},
    });
    // A calm day keeps the resistance finite through the 0.0001 m/s floor.
    const auto calm = vapomir::penman_monteith_chain(p, tmax, tmin, ea, 0, 13.207548f);
    expect_chain({{"u2 calm", calm.u2, 9.99999975e-5, 12}, {"ra calm", calm.ra, 1920547.9, 1},
                  {"Ea calm", calm.aero, 0.000115, 6}, {"ETo calm", calm.eto, 3.9972, 4}});
}

TEST(GoldenChain, FaoModifiedPenman)
{
    const auto s = vapomir::mod_penman_chain(p, tmax, tmin, ea, wind, 8.9795914f, 5.2169914f);
    expect_chain({
        {"Tmean", s.tmean, 24, 4},       {"es", s.es, 29.857128, 6},     {"ed", s.ed, 18, 4},
        {"esn", s.esn, 2.0651152, 7},    {"RHmax", s.rh_max, 87, 0},     {"f(u)", s.wind_fn, 0.81, 7},
        {"gamma", s.gamma, 0.6595, 7},   {"TK", s.tk, 297.16, 4},        {"slope", s.slope, 1.7906282, 7},
        {"W", s.w, 0.7308304, 7},        {"Ud", s.ud, 3.0864198, 7},     {"c", s.c, 1.0656487, 7},
        {"ETo", s.eto, 6.8179, 4},
    });
    // Rounded half up, not to even: 62.495 % gives 62 and 62.515 % gives 63.
    EXPECT_EQ(vapomir::mod_penman_chain(p, tmax, tmin, 1.2906f, wind, 8.9795914f, 5.2169914f).rh_max, 62.0f);
    EXPECT_EQ(vapomir::mod_penman_chain(p, tmax, tmin, 1.291f, wind, 8.9795914f, 5.2169914f).rh_max, 63.0f);
    // Capped at 100 when the humidity ratio passes it (122.1 % here).
    const auto humid = vapomir::mod_penman_chain(p, tmax, 10, 1.5f, wind, 8.9795914f, 5.2169914f);
    expect_chain({{"RHmax capped", humid.rh_max, 100, 0}, {"c capped", humid.c, 1.1173519, 7},
                  {"ETo capped", humid.eto, 6.3832, 4}});
}

TEST(GoldenChain, Penman)
{
    const auto s = vapomir::penman_chain(p, tmax, tmin, ea, wind, 4.7372322f);
    expect_chain({
        {"Tmean", s.tmean, 24, 4},        {"TK", s.tk, 297.16, 4},         {"lambda", s.lambda, 583.75, 4},
        {"miles", s.miles, 124.27501, 5}, {"f(u)", s.wind_fn, 0.5887703, 7}, {"ed", s.ed, 18, 4},
        {"es", s.es, 29.857128, 6},       {"Ea", s.aero, 6.9811244, 7},    {"slope", s.slope, 1.7906282, 7},
        {"gamma", s.gamma, 0.6610311, 7}, {"E", s.eto, 5.3422, 4},
    });
}

TEST(GoldenChain, PenmanOpenWater)
{
    const auto s = vapomir::open_water_chain(p, tmax, tmin, ea, wind, 13.207548f);
    expect_chain({
        {"Tmean", s.tmean, 24, 4},        {"lambda", s.lambda, 2.4443359, 7}, {"es", s.es, 2.9857128, 7},
        {"slope", s.slope, 0.1792013, 7}, {"gamma", s.gamma, 0.0666282, 7},   {"miles", s.miles, 124.275, 3},
        {"Ea", s.aero, 5.4247642, 7},     {"Rn/lambda", s.rn_mm, 5.4033277, 7}, {"E0", s.eto, 5.4091, 4},
    });
}

// A calculation hands the saturation pressures it already has to the chains: every
// held step must then be the very float the chain works out by itself, on a humid, a
// dry, a frosty and a calm day.
TEST(GoldenChain, SaturationHandedOnChangesNoBit)
{
    struct day {
        float tmax, tmin, ea, wind;
    };
    for (const day d : {day{30, 18, 1.8f, 200}, day{42.3f, 11.7f, 0.4f, 512.5f}, day{-3.1f, -19.9f, 0.2f, 35},
                        day{24.6f, 24.6f, 3.1f, 0}}) {
        const vapomir::day_saturation sat = vapomir::saturation_of(d.tmax, d.tmin);
        const auto pm = vapomir::penman_monteith_chain(p, d.tmax, d.tmin, d.ea, d.wind, 13.207548f);
        const auto pm_given = vapomir::penman_monteith_chain(p, d.tmax, d.tmin, sat, d.ea, d.wind, 13.207548f);
        EXPECT_EQ(std::memcmp(&pm, &pm_given, sizeof pm), 0) << "Penman-Monteith, Tmax " << d.tmax;
        const auto mp = vapomir::mod_penman_chain(p, d.tmax, d.tmin, d.ea, d.wind, 8.9795914f, 5.2169914f);
        const auto mp_given =
            vapomir::mod_penman_chain(p, d.tmax, d.tmin, sat.at_tmin, d.ea, d.wind, 8.9795914f, 5.2169914f);
        EXPECT_EQ(std::memcmp(&mp, &mp_given, sizeof mp), 0) << "FAO modified Penman, Tmax " << d.tmax;
    }
}

} // namespace
