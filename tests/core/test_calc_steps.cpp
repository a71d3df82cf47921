// The intermediate quantities calc_eto hands out, and the cause an error carries.
#include <gtest/gtest.h>

#include <variant>

#include "core/calc.h"
#include "core/calc_steps.h"
#include "core/constants.h"
#include "core/et_basic.h"
#include "core/net_radiation.h"

namespace vapomir {
namespace {

// A summer day at 45 deg N, 300 m, with readings that pass every check.
calc_inputs summer_day(std::int16_t method)
{
    calc_inputs in;
    in.latitude_text = "45";
    in.altitude_text = "300";
    in.method = method;
    in.date_value = 172;
    //            Tmax Tmin Tdry Twet  RH  sun  rad  wind
    in.par_tenths = {300, 180, 250, 200, 600, 100, 200, 2000};
    return in;
}

// Asking for the steps changes nothing in the result, for every method and instrument.
TEST(CalcSteps, AskingForThemLeavesTheResultAlone)
{
    for (std::int16_t m = 0; m < method_count; ++m) {
        for (const int instruments : {0, 1, 2, 3}) {
            calc_inputs in = summer_day(m);
            in.psychrometer = instruments & 1;
            in.radiation = instruments & 2;
            calc_steps steps;
            const calc_result plain = calc_eto(in);
            const calc_result kept = calc_eto(in, &steps);
            SCOPED_TRACE(testing::Message() << method_name(m) << ", instruments " << instruments);
            ASSERT_EQ(kept.outcome, calc_outcome::completed);
            EXPECT_EQ(kept.eto, plain.eto);
            EXPECT_EQ(kept.rh, plain.rh);
            EXPECT_EQ(kept.rs, plain.rs);
            EXPECT_EQ(kept.rh_tenths, plain.rh_tenths);
            EXPECT_EQ(kept.rs_tenths, plain.rs_tenths);
            EXPECT_EQ(steps.method.index(), static_cast<std::size_t>(m) + 1); // the method's own chain
            EXPECT_EQ(steps.pressure, atm_pressure(300));
            EXPECT_EQ(steps.latitude, 45.0f);
            EXPECT_EQ(steps.tdry, 25.0f);
            EXPECT_EQ(steps.twet, 20.0f);
            EXPECT_EQ(steps.sunshine, 10.0f);
        }
    }
}

// Each method's steps are the ones its ETo came from, net radiation included.
TEST(CalcSteps, EachMethodKeepsTheQuantitiesItRanOn)
{
    calc_steps s;
    calc_result r = calc_eto(summer_day(m_penman_monteith), &s);
    const float rso = clear_sky_radiation(0.25f, 0.5f, r.ra);
    EXPECT_EQ(s.rso, rso);
    EXPECT_EQ(s.net_radiation.rn, net_radiation(r.rs, rso, s.ea, r.tmax, r.tmin, 0.23f));
    EXPECT_EQ(s.net_radiation.rn, s.net_radiation.rns - s.net_radiation.rnl);
    const auto& pm = std::get<penman_monteith_steps>(s.method);
    EXPECT_EQ(pm.eto, r.eto);
    EXPECT_EQ(pm.es, (sat_vap_press(30) + sat_vap_press(18)) / 2);

    s = {};
    r = calc_eto(summer_day(m_fao_penman), &s);
    EXPECT_EQ(s.rso, 0.0f); // the modified Penman forms its own longwave term
    EXPECT_EQ(s.rs_mm, radiation_as_evaporation(r.rs));
    EXPECT_EQ(s.net_radiation.rn, net_rad_mod_penman(r.rs, r.sun_ratio, s.ea, r.tmax, r.tmin));
    EXPECT_EQ(std::get<mod_penman_steps>(s.method).eto, r.eto);

    s = {};
    r = calc_eto(summer_day(m_penman), &s);
    EXPECT_EQ(s.net_radiation.rn, net_rad_penman(r.rs, r.sun_ratio, s.ea, r.tmax, r.tmin));
    EXPECT_EQ(std::get<penman_steps>(s.method).eto, r.eto);

    s = {};
    r = calc_eto(summer_day(m_open_water), &s);
    EXPECT_EQ(s.net_radiation.rn, net_radiation(r.rs, s.rso, s.ea, r.tmax, r.tmin, 0.23f));
    EXPECT_EQ(std::get<open_water_steps>(s.method).eto, r.eto);

    s = {};
    r = calc_eto(summer_day(m_hargreaves), &s);
    EXPECT_EQ(s.net_radiation.rn, 0.0f); // no net radiation at all
    EXPECT_EQ(std::get<hargreaves_steps>(s.method).eto, r.eto);
}

// A warning ends the calculation: the steps after it stay empty.
TEST(CalcSteps, AWarningLeavesTheLaterStepsEmpty)
{
    calc_inputs in = summer_day(m_penman_monteith);
    in.par_tenths[p_sunshine] = 240; // above the day length
    calc_steps s;
    ASSERT_EQ(calc_eto(in, &s).outcome, calc_outcome::warning);
    EXPECT_GT(s.ea, 0.0f); // humidity came before the sunshine check
    EXPECT_EQ(s.pressure, 0.0f);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.method));
}

// The error names its cause; only a negative vapour pressure from the psychrometer
// gets the message about the wet bulb.
TEST(CalcSteps, AnErrorCarriesItsCause)
{
    calc_inputs in = summer_day(m_penman);
    in.psychrometer = true;
    in.par_tenths[p_twet] = 0; // far below the dry bulb
    calc_result r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::error);
    EXPECT_EQ(r.fault, calc_fault::negative_vapour_pressure);
    EXPECT_NE(r.error_text.find("psychrometer readings is negative"), std::string::npos);

    in = summer_day(m_penman);
    in.par_tenths[p_rh] = -500; // only a direct caller can send this
    r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::error);
    EXPECT_EQ(r.fault, calc_fault::negative_vapour_pressure);
    EXPECT_NE(r.error_text.find("could not be completed (negative vapour pressure)"), std::string::npos);

    in = summer_day(7);
    r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::error);
    EXPECT_EQ(r.fault, calc_fault::unknown_method);
}

} // namespace
} // namespace vapomir
