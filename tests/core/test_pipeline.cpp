// One calculation from a window snapshot: checks, their order, write-backs and dispatch,
// the intermediate quantities it hands out and the cause an error carries.
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/historical/calc.h"
#include "core/historical/calc_steps.h"
#include "core/historical/et_basic.h"
#include "core/historical/hargreaves.h"
#include "core/historical/mod_penman.h"
#include "core/historical/net_radiation.h"
#include "core/historical/open_water.h"
#include "core/historical/penman.h"
#include "core/historical/penman_monteith.h"

namespace vapomir {
namespace {

// Runs calc_eto on one summer day, changing a few inputs per test. The calculation checks the
// location, sets the day number, compares Tmin with Tmax and wet bulb with dry bulb, takes or
// derives humidity, checks sunshine against the day length, settles radiation and then runs the
// chosen method. A stop leaves later optional results empty, which is how the tests see how far it
// came. The last tests reuse a result object and read the intermediate quantities from calc_steps.
const std::string latitude_message = "Value for latitude must be between 0 - 58\u00B0";
const std::string altitude_message = "Value for altitude must be between 0 - 5000m";

// A summer day at 45 deg N with readings that pass every check.
calc_inputs summer_day()
{
    // Neither instrument flag is set here, so humidity is the 60.0 % reading and radiation is
    // derived from the 10.0 hours of sunshine. Tests that need the other paths switch on
    // psychrometer or radiation themselves.
    calc_inputs in;
    in.latitude_text = "45";
    in.altitude_text = "0";
    in.method = m_penman_monteith;
    // In daily mode this is the day of the year; with monthly set the same field holds a month
    // from 1 to 12. The readings below are whole tenths, so 300 is 30.0 and the wind's 2000 is
    // 200.0.
    in.date_value = 172;
    //            Tmax Tmin Tdry Twet  RH  sun  rad  wind
    in.par_tenths = {300, 180, 250, 200, 600, 100, 200, 2000};
    return in;
}

// The fatal assertion returns from this helper alone, so the calling test goes on with its own
// checks even when the outcome was not a warning.
void expect_range_warning(const calc_result& r, const std::string& text, quantity at_fault)
{
    ASSERT_EQ(r.outcome, calc_outcome::warning);
    EXPECT_EQ(r.warning.kind, warning_kind::range);
    EXPECT_EQ(r.warning.text, text);
    EXPECT_EQ(r.warning.at_fault, at_fault);
}

TEST(CheckLocation, BoundsAndWhichMessageWins)
{
    struct loc_case { float lat, alt; std::optional<quantity> at_fault; };
    // The two upper limits differ: latitude 58 is refused while 57.9 passes, but altitude 5000
    // passes and 5000.1 is refused. Zero is allowed for both.
    const std::vector<loc_case> cases = {
        {57.9f, 0, std::nullopt},
        {0, 5000, std::nullopt},
        {58, 0, quantity::latitude},
        {-1, 0, quantity::latitude},
        {0, 5000.1f, quantity::altitude},
        {0, -1, quantity::altitude},
        {58, -1, quantity::latitude}, // the altitude is not examined then
        {INFINITY, 0, quantity::latitude},
        {0, INFINITY, quantity::altitude},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << " / " << c.alt);
        const auto w = check_location(c.lat, c.alt);
        // Fatal so that below this line either both optionals hold a value or neither does; the
        // dereferences after the continue rely on it.
        ASSERT_EQ(w.has_value(), c.at_fault.has_value());
        if (!w)
            continue;
        EXPECT_EQ(w->kind, warning_kind::location);
        EXPECT_EQ(w->at_fault, *c.at_fault);
        EXPECT_EQ(w->text, *c.at_fault == quantity::latitude ? latitude_message : altitude_message);
    }
}

TEST(RangeWarning, TextLayout)
{
    // Limits are shown with one decimal, so 13.94 reads 13.9. The line break is \n followed by \r,
    // in that order, and the later tests compare the complete text.
    EXPECT_EQ(range_warning("Sunshine hours", 0, 13.94f),
              "The value for Sunshine hours\n\rshould be between 0.0 and 13.9");
    EXPECT_EQ(range_warning("Minimum Temperature", -20, 25.3f),
              "The value for Minimum Temperature\n\rshould be between -20.0 and 25.3");
}

TEST(CalcEto, TypedLocationTexts)
{
    struct text_case { std::string lat, alt; std::optional<quantity> at_fault; };
    // 1e39 is too large for a float and 1e999 too large even for a double. Both must still end in
    // the ordinary location warning, with the same text as a plain 58.
    const std::vector<text_case> cases = {
        {"57.9", "0", std::nullopt},
        {"abc", "0", std::nullopt}, // no number reads as 0
        {"45", "5000", std::nullopt},
        {"58", "0", quantity::latitude},
        {"-1", "0", quantity::latitude},
        {"1e999", "0", quantity::latitude}, // huge numbers are out of range, not an error
        {"1e39", "0", quantity::latitude},
        {"-1e999", "0", quantity::latitude},
        {"45", "5000.1", quantity::altitude},
        {"45", "-1", quantity::altitude},
        {"45", "1e39", quantity::altitude},
        {"58", "-1", quantity::latitude},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat + " / " + c.alt);
        calc_inputs in = summer_day();
        // With the psychrometer on and radiation derived, a calculation that got past the location
        // would fill both rh_tenths and rs_tenths. That gives the emptiness checks below their
        // meaning.
        in.psychrometer = true;
        in.latitude_text = c.lat;
        in.altitude_text = c.alt;
        const calc_result r = calc_eto(in);
        if (!c.at_fault) {
            EXPECT_EQ(r.outcome, calc_outcome::completed);
            continue;
        }
        ASSERT_EQ(r.outcome, calc_outcome::warning);
        EXPECT_EQ(r.warning.kind, warning_kind::location);
        EXPECT_EQ(r.warning.at_fault, *c.at_fault);
        EXPECT_EQ(r.warning.text,
                  *c.at_fault == quantity::latitude ? latitude_message : altitude_message);
        // Nothing is taken before the location passes.
        EXPECT_FALSE(r.day_no);
        EXPECT_FALSE(r.rh_tenths);
        EXPECT_FALSE(r.rs_tenths);
    }
}

TEST(CalcEto, SouthernLatitudeIsNegative)
{
    calc_inputs in = summer_day();
    // The typed latitude stays positive and the south flag supplies the sign: 10 degrees is
    // 0.17453 rad, returned as negative. Typing a minus sign is refused instead.
    in.latitude_text = "10";
    in.south = true;
    const calc_result r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::completed);
    EXPECT_NEAR(r.lat_rad, -0.17453294, 5e-9);
}

TEST(CalcEto, MonthlyModeUsesTheFifteenthOfACommonYear)
{
    // Days before the month plus 15, with a 28-day February: March is 31 + 28 + 15 = 74.
    const int mid[12] = {15, 46, 74, 105, 135, 166, 196, 227, 258, 288, 319, 349};
    for (std::int16_t m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        calc_inputs in = summer_day();
        in.monthly = true;
        in.date_value = m;
        // Ten hours would exceed the winter day length at 45 degrees north and end in a sunshine
        // warning, so five hours are used to let all twelve months complete.
        in.par_tenths[p_sunshine] = 50;
        const calc_result r = calc_eto(in);
        EXPECT_EQ(r.outcome, calc_outcome::completed);
        ASSERT_TRUE(r.day_no);
        EXPECT_EQ(*r.day_no, mid[m - 1]);
    }
}

TEST(CalcEto, DailyModeTakesTheDayAsGiven)
{
    calc_inputs in = summer_day();
    in.date_value = 366;
    const calc_result r = calc_eto(in);
    // The outcome is left unchecked on purpose of this assertion's scope: ten hours of sunshine is
    // too long for late December, but the day number is set before that check.
    ASSERT_TRUE(r.day_no);
    EXPECT_EQ(*r.day_no, 366);
}

TEST(CalcEto, MinimumAboveMaximumStops)
{
    calc_inputs in = summer_day();
    in.psychrometer = true;
    // Equal temperatures are allowed; one tenth more in the minimum, 25.4 against 25.3, is enough
    // to stop below.
    in.par_tenths[p_tmax] = 253;
    in.par_tenths[p_tmin] = 253;
    EXPECT_EQ(calc_eto(in).outcome, calc_outcome::completed);

    in.par_tenths[p_tmin] = 254;
    const calc_result r = calc_eto(in);
    // The upper limit in the text is the day's own maximum temperature, not a fixed bound.
    expect_range_warning(r, "The value for Minimum Temperature\n\rshould be between -20.0 and 25.3",
                         quantity::minimum_temperature);
    ASSERT_TRUE(r.day_no);
    EXPECT_EQ(*r.day_no, 172);
    EXPECT_FALSE(r.rh_tenths);
    EXPECT_FALSE(r.rs_tenths);
}

TEST(CalcEto, WetBulbAboveDryBulbStopsEvenWithoutPsychrometer)
{
    for (bool psychrometer : {false, true}) {
        SCOPED_TRACE(psychrometer);
        calc_inputs in = summer_day();
        in.psychrometer = psychrometer;
        in.par_tenths[p_tdry] = 250;
        in.par_tenths[p_twet] = 251;
        const calc_result r = calc_eto(in);
        expect_range_warning(r, "The value for Wet Bulb Temperature\n\rshould be between -20.0 and 25.0",
                             quantity::wet_bulb);
        EXPECT_TRUE(r.day_no);
        // Without the psychrometer this would be empty in any case. The second pass, with it on,
        // is the one that shows the check comes before humidity is derived.
        EXPECT_FALSE(r.rh_tenths);
        EXPECT_FALSE(r.rs_tenths);
    }
}

TEST(CalcEto, ChecksRunInOrder)
{
    // Several faults are present at once and then removed one by one, so each repair brings out
    // the next check in line.
    calc_inputs in = summer_day();
    in.latitude_text = "0";
    in.par_tenths[p_tmin] = 310;     // above Tmax
    in.par_tenths[p_twet] = 260;     // above Tdry
    in.par_tenths[p_sunshine] = 240; // above N = 12 h
    EXPECT_EQ(calc_eto(in).warning.at_fault, quantity::minimum_temperature);
    in.par_tenths[p_tmin] = 180;
    EXPECT_EQ(calc_eto(in).warning.at_fault, quantity::wet_bulb);
    in.par_tenths[p_twet] = 200;
    EXPECT_EQ(calc_eto(in).warning.at_fault, quantity::sunshine);
    // The sunshine fault is still there, yet the altitude is reported, because the location is
    // checked before the readings.
    in.altitude_text = "-5";
    EXPECT_EQ(calc_eto(in).warning.at_fault, quantity::altitude);
}

TEST(CalcEto, SunshineUpToTheDayLength)
{
    // At the equator N is 12 h: a ratio of exactly 1 passes.
    calc_inputs in = summer_day();
    in.latitude_text = "0";
    in.psychrometer = true;
    in.par_tenths[p_sunshine] = 120;
    calc_result r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::completed);
    EXPECT_EQ(r.sun_ratio, 1.0f);

    // One tenth of an hour is the smallest step a reading can take past the limit.
    in.par_tenths[p_sunshine] = 121;
    r = calc_eto(in);
    expect_range_warning(r, "The value for Sunshine hours\n\rshould be between 0.0 and 12.0",
                         quantity::sunshine);
    EXPECT_TRUE(r.day_no);
    EXPECT_TRUE(r.rh_tenths); // already derived, the window applies it
    EXPECT_FALSE(r.rs_tenths);

    // 45 deg N on day 172: N = 15.4279 h.
    in = summer_day();
    // 15.5 hours is above 15.4279 and stops, while 15.4 passes below. The text shows the limit
    // rounded to 15.4.
    in.par_tenths[p_sunshine] = 155;
    expect_range_warning(calc_eto(in),
                         "The value for Sunshine hours\n\rshould be between 0.0 and 15.4",
                         quantity::sunshine);
    in.par_tenths[p_sunshine] = 154;
    EXPECT_EQ(calc_eto(in).outcome, calc_outcome::completed);
}

TEST(CalcEto, HumidityFromThePsychrometer)
{
    struct psy_case { std::int16_t dry, wet; double rh; std::int16_t rh_tenths; };
    // rh keeps its full precision and rh_tenths is the rounded copy: 55.60893 % is 556.0893
    // tenths, stored as 556.
    const std::vector<psy_case> cases = {
        {200, 150, 55.60893, 556},
        {200, 200, 100.0, 1000}, // saturated: exactly 100
        {200, 0, 0.0, 0},        // negative vapour pressure: clipped to 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dry << " / " << c.wet);
        calc_inputs in = summer_day();
        // Hargreaves is chosen because the last row has a negative vapour pressure, which makes
        // the other methods end in an error.
        in.method = m_hargreaves;
        in.psychrometer = true;
        in.par_tenths[p_tdry] = c.dry;
        in.par_tenths[p_twet] = c.wet;
        const calc_result r = calc_eto(in);
        ASSERT_EQ(r.outcome, calc_outcome::completed);
        EXPECT_NEAR(r.rh, c.rh, 5e-6);
        ASSERT_TRUE(r.rh_tenths);
        EXPECT_EQ(*r.rh_tenths, c.rh_tenths);
    }
    // Without the psychrometer the humidity is the reading itself, 600 tenths, and there is
    // nothing to write back.
    EXPECT_EQ(calc_eto(summer_day()).rh, 60.0f);
    EXPECT_FALSE(calc_eto(summer_day()).rh_tenths);
}

TEST(CalcEto, NegativeVapourPressureFailsEveryMethodButHargreaves)
{
    for (std::int16_t m = 0; m < method_count; ++m) {
        SCOPED_TRACE(method_names[static_cast<std::size_t>(m)]);
        calc_inputs in = summer_day();
        in.method = m;
        // Dry bulb 20.0 with wet bulb 0.0 passes the check that wet must not exceed dry, so the
        // fault shows up later, when a method needs the vapour pressure.
        in.psychrometer = true;
        in.par_tenths[p_tdry] = 200;
        in.par_tenths[p_twet] = 0;
        const calc_result r = calc_eto(in);
        if (m == m_hargreaves) {
            EXPECT_EQ(r.outcome, calc_outcome::completed);
        } else {
            EXPECT_EQ(r.outcome, calc_outcome::error);
            EXPECT_FALSE(r.error_text.empty());
            // A negative pressure must be caught as a named cause and not surface as a NaN in the
            // message.
            EXPECT_EQ(r.error_text.find("nan"), std::string::npos);
        }
        // What was derived before the failure stays for the window to apply.
        ASSERT_TRUE(r.day_no);
        EXPECT_EQ(*r.day_no, 172);
        ASSERT_TRUE(r.rh_tenths);
        // The humidity written back is clipped to 0 even though the vapour pressure behind it was
        // negative.
        EXPECT_EQ(*r.rh_tenths, 0);
    }
}

TEST(CalcEto, RadiationMeasuredOrDerivedFromSunshine)
{
    calc_inputs in = summer_day();
    in.radiation = true;
    calc_result r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::completed);
    // The measured reading, 200 tenths, is used directly, so no derived value is handed back for
    // the window.
    EXPECT_EQ(r.rs, 20.0f);
    EXPECT_FALSE(r.rs_tenths);

    in.radiation = false;
    r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::completed);
    // Recomputed from the ratio and Ra held in the result, with the same coefficients 0.25 and
    // 0.5, so the comparison can be exact.
    EXPECT_EQ(r.rs, angstrom_radiation(r.sun_ratio, r.ra, 0.25f, 0.5f));
    ASSERT_TRUE(r.rs_tenths);
    EXPECT_EQ(*r.rs_tenths, static_cast<int>(std::nearbyint(r.rs * 10.0)));
}

TEST(CalcEto, DerivedRadiationAboveTheBarRangeIsKept)
{
    calc_inputs in = summer_day();
    in.latitude_text = "57.9";
    // 17.8 hours just fits into the day, a ratio of about 0.99812. Then (0.25 + 0.5 x 0.99812) x
    // 41.4359 gives roughly 31.04, more than the 30.0 the bar can show.
    in.par_tenths[p_sunshine] = 178; // N = 17.8336 h, Ra = 41.4359
    const calc_result r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::completed);
    EXPECT_NEAR(r.rs, 31.0379, 5e-5);
    ASSERT_TRUE(r.rs_tenths);
    EXPECT_EQ(*r.rs_tenths, 310); // beyond the bar's 300, kept as it is
}

TEST(CalcEto, CompletedResultHoldsTheReadings)
{
    calc_inputs in = summer_day();
    in.altitude_text = "1000";
    in.par_tenths[p_tmax] = 253;
    const calc_result r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::completed);
    EXPECT_EQ(r.altitude, 1000.0f);
    EXPECT_EQ(r.tmax, 25.3f);
    EXPECT_EQ(r.tmin, 18.0f);
    EXPECT_EQ(r.wind_run, 200.0f);
    EXPECT_EQ(r.soil_heat_flux, 0.0f);
    EXPECT_NEAR(r.ra, 41.9322, 5e-5);
    EXPECT_NEAR(r.max_sun, 15.4279, 5e-5);
    // The division is done in double and narrowed to float once. Dividing in float could differ in
    // the last bit and fail this exact comparison. Here 10.0 / 15.4279 is about 0.648.
    EXPECT_EQ(r.sun_ratio, static_cast<float>(10.0 / r.max_sun));
}

// Each method index reaches its own function with its own net radiation.
TEST(CalcEto, DispatchesEachMethodWithItsNetRadiation)
{
    for (std::int16_t m = 0; m < method_count; ++m) {
        SCOPED_TRACE(method_names[static_cast<std::size_t>(m)]);
        calc_inputs in = summer_day();
        in.method = m;
        // An altitude above zero gives a pressure different from the sea-level one, so a method
        // that received the wrong pressure would show up.
        in.altitude_text = "800";
        const calc_result r = calc_eto(in);
        ASSERT_EQ(r.outcome, calc_outcome::completed);

        const float p = atm_pressure(800);
        // The mean of the two saturation pressures times the relative humidity, kept in double
        // until the final narrowing. At 30 and 18 degrees and 60 % that is 3.15548 x 0.6, about
        // 1.893 kPa.
        const float ea = static_cast<float>(
            (static_cast<double>(sat_vap_press(r.tmax)) + sat_vap_press(r.tmin)) *
            (static_cast<double>(r.rh) / 100) / 2);
        const float rso = clear_sky_radiation(0.25f, 0.5f, r.ra);
        // This value serves Penman-Monteith and open water alike. FAO Modified Penman and Penman
        // compute their own from the sunshine ratio, and Hargreaves uses none.
        const float rn = net_radiation(r.rs, rso, ea, r.tmax, r.tmin, 0.23f);
        float expected = 0;
        switch (m) {
        case m_hargreaves: expected = hargreaves_et(r.ra, r.tmax, r.tmin); break;
        case m_penman_monteith:
            expected = penman_monteith_et(p, r.tmax, r.tmin, ea, r.wind_run, rn);
            break;
        case m_fao_penman:
            // Besides its own net radiation this method takes the solar radiation as evaporation,
            // hence the division by 2.45.
            expected = mod_penman_et(p, r.tmax, r.tmin, ea, r.wind_run,
                                     static_cast<float>(r.rs / 2.45),
                                     net_rad_mod_penman(r.rs, r.sun_ratio, ea, r.tmax, r.tmin));
            break;
        case m_penman:
            expected = penman_et(p, r.tmax, r.tmin, ea, r.wind_run,
                                 net_rad_penman(r.rs, r.sun_ratio, ea, r.tmax, r.tmin));
            break;
        case m_open_water: expected = open_water_et(p, r.tmax, r.tmin, ea, r.wind_run, rn); break;
        }
        // Allows a few units in the last place, since the inputs are rebuilt here by a separate
        // chain of float and double steps.
        EXPECT_FLOAT_EQ(r.eto, expected);
    }
}

TEST(Methods, NamesInListOrder)
{
    // The order matters because the method number is used directly as an index into this array, as
    // the loops above do.
    EXPECT_STREQ(method_names[0], "Hargreaves");
    EXPECT_STREQ(method_names[1], "Penman Monteith");
    EXPECT_STREQ(method_names[2], "FAO Modified Penman");
    EXPECT_STREQ(method_names[3], "Penman");
    EXPECT_STREQ(method_names[4], "Penman open water");
}

// The summer day with another method.
calc_inputs summer_day_with(std::int16_t method)
{
    calc_inputs in = summer_day();
    in.method = method;
    return in;
}

void expect_same_result(const calc_result& a, const calc_result& b)
{
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.warning.kind, b.warning.kind);
    EXPECT_EQ(a.warning.text, b.warning.text);
    EXPECT_EQ(a.warning.at_fault, b.warning.at_fault);
    EXPECT_EQ(a.error_text, b.error_text);
    EXPECT_EQ(a.fault, b.fault);
    // Optionals compare equal when both are empty or both hold the same value, so a write-back
    // left over from an earlier run is caught here.
    EXPECT_EQ(a.day_no, b.day_no);
    EXPECT_EQ(a.rh_tenths, b.rh_tenths);
    EXPECT_EQ(a.rs_tenths, b.rs_tenths);
    // The two lists must name the same fields in the same order, as the loop compares by position.
    // A float field added to calc_result is not compared until it is put in both.
    const float held_a[] = {a.lat_rad, a.altitude, a.tmax, a.tmin, a.rh, a.sun_ratio,
                            a.max_sun, a.ra, a.rs, a.wind_run, a.soil_heat_flux, a.eto};
    const float held_b[] = {b.lat_rad, b.altitude, b.tmax, b.tmin, b.rh, b.sun_ratio,
                            b.max_sun, b.ra, b.rs, b.wind_run, b.soil_heat_flux, b.eto};
    for (std::size_t i = 0; i < std::size(held_a); ++i)
        EXPECT_EQ(held_a[i], held_b[i]) << "held value " << i;
}

// A result calculated into again keeps nothing of what it held: after each outcome
// (completed, a warning, an error, a refused location) every other one comes out as
// a new result does.
TEST(CalcEto, AResultUsedAgainIsAsNew)
{
    calc_inputs completed = summer_day();
    completed.psychrometer = true; // leaves rh_tenths behind
    calc_inputs warned = summer_day();
    // 20.0 hours of sunshine is longer than the day at 45 degrees north, so this run stops with a
    // warning.
    warned.par_tenths[p_sunshine] = 200;
    calc_inputs failed = summer_day();
    failed.psychrometer = true;
    failed.par_tenths[p_twet] = 0;
    struct run {
        calc_inputs in;
        float latitude;
    };
    // The latitude passed as a number decides here: the last entry is refused for 60 although its
    // text still says 45.
    const std::vector<run> runs = {{completed, 45}, {warned, 45}, {failed, 45}, {summer_day(), 60}};
    for (const run& before : runs) {
        for (const run& after : runs) {
            calc_result reused;
            calc_eto(before.in, before.latitude, 0, reused);
            calc_eto(after.in, after.latitude, 0, reused);
            // The reference comes from the overload that returns a fresh result. All 16 ordered
            // pairs are compared, including a run followed by itself.
            expect_same_result(reused, calc_eto(after.in, after.latitude, 0));
        }
    }
}

// Asking for the steps changes nothing in the result, for every method and instrument.
TEST(CalcSteps, AskingForThemLeavesTheResultAlone)
{
    for (std::int16_t m = 0; m < method_count; ++m) {
        // The number is a pair of bits: 1 switches on the psychrometer, 2 the radiation reading, 3
        // both.
        for (const int instruments : {0, 1, 2, 3}) {
            calc_inputs in = summer_day();
            in.method = m;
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
            // Index 0 is the empty state that a new calc_steps starts in, so method m sits at m +
            // 1. Reordering the methods or the variant's alternatives breaks this link.
            EXPECT_EQ(steps.method.index(), static_cast<std::size_t>(m) + 1); // the method's own chain
            EXPECT_EQ(steps.pressure, atm_pressure(0));
            EXPECT_EQ(steps.latitude, 45.0f);
            // The readings are kept whichever instruments are on, so the bulb temperatures appear
            // even when humidity did not come from them.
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
    calc_result r = calc_eto(summer_day_with(m_penman_monteith), &s);
    const float rso = clear_sky_radiation(0.25f, 0.5f, r.ra);
    EXPECT_EQ(s.rso, rso);
    EXPECT_EQ(s.net_radiation.rn, net_radiation(r.rs, rso, s.ea, r.tmax, r.tmin, 0.23f));
    // The total is kept together with its two parts and must equal their difference exactly, with
    // no rounding in between.
    EXPECT_EQ(s.net_radiation.rn, s.net_radiation.rns - s.net_radiation.rnl);
    const auto& pm = std::get<penman_monteith_steps>(s.method);
    EXPECT_EQ(pm.eto, r.eto);
    EXPECT_EQ(pm.es, (sat_vap_press(30) + sat_vap_press(18)) / 2);

    // Clearing the steps keeps the Penman-Monteith values from showing through; the zero expected
    // for rso below depends on it.
    s = {};
    r = calc_eto(summer_day_with(m_fao_penman), &s);
    EXPECT_EQ(s.rso, 0.0f); // the modified Penman forms its own longwave term
    EXPECT_EQ(s.rs_mm, radiation_as_evaporation(r.rs));
    // Exact equality with the function's own answer shows that the kept value is the one the
    // method ran on, not the shared net_radiation figure.
    EXPECT_EQ(s.net_radiation.rn, net_rad_mod_penman(r.rs, r.sun_ratio, s.ea, r.tmax, r.tmin));
    EXPECT_EQ(std::get<mod_penman_steps>(s.method).eto, r.eto);

    s = {};
    r = calc_eto(summer_day_with(m_penman), &s);
    EXPECT_EQ(s.net_radiation.rn, net_rad_penman(r.rs, r.sun_ratio, s.ea, r.tmax, r.tmin));
    EXPECT_EQ(std::get<penman_steps>(s.method).eto, r.eto);

    s = {};
    r = calc_eto(summer_day_with(m_open_water), &s);
    EXPECT_EQ(s.net_radiation.rn, net_radiation(r.rs, s.rso, s.ea, r.tmax, r.tmin, 0.23f));
    EXPECT_EQ(std::get<open_water_steps>(s.method).eto, r.eto);

    s = {};
    r = calc_eto(summer_day_with(m_hargreaves), &s);
    EXPECT_EQ(s.net_radiation.rn, 0.0f); // no net radiation at all
    EXPECT_EQ(std::get<hargreaves_steps>(s.method).eto, r.eto);
}

// A warning ends the calculation: the steps after it stay empty.
TEST(CalcSteps, AWarningLeavesTheLaterStepsEmpty)
{
    calc_inputs in = summer_day_with(m_penman_monteith);
    in.par_tenths[p_sunshine] = 240; // above the day length
    calc_steps s;
    ASSERT_EQ(calc_eto(in, &s).outcome, calc_outcome::warning);
    EXPECT_GT(s.ea, 0.0f); // humidity came before the sunshine check
    // Zero and the empty alternative below are the starting values, which here mean that these
    // steps were not reached.
    EXPECT_EQ(s.pressure, 0.0f);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(s.method));
}

// The error names its cause; only a negative vapour pressure from the psychrometer
// gets the message about the wet bulb.
TEST(CalcSteps, AnErrorCarriesItsCause)
{
    calc_inputs in = summer_day_with(m_penman);
    in.psychrometer = true;
    in.par_tenths[p_twet] = 0; // far below the dry bulb
    calc_result r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::error);
    EXPECT_EQ(r.fault, calc_fault::negative_vapour_pressure);
    // The fault code is the same in the next case, so the text is what tells a psychrometer cause
    // from any other.
    EXPECT_NE(r.error_text.find("psychrometer readings is negative"), std::string::npos);

    in = summer_day_with(m_penman);
    in.par_tenths[p_rh] = -500; // only a direct caller can send this
    r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::error);
    EXPECT_EQ(r.fault, calc_fault::negative_vapour_pressure);
    EXPECT_NE(r.error_text.find("could not be completed (negative vapour pressure)"), std::string::npos);

    in = summer_day_with(7);
    // 7 is past the five listed methods. It must come back as an error result with its own fault
    // code, and no exception may reach the caller.
    r = calc_eto(in);
    ASSERT_EQ(r.outcome, calc_outcome::error);
    EXPECT_EQ(r.fault, calc_fault::unknown_method);
}

} // namespace
} // namespace vapomir
