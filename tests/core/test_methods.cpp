// The five estimation methods, each checked along one worked station-day and its variants.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/historical/et_basic.h"
#include "core/historical/hargreaves.h"
#include "core/historical/mod_penman.h"
#include "core/historical/open_water.h"
#include "core/historical/penman.h"
#include "core/historical/penman_monteith.h"

namespace vapomir {
namespace {

// The shared station-day: P = 100 kPa, Tmax 30, Tmin 18 deg C, ea 1.8 kPa, U 200 km/d.
struct method_case {
    std::string what;
    float p, tmax, tmin, ea, wind, rn;
    double expected;
    double tolerance;
};

TEST(Hargreaves, WorkedValues)
{
    struct hg_case { float ra, tmax, tmin; double eto; };
    const std::vector<hg_case> cases = {
        {30, 30, 15, 4.3996},
        {30, 15, 30, 4.3996},  // the range enters as an absolute value
        {40.5f, 35, 20, 6.7087},
        {30, -20, -30, -0.6137}, // below -17.8 deg C mean: negative, not clipped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ra << " " << c.tmax << " " << c.tmin);
        EXPECT_NEAR(hargreaves_et(c.ra, c.tmax, c.tmin), c.eto, 5e-5);
    }
    // Divides by the latent heat of the mean temperature, not by 2.45.
    EXPECT_NEAR(latent_heat(22.5f), 2.4478774, 5e-8);
}

TEST(Hargreaves, NoTemperatureRangeGivesExactlyZero)
{
    for (float ra : {0.0f, 4.29f, 30.0f, 43.14f})
        EXPECT_EQ(hargreaves_et(ra, 21.5f, 21.5f), 0.0f) << ra;
}

TEST(PenmanMonteith, GoldenChainIntermediates)
{
    EXPECT_NEAR(latent_heat(24), 2.4443359, 5e-8);
    // es is the mean of the two saturation pressures, held at 32 bits.
    const float es = static_cast<float>(
        (static_cast<double>(sat_vap_press(30)) + sat_vap_press(18)) / 2);
    EXPECT_NEAR(es, 3.1554804, 5e-8);
    EXPECT_NEAR(sat_vap_press(24), 2.9857128, 5e-8);
}

TEST(PenmanMonteith, WorkedValues)
{
    const std::vector<method_case> cases = {
        {"base", 100, 30, 18, 1.8f, 200, 13.207548f, 5.4672, 5e-5},
        {"temperatures exchanged", 100, 18, 30, 1.8f, 200, 13.207548f, 5.4672, 5e-5},
        {"calm day", 100, 30, 18, 1.8f, 0, 13.207548f, 3.9972, 5e-5},
        {"negative wind run", 100, 30, 18, 1.8f, -5, 13.207548f, 3.9972, 5e-5},
        // Rn = 0 leaves the aerodynamic term Ea alone.
        {"no net radiation", 100, 30, 18, 1.8f, 200, 0, 2.1849988, 5e-8},
        // ea = es leaves the radiation term Er alone.
        {"saturated air", 100, 30, 18, 3.1554804f, 200, 13.207548f, 3.2821753, 5e-8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(penman_monteith_et(c.p, c.tmax, c.tmin, c.ea, c.wind, c.rn), c.expected,
                    c.tolerance);
    }
}

TEST(ModPenman, GoldenChainIntermediates)
{
    EXPECT_NEAR(sat_vap_press(24) * 10.0, 29.857128, 5e-6);
    EXPECT_NEAR(sat_vap_press(18), 2.0651152, 5e-8);
}

TEST(ModPenman, WorkedValues)
{
    const float rs = 8.9795914f; // 22 MJ/m2/d / 2.45
    struct mp_case { std::string what; float tmin, ea, wind; double eto; };
    const std::vector<mp_case> cases = {
        {"base, RHmax 87", 18, 1.8f, 200, 6.8179},
        {"RHmax capped at 100", 10, 1.5f, 200, 6.3832},
        {"calm day", 18, 1.8f, 0, 5.2003},
        {"dry air, RHmax 0", 18, 0, 200, 7.4284},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(mod_penman_et(100, 30, c.tmin, c.ea, c.wind, rs, 5.2169914f), c.eto, 5e-5);
    }
}

TEST(ModPenman, MaximumHumidityRoundsHalfUp)
{
    // With Tmin 18 (esn 2.0651152): ea 1.2906 is 62.495 % and gives RHmax 62,
    // ea 1.291 is 62.515 % and gives 63; the step shows in the adjustment factor c.
    const float rs = 8.9795914f;
    EXPECT_NEAR(mod_penman_et(100, 30, 18, 1.2906f, 200, rs, 5.2169914f), 7.2549, 5e-5);
    EXPECT_NEAR(mod_penman_et(100, 30, 18, 1.291f, 200, rs, 5.2169914f), 7.2839, 5e-5);
}

TEST(Penman, WorkedValues)
{
    const std::vector<method_case> cases = {
        {"base", 100, 30, 18, 1.8f, 200, 4.7372322f, 5.3422, 5e-5},
        {"calm day", 100, 30, 18, 1.8f, 0, 4.7372322f, 4.2992, 5e-5},
        {"no net radiation", 100, 30, 18, 1.8f, 200, 0, 1.8823, 5e-5},
        {"saturated air", 100, 30, 18, 2.9857128f, 200, 4.7372322f, 3.4600, 5e-5},
        {"5000 m", 54.64277f, 30, 18, 1.8f, 200, 4.7372322f, 5.1139, 5e-5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(penman_et(c.p, c.tmax, c.tmin, c.ea, c.wind, c.rn), c.expected, c.tolerance);
    }
}

TEST(OpenWater, WorkedValues)
{
    const std::vector<method_case> cases = {
        {"base", 100, 30, 18, 1.8f, 200, 13.207548f, 5.4091, 5e-5},
        {"calm day", 100, 30, 18, 1.8f, 0, 13.207548f, 4.3607, 5e-5},
        {"no net radiation", 100, 30, 18, 1.8f, 200, 0, 1.4703, 5e-5},
        {"saturated air", 100, 30, 18, 2.9857128f, 200, 13.207548f, 3.9388, 5e-5},
        {"air above saturation", 100, 30, 18, 3.5f, 200, 13.207548f, 3.3011, 5e-5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(open_water_et(c.p, c.tmax, c.tmin, c.ea, c.wind, c.rn), c.expected,
                    c.tolerance);
    }
}

} // namespace
} // namespace vapomir
