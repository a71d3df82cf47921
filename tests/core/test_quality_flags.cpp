// The quality flags of a record's readings: each rule at its edge, several at once in
// their order, and the same flags whatever the method, its result left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "core/standard/fao56.h"
#include "core/record/quality_flags.h"
#include "core/record/record.h"

using namespace vapomir;

namespace {

// A clean summer day at Brussels (FAO-56 Example 18), with every reading given.
record clean_day(std::int16_t method = m_fao56)
{
    // Each value passes the rules, so a flag in a test comes from what that test changed. Some
    // margins are narrow: tdew 11 may rise to tmin + 2 = 14.3 before it is flagged.
    record rec;
    auto& s = rec.station;
    s.method = method;
    s.latitude = 50.8;
    s.altitude = 100;
    s.date_value = 187;
    // The wind rows give their speeds in m/s and rely on this unit; the km/day row replaces it.
    s.options.wind = wind_unit::m_per_s;
    auto& r = rec.readings;
    r[p_tmax] = 21.5;
    r[p_tmin] = 12.3;
    r[p_tdry] = 18;
    r[p_twet] = 14;
    r[p_rh] = 70;
    r[p_sunshine] = 9.25;
    r[p_radiation] = 22.07;
    r[p_wind] = 2.8;
    r[p_tdew] = 11;
    r[p_rhmax] = 84;
    r[p_rhmin] = 63;
    r[p_ea] = 1.4;
    r[p_tmean_prev] = 15;
    r[p_tmean_next] = 17;
    return rec;
}

// The day's Ra, Rso and N by FAO-56 eqs. 21, 34 and 37, as the flags take them.
const fao56::solar_day brussels_sun = fao56::solar_geometry(50.8, 187);
// Defined after brussels_sun in the same file, so Ra is ready when this is computed. At 100 m eq.
// 37 gives Rso = 0.752 Ra, so 1.1 Rso is about 0.83 Ra: radiation above Ra raises both radiation
// flags, while a value just over 1.1 Rso raises one.
const double brussels_rso = fao56::clear_sky_radiation(100.0, brussels_sun.ra);

// Comparing the joined text checks which rules fired and the order of their names in one step; no
// flags gives an empty string.
std::string flags_of(const record& rec)
{
    return quality_flag_text(quality_flags_of(rec));
}

// One row: change is applied to a fresh clean day, and flags is the whole text expected, so an
// extra flag fails the row too. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores.
struct flag_case {
    std::string name;
    std::function<void(record&)> change;
    std::string flags;
};

// The rows below run as Rules/QualityFlags, a suite apart from the plain TESTs named QualityFlags,
// which have no parameter to read.
class QualityFlags : public testing::TestWithParam<flag_case> {};

TEST_P(QualityFlags, FlagTheReadings)
{
    record rec = clean_day();
    GetParam().change(rec);
    EXPECT_EQ(flags_of(rec), GetParam().flags);
}

void set(record& rec, int reading, double v)
{
    // Nothing checks the value on its way in, which lets a row store -99 or a humidity of 104.
    rec.readings[static_cast<std::size_t>(reading)] = v;
}

// Where a limit has a pair of rows, the one at or just inside it expects no flag and the one just
// past it does. One change can fire two rules: tmin -99 is out of range and also puts tdew 11
// above -97. Other rows move a second reading to keep a rule quiet: with tmin at 20, tdew 21.6 is
// above tmax but still below tmin + 2 = 22, and range_edges lowers tdew along with tmin. The text
// follows a fixed order, not the order of the set calls.
INSTANTIATE_TEST_SUITE_P(
    Rules, QualityFlags,
    testing::Values(
        flag_case{"clean", [](record&) {}, ""},
        flag_case{"every_reading_missing", [](record& r) { r.readings.fill(no_value); }, ""},
        flag_case{"tmax_equal_to_tmin", [](record& r) { set(r, p_tmin, 21.5); }, ""},
        flag_case{"tmax_below_tmin", [](record& r) { set(r, p_tmin, 21.6); }, "tmax<tmin"},
        flag_case{"rh_at_100", [](record& r) { set(r, p_rh, 100); }, ""},
        flag_case{"rh_above_100", [](record& r) { set(r, p_rh, 100.1); }, "rh>100"},
        flag_case{"rhmax_above_100", [](record& r) { set(r, p_rhmax, 103); }, "rh>100"},
        flag_case{"rhmin_above_100", [](record& r) { set(r, p_rhmin, 101); }, "rh>100"},
        flag_case{"ea_at_saturation",
                  [](record& r) { set(r, p_ea, fao56::saturation_vapour_pressure(21.5)); }, ""},
        flag_case{"ea_above_saturation",
                  [](record& r) { set(r, p_ea, std::nextafter(fao56::saturation_vapour_pressure(21.5), 9.0)); },
                  "ea>es"},
        flag_case{"dew_point_above_tmax",
                  [](record& r) {
                      set(r, p_tmin, 20);
                      set(r, p_tdew, 21.6);
                  },
                  "ea>es"},
        flag_case{"rs_just_below_1_1_rso", [](record& r) { set(r, p_radiation, 1.1 * brussels_rso - 0.01); }, ""},
        flag_case{"rs_above_1_1_rso", [](record& r) { set(r, p_radiation, 1.1 * brussels_rso + 0.01); },
                  "rs>1.1rso"},
        flag_case{"rs_above_ra", [](record& r) { set(r, p_radiation, brussels_sun.ra + 0.01); },
                  "rs>1.1rso;rs>ra"},
        flag_case{"sunshine_just_below_n", [](record& r) { set(r, p_sunshine, brussels_sun.daylight - 0.01); }, ""},
        flag_case{"sunshine_above_n", [](record& r) { set(r, p_sunshine, brussels_sun.daylight + 0.01); },
                  "sunshine>n"},
        flag_case{"wind_at_30_m_s", [](record& r) { set(r, p_wind, 30); }, ""},
        flag_case{"wind_above_30_m_s", [](record& r) { set(r, p_wind, 30.1); }, "wind>30m/s"},
        flag_case{"wind_above_30_m_s_in_km_d",
                  [](record& r) {
                      // 30 m/s is 30 x 86.4 = 2592 km/day, so 2600 is just past the limit once the
                      // unit is taken into account.
                      r.station.options.wind = wind_unit::km_per_day;
                      set(r, p_wind, 2600); // 30.09 m/s
                  },
                  "wind>30m/s"},
        flag_case{"tdew_2_above_tmin", [](record& r) { set(r, p_tdew, 14.3); }, ""},
        flag_case{"tdew_more_than_2_above_tmin", [](record& r) { set(r, p_tdew, 14.4); }, "tdew>tmin+2"},
        flag_case{"fahrenheit_read_as_celsius",
                  [](record& r) {
                      set(r, p_tmax, 86);
                      set(r, p_tmin, 62);
                  },
                  "tmax-range;tmin-range"},
        flag_case{"missing_code_as_a_reading", [](record& r) { set(r, p_tmin, -99); }, "tdew>tmin+2;tmin-range"},
        flag_case{"negative_readings",
                  [](record& r) {
                      set(r, p_rh, -1);
                      set(r, p_sunshine, -0.5);
                      set(r, p_radiation, -2);
                      set(r, p_wind, -1);
                      set(r, p_ea, -0.1);
                  },
                  "rh-range;sunshine-range;radiation-range;wind-range;ea-range"},
        flag_case{"range_edges",
                  [](record& r) {
                      set(r, p_tmax, 55);
                      set(r, p_tmin, -50);
                      set(r, p_tdew, -50);
                      set(r, p_ea, 0);
                  },
                  ""},
        flag_case{"tdew_above_its_range",
                  [](record& r) {
                      set(r, p_tmax, 45);
                      set(r, p_tmin, 35);
                      set(r, p_tdew, 35.5);
                  },
                  "tdew-range"},
        flag_case{"several_in_order",
                  [](record& r) {
                      set(r, p_tmin, 22);
                      set(r, p_rh, 104);
                      set(r, p_wind, 31);
                      set(r, p_radiation, 45);
                      set(r, p_tmean_next, 60);
                  },
                  "tmax<tmin;rh>100;rs>1.1rso;rs>ra;wind>30m/s;tmean_next-range"},
        // Without a usable station or date the solar checks are left out, the others kept.
        flag_case{"no_latitude",
                  [](record& r) {
                      // 45 is above the day's Ra of about 41, and with a latitude it would raise
                      // both radiation flags, as in several_in_order. The humidity flag shows that
                      // the other rules still ran.
                      r.station.latitude = no_value;
                      set(r, p_radiation, 45);
                      set(r, p_rh, 101);
                  },
                  "rh>100"},
        flag_case{"day_out_of_range",
                  [](record& r) {
                      // One past 366, the last day of a leap year. On day 187 a sunshine of 23 h
                      // would exceed N, about 16 h, so the empty text shows that the check was
                      // skipped.
                      r.station.date_value = 367;
                      set(r, p_sunshine, 23);
                  },
                  ""},
        flag_case{"southern_winter",
                  [](record& r) {
                      // The latitude stays at 50.8 and this flag alone moves the station south,
                      // where day 187 is in winter. N falls from about 16.1 h to 24 - 16.1 = 7.9
                      // h, so 10 h is too much there though it would pass in the north.
                      r.station.south = true;
                      set(r, p_radiation, 12);
                      set(r, p_sunshine, 10);
                  },
                  "rs>1.1rso;rs>ra;sunshine>n"},
        flag_case{"a_month_takes_its_15th",
                  [](record& r) {
                      // With this set, date_value is a month number and no longer a day of the
                      // year, so the two must change together.
                      r.station.monthly = true;
                      // On the clean day's own date, 6 July, N is about 16.1 h and 16.0 would
                      // pass; on the 15th it is flagged.
                      r.station.date_value = 7; // 15 July: N 15.84 h at 50.8 N
                      set(r, p_sunshine, 16.0);
                  },
                  "sunshine>n"}),
    [](const testing::TestParamInfo<flag_case>& info) { return info.param.name; });

TEST(QualityFlags, EveryFlagHasItsOwnName)
{
    for (std::size_t i = 0; i < quality_flag_count; ++i)
        for (std::size_t j = i + 1; j < quality_flag_count; ++j)
            EXPECT_NE(quality_flag_names[i], quality_flag_names[j]);
    // Sets the lowest quality_flag_count bits, one for each flag: a count of 20 would shift by 12
    // and leave bits 0 to 19. This relies on a 32-bit mask and a count of at least 1. An empty
    // name between two others would show up as ";;".
    EXPECT_EQ(quality_flag_text(~quality_mask{0} >> (32 - quality_flag_count)).find(";;"), std::string::npos);
}

// The flags look at the readings, not at what a method takes of them.
TEST(QualityFlags, AreTheSameForEveryMethod)
{
    // The bound takes in the standard methods as well as the historical ones; the cast keeps both
    // sides of the comparison 16 bits wide.
    for (std::int16_t method = 0; method < std::int16_t(all_method_count); ++method) {
        record rec = clean_day(method);
        set(rec, p_tdew, 14.4);
        set(rec, p_radiation, 1.1 * brussels_rso + 0.01);
        // 14.4 is just over tmin + 2 = 14.3. The radiation is over 1.1 Rso but still under Ra, so
        // rs>ra must stay out.
        EXPECT_EQ(flags_of(rec), "rs>1.1rso;tdew>tmin+2") << method;
    }
}

} // namespace
