// A station record for the standard methods: which humidity, radiation and wind it
// gives, the estimates for missing data, every refusal text, and the wind for the
// historical methods.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/standard/fao56.h"
#include "core/record/record.h"
#include "core/standard/standard_record.h"

namespace vapomir {
namespace {

// Starts from one Brussels summer day, changes a few readings, options or station fields in it,
// and compares what run_standard leaves in a standard_outcome. The standard-method tests pass
// through run(), while the historical wind tests call historical_wind_run and record_calculator
// directly. A missing reading is a NaN throughout. Many expected values are worked out with the
// fao56 functions themselves, so those checks show which formula was chosen and with which
// arguments, not that the formula is right. Example 18 is compared with printed figures instead.
const double nan = std::nan("");

// Brussels, 6 July (FAO-56 Example 18) with every reading missing but the temperatures.
all_readings temperatures_only()
{
    all_readings r;
    // NaN marks a reading as missing. Zero would not do, because it is a real value: the polar
    // night case below sets radiation to 0 and it counts as measured.
    r.fill(nan);
    r[p_tmax] = 21.5;
    r[p_tmin] = 12.3;
    return r;
}

// A complete record that the standard methods accept. The wind is meant to be read with
// km_per_h_at_10m(); under default options the same 10 is taken as km/d at 2 m, which is harmless
// only in tests that do not look at the wind.
all_readings brussels()
{
    all_readings r = temperatures_only();
    r[p_rhmax] = 84;
    r[p_rhmin] = 63;
    r[p_sunshine] = 9.25;
    r[p_wind] = 10; // km/h at 10 m
    return r;
}

standard_station brussels_station()
{
    // With monthly false, date_value is the day of the year: 181 days to the end of June plus 6
    // gives 187. With monthly true the same field holds the month number. The latitude is unsigned
    // and the hemisphere comes from the south flag.
    return {.latitude = 50.8, .south = false, .altitude = 100, .monthly = false, .date_value = 187};
}

// Both settings are needed to read the wind of brussels(): 10 km/h is 2.778 m/s, and the factor
// from 10 m down to 2 m, 4.87 / ln(67.8 * 10 - 5.42) = 0.748, brings it to 2.078 m/s.
reading_options km_per_h_at_10m()
{
    reading_options o;
    o.wind = wind_unit::km_per_h;
    o.wind_height = 10;
    return o;
}

// The station comes by value, so a test can alter its own copy and pass it again. The outcome is
// returned even after a refusal, since its message is what many tests read.
standard_outcome run(std::int16_t method, const all_readings& r, const reading_options& o,
                     standard_station s = brussels_station())
{
    standard_outcome out;
    run_standard(method, s, r, o, out);
    return out;
}

TEST(StandardRecord, Example18FromTheStationsOwnReadings)
{
    const auto out = run(m_fao56, brussels(), km_per_h_at_10m());
    ASSERT_TRUE(out.completed) << out.message;
    EXPECT_EQ(standard_eto_text(m_fao56, out), "3.9 mm/d");
    EXPECT_NEAR(out.result.u2, 2.078, 0.0005); // FAO-56 Example 18: u2 = 2.078 m/s
    // Every input was in the record, so nothing may be listed as estimated.
    EXPECT_TRUE(out.estimated.empty());
}

TEST(StandardRecord, TallReferenceSaysETr)
{
    const auto out = run(m_asce_tall, brussels(), km_per_h_at_10m());
    ASSERT_TRUE(out.completed);
    EXPECT_EQ(standard_eto_text(m_asce_tall, out).substr(0, 4), "ETr ");
    // The outcome here is still the tall one; only the method argument differs. The label
    // therefore has to follow the method passed in, not the outcome.
    EXPECT_EQ(standard_eto_text(m_asce_short, out).find("ETr"), std::string::npos);
}

// FAO-56's order: psychrometer, dew point, RHmax and RHmin, RHmax, mean RH, ea.
TEST(StandardRecord, HumidityInTheOrderOfPreference)
{
    // Must use the altitude of brussels_station(), because the psychrometer rows are compared with
    // an ea that the record works out at that station's pressure.
    const double p = fao56::atmospheric_pressure(100);
    struct step {
        int reading;
        double value;
        double ea; // what the record gives with this reading and all the ones below it
    };
    // The rows go from the least to the most preferred reading, and r keeps the earlier ones, so
    // each row shows the new reading winning over those already there. After the rhmax row the
    // record holds ea, rh and rhmax, and rhmax with tmin decides; adding rhmin then brings in the
    // formula with both.
    const std::vector<step> below_first{
        {p_ea, 1.1, 1.1},
        {p_rh, 70, fao56::ea_from_rh_mean(21.5, 12.3, 70)},
        {p_rhmax, 84, fao56::ea_from_rh_max(12.3, 84)},
        {p_rhmin, 63, fao56::ea_from_rh_max_min(21.5, 12.3, 84, 63)},
        {p_tdew, 11, fao56::ea_from_tdew(11)},
        {p_twet, 15, fao56::ea_from_tdew(11)}, // the dry bulb is still missing
        {p_tdry, 20, fao56::ea_from_psychrometer(20, 15, p)},
    };
    all_readings r = brussels();
    // brussels() comes with both humidities. They are cleared so that ea alone decides in the
    // first row; left in place, they would win over ea and rh.
    r[p_rhmax] = r[p_rhmin] = nan;
    reading_options o;
    for (const auto& s : below_first) {
        SCOPED_TRACE(reading_names[static_cast<std::size_t>(s.reading)]);
        r[static_cast<std::size_t>(s.reading)] = s.value;
        const auto out = run(m_fao56, r, o);
        ASSERT_TRUE(out.completed) << out.message;
        EXPECT_DOUBLE_EQ(out.inputs.ea, s.ea);
    }
    o.psychrometer_coefficient = 0.0008;
    // r still holds every humidity reading from the loop, tdry and twet among them, so the
    // psychrometer is in use and only its coefficient changes.
    EXPECT_DOUBLE_EQ(run(m_fao56, r, o).inputs.ea, fao56::ea_from_psychrometer(20, 15, p, 0.0008));
}

TEST(StandardRecord, RadiationMeasuredThenSunshineThenEstimated)
{
    all_readings r = brussels();
    // The coefficients are set explicitly and repeated in the expected value, which shows that the
    // options reach the sunshine formula.
    reading_options o;
    o.angstrom_a = 0.2;
    o.angstrom_b = 0.55;
    auto out = run(m_fao56, r, o);
    EXPECT_EQ(out.inputs.radiation, standard::radiation_from::sunshine);
    EXPECT_DOUBLE_EQ(out.result.rs, fao56::solar_radiation_angstrom(9.25, out.result.daylight, out.result.ra, 0.2, 0.55));
    // The sunshine of 9.25 h stays in the record, so the second run shows measured radiation
    // taking precedence over it, unchanged and without the Angstrom coefficients.
    r[p_radiation] = 18.5;
    out = run(m_fao56, r, o);
    EXPECT_EQ(out.inputs.radiation, standard::radiation_from::measured);
    EXPECT_DOUBLE_EQ(out.result.rs, 18.5);
}

TEST(StandardRecord, EstimatesAreNamedAndTheRecordCompletes)
{
    reading_options o;
    // Without this flag the missing readings lead to a refusal, as the no_humidity case below
    // shows.
    o.estimate_missing = true;
    o.tdew_offset = 2;
    o.krs = 0.19;
    const auto out = run(m_fao56, temperatures_only(), o);
    ASSERT_TRUE(out.completed) << out.message;
    // The text lists humidity, radiation and wind in that order, joined by "; ".
    EXPECT_EQ(out.estimated, "ea from tmin; rs from temperature; wind 2 m/s");
    // The dew point is taken as tmin less the offset: 12.3 - 2 = 10.3 deg C.
    EXPECT_DOUBLE_EQ(out.inputs.ea, fao56::ea_from_tdew(12.3 - 2));
    // krs scales the square root of the day's temperature range, 21.5 - 12.3 = 9.2, so 0.19 *
    // 3.033 gives about 0.576 of the extraterrestrial radiation. The result is dereferenced, so
    // the function must have a value for these temperatures.
    EXPECT_DOUBLE_EQ(out.result.rs, *fao56::solar_radiation_temperature(21.5, 12.3, out.result.ra, 0.19));
    EXPECT_DOUBLE_EQ(out.result.u2, 2);
    // What the record holds is used; only the missing reading is estimated.
    all_readings r = temperatures_only();
    r[p_tdew] = 10;
    r[p_wind] = 3;
    o.wind = wind_unit::m_per_s;
    // o still asks for estimates, yet the dew point and the wind are now in the record, leaving
    // radiation as the one entry in the list.
    EXPECT_EQ(run(m_fao56, r, o).estimated, "rs from temperature");
}

TEST(StandardRecord, WindUnitsAndHeightGiveTheSameSpeedAtTwoMetres)
{
    all_readings r = brussels();
    struct unit_case {
        wind_unit unit;
        double reading; // 3 m/s in this unit
    };
    // 3 m/s is 3 * 3.6 = 10.8 km/h and 3 * 86.4 = 259.2 km/d. The conversions may round
    // differently, hence a tolerance in place of equality.
    for (const auto& c : std::vector<unit_case>{{wind_unit::m_per_s, 3}, {wind_unit::km_per_h, 10.8},
                                                {wind_unit::km_per_day, 259.2}}) {
        reading_options o;
        o.wind = c.unit;
        r[p_wind] = c.reading;
        // The height is still the default of 2 m here, so no height factor applies. At 10 m the
        // same reading comes down to about 2.244 m/s.
        EXPECT_NEAR(run(m_fao56, r, o).result.u2, 3, 1e-12);
        o.wind_height = 10;
        EXPECT_NEAR(run(m_fao56, r, o).result.u2, 3 * 4.87 / std::log(67.8 * 10 - 5.42), 1e-12);
    }
}

TEST(StandardRecord, HistoricalWindRunStaysAsReadAtTheDefaults)
{
    // At the defaults, km/d at 2 m, the reading has to come back untouched. Exact equality would
    // catch a needless conversion there and back that changed the last bit. Zero is a valid wind,
    // not a missing one.
    for (const double w : {0.0, 150.0, 31.3, 999.95})
        EXPECT_EQ(historical_wind_run(w, reading_options{}), w); // bit for bit
    reading_options o;
    o.wind = wind_unit::m_per_s;
    EXPECT_DOUBLE_EQ(historical_wind_run(2, o), 172.8);
    o.wind = wind_unit::km_per_h;
    EXPECT_DOUBLE_EQ(historical_wind_run(10, o), 240);
    o.wind_height = 10;
    // The height factor is linear in the speed, so the value for 1 m/s at 10 m, about 0.748,
    // serves as the factor: 240 km/d becomes about 179.5 km/d.
    EXPECT_DOUBLE_EQ(historical_wind_run(10, o), 240 * *fao56::wind_speed_2m(1, 10));
}

// A historical method's wind beyond the window's 1000 km/d at 2 m: its limit quoted as a
// reading of the column, in its unit and at its height; a reading just inside the quoted
// limit is taken, one just beyond it refused.
TEST(StandardRecord, HistoricalWindLimitIsQuotedInTheColumnsUnitAndHeight)
{
    struct wind_case {
        wind_unit unit;
        double height, inside, beyond;
        std::string message;
    };
    // Each quoted limit is 1000 km/d at 2 m taken back to the column. In m/s it is 1000 / 86.4 =
    // 11.57; at 10 m that is divided by 0.748, giving 15.47. At 3.5 m the factor is 0.8942 and the
    // limit 1118.32 km/d. The default column keeps its own wording, ".0 and 1000.0" with no unit.
    const std::vector<wind_case> cases = {
        {wind_unit::km_per_day, 2, 1000, 1000.1, "wind: Value must be between .0 and 1000.0"},
        {wind_unit::m_per_s, 2, 11.57, 11.58, "wind: Value must be between 0.00 and 11.57 m/s"},
        {wind_unit::km_per_h, 2, 41.66, 41.68, "wind: Value must be between 0.00 and 41.67 km/h"},
        {wind_unit::m_per_s, 10, 15.47, 15.48, "wind: Value must be between 0.00 and 15.47 m/s at 10 m"},
        {wind_unit::km_per_day, 3.5, 1118.3, 1118.4, "wind: Value must be between 0.00 and 1118.32 km/d at 3.5 m"},
    };
    // One record serves all the cases. Its other readings stay fixed and valid, so the wind and
    // its two options alone decide between completion and refusal.
    record rec;
    rec.station.method = m_penman_monteith;
    rec.station.latitude = 30;
    rec.station.date_value = 183;
    rec.readings.fill(nan);
    rec.readings[p_tmax] = 34.2;
    rec.readings[p_tmin] = 21.5;
    rec.readings[p_rh] = 55;
    rec.readings[p_sunshine] = 11.2;
    record_calculator calc;
    for (const wind_case& c : cases) {
        SCOPED_TRACE(c.message);
        rec.station.options.wind = c.unit;
        rec.station.options.wind_height = c.height;
        rec.readings[p_wind] = c.inside;
        // The second run sits in the failure message and is evaluated only when the comparison
        // fails.
        EXPECT_EQ(calc.run(rec).status, record_status::completed) << calc.run(rec).message;
        rec.readings[p_wind] = c.beyond;
        EXPECT_EQ(calc.run(rec).message, c.message);
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. change is a plain function pointer, so the lambdas cannot capture; they can still
// use nan because it has namespace scope.
struct refusal_case {
    const char* name;
    void (*change)(all_readings&, standard_station&, reading_options&);
    const char* message;
};

class StandardRefusals : public testing::TestWithParam<refusal_case> {};

TEST_P(StandardRefusals, NameTheReason)
{
    all_readings r = brussels();
    standard_station s = brussels_station();
    reading_options o = km_per_h_at_10m();
    // The record is complete and valid before this call, so the message compared below comes from
    // the change alone. The whole text is compared, which also catches an unexpected second
    // complaint.
    GetParam().change(r, s, o);
    const auto out = run(m_fao56, r, o, s);
    EXPECT_FALSE(out.completed);
    EXPECT_EQ(out.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    EveryText, StandardRefusals,
    testing::Values(
        refusal_case{"latitude", [](all_readings&, standard_station& s, reading_options&) { s.latitude = 90.5; },
                     "latitude: Value must be between 0.0 and 90.0"},
        refusal_case{"altitude", [](all_readings&, standard_station& s, reading_options&) { s.altitude = -501; },
                     "altitude: Value must be between -500.0 and 9000.0"},
        refusal_case{"tmax", [](all_readings& r, standard_station&, reading_options&) { r[p_tmax] = 60.01; },
                     "tmax: Value must be between -60.0 and 60.0"},
        refusal_case{"tmin", [](all_readings& r, standard_station&, reading_options&) { r[p_tmin] = -61; },
                     "tmin: Value must be between -60.0 and 60.0"},
        refusal_case{"tdry", [](all_readings& r, standard_station&, reading_options&) { r[p_tdry] = 70; },
                     "tdry: Value must be between -60.0 and 60.0"},
        refusal_case{"twet", [](all_readings& r, standard_station&, reading_options&) { r[p_twet] = -70; },
                     "twet: Value must be between -60.0 and 60.0"},
        refusal_case{"rh", [](all_readings& r, standard_station&, reading_options&) { r[p_rh] = 100.1; },
                     "rh: Value must be between 0.0 and 100.0"},
        refusal_case{"sunshine", [](all_readings& r, standard_station&, reading_options&) { r[p_sunshine] = 24.5; },
                     "sunshine: Value must be between 0.0 and 24.0"},
        refusal_case{"radiation", [](all_readings& r, standard_station&, reading_options&) { r[p_radiation] = 51; },
                     "radiation: Value must be between 0.0 and 50.0"},
        refusal_case{"wind_km_h", [](all_readings& r, standard_station&, reading_options&) { r[p_wind] = 361; },
                     "wind: Value must be between 0.0 and 360.0"},
        refusal_case{"wind_km_d",
                     [](all_readings& r, standard_station&, reading_options& o) {
                         // The range follows the unit: 100 m/s is 360 km/h or 8640 km/d. This case
                         // tries the lower end, which is 0 in all three.
                         o.wind = wind_unit::km_per_day;
                         r[p_wind] = -1;
                     },
                     "wind: Value must be between 0.0 and 8640.0"},
        refusal_case{"wind_m_s",
                     [](all_readings& r, standard_station&, reading_options& o) {
                         // The unit must change together with the reading: 100.5 is well inside
                         // the 360 allowed for the fixture's km/h, and out of range only as m/s.
                         o.wind = wind_unit::m_per_s;
                         r[p_wind] = 100.5;
                     },
                     "wind: Value must be between 0.0 and 100.0"},
        refusal_case{"tdew", [](all_readings& r, standard_station&, reading_options&) { r[p_tdew] = 61; },
                     "tdew: Value must be between -60.0 and 60.0"},
        refusal_case{"rhmax", [](all_readings& r, standard_station&, reading_options&) { r[p_rhmax] = 101; },
                     "rhmax: Value must be between 0.0 and 100.0"},
        refusal_case{"rhmin", [](all_readings& r, standard_station&, reading_options&) { r[p_rhmin] = -0.5; },
                     "rhmin: Value must be between 0.0 and 100.0"},
        refusal_case{"ea", [](all_readings& r, standard_station&, reading_options&) { r[p_ea] = 10.5; },
                     "ea: Value must be between 0.0 and 10.0"},
        refusal_case{"tmean_prev", [](all_readings& r, standard_station&, reading_options&) { r[p_tmean_prev] = 99; },
                     "tmean_prev: Value must be between -60.0 and 60.0"},
        refusal_case{"tmean_next", [](all_readings& r, standard_station&, reading_options&) { r[p_tmean_next] = -99; },
                     "tmean_next: Value must be between -60.0 and 60.0"},
        refusal_case{"infinite", [](all_readings& r, standard_station&, reading_options&) { r[p_tmax] = INFINITY; },
                     "tmax: Value must be between -60.0 and 60.0"},
        refusal_case{"two_at_once",
                     [](all_readings& r, standard_station& s, reading_options&) {
                         // Range complaints are gathered, the station's before the readings', and
                         // joined by "; ". An rhmin of 120 is also above the rhmax of 84, but with
                         // values out of range that comparison adds no message of its own.
                         s.latitude = 95;
                         r[p_rhmin] = 120;
                     },
                     "latitude: Value must be between 0.0 and 90.0; rhmin: Value must be between 0.0 and 100.0"},
        refusal_case{"tmin_above_tmax", [](all_readings& r, standard_station&, reading_options&) { r[p_tmin] = 22; },
                     "tmin is above tmax"},
        refusal_case{"rhmin_above_rhmax", [](all_readings& r, standard_station&, reading_options&) { r[p_rhmin] = 90; },
                     "rhmin is above rhmax"},
        refusal_case{"tdew_above_tmax", [](all_readings& r, standard_station&, reading_options&) { r[p_tdew] = 22; },
                     "tdew is above tmax: the dew point cannot be above the day's maximum"},
        refusal_case{"twet_above_tdry",
                     [](all_readings& r, standard_station&, reading_options&) {
                         // Both temperatures are within range, so the refusal comes from comparing
                         // them.
                         r[p_tdry] = 15;
                         r[p_twet] = 16;
                     },
                     "twet is above tdry: the wet bulb cannot be warmer than the dry bulb"},
        refusal_case{"negative_ea",
                     [](all_readings& r, standard_station&, reading_options&) {
                         // The wet bulb at -20 deg C allows about 0.12 kPa of vapour pressure,
                         // while the psychrometer term for 60 degrees of difference, at a
                         // coefficient of 0.0008 and 100 kPa, is about 4.8 kPa. rhmax and rhmin
                         // are still in the record, yet the result is a refusal and not a fall
                         // back to them.
                         r[p_tdry] = 40;
                         r[p_twet] = -20;
                     },
                     "ea from tdry and twet is negative: the wet bulb is too far below the dry bulb for the air "
                     "to hold any water vapour"},
        refusal_case{"no_humidity",
                     [](all_readings& r, standard_station&, reading_options&) { r[p_rhmax] = r[p_rhmin] = nan; },
                     "No value for humidity (tdry and twet, tdew, rhmax, rh or ea)"},
        refusal_case{"wet_bulb_alone_is_no_humidity",
                     [](all_readings& r, standard_station&, reading_options&) {
                         // A wet bulb needs its dry bulb, so once the relative humidities are gone
                         // this record counts as having no humidity at all.
                         r[p_rhmax] = r[p_rhmin] = nan;
                         r[p_twet] = 10;
                     },
                     "No value for humidity (tdry and twet, tdew, rhmax, rh or ea)"},
        refusal_case{"nothing_but_tmin",
                     [](all_readings& r, standard_station&, reading_options&) { r = temperatures_only(); r[p_tmax] = nan; },
                     "No value for tmax, humidity (tdry and twet, tdew, rhmax, rh or ea), radiation or sunshine, wind"},
        refusal_case{"polar_night_measured",
                     [](all_readings& r, standard_station& s, reading_options&) {
                         s.latitude = 80;
                         // Day 355 is 21 December, when the sun stays below the horizon at 80
                         // degrees north. The temperatures and dew point that follow suit such a
                         // day, so no other check refuses the record first.
                         s.date_value = 355;
                         r[p_tmax] = -20;
                         r[p_tmin] = -30;
                         r[p_rhmax] = r[p_rhmin] = nan;
                         r[p_tdew] = -32;
                         // Zero is a measured value here and takes precedence over the sunshine
                         // left from brussels(). Clear-sky radiation is zero too, so the ratio of
                         // the two that gives the cloudiness would be 0 / 0.
                         r[p_radiation] = 0;
                     },
                     "polar night: with no clear-sky radiation, measured radiation cannot give the cloudiness that "
                     "net longwave radiation needs"}),
    [](const testing::TestParamInfo<refusal_case>& info) { return info.param.name; });

TEST(StandardRecord, PolarDaySunshineCompletesAndPolarNightSunshineIsRefused)
{
    all_readings r = temperatures_only();
    r[p_tdew] = 5;
    r[p_sunshine] = 20;
    r[p_wind] = 3;
    reading_options o;
    o.wind = wind_unit::m_per_s;
    // Day 172 is 21 June, with the sun up for 24 hours at 78 degrees north, so 20 hours of
    // sunshine are possible.
    standard_station s{.latitude = 78, .south = false, .altitude = 10, .monthly = false, .date_value = 172};
    const auto day = run(m_fao56, r, o, s);
    ASSERT_TRUE(day.completed) << day.message;
    EXPECT_DOUBLE_EQ(day.result.daylight, 24);
    // The same date and latitude in the southern hemisphere is polar night, and the 20 hours
    // contradict it. Only the flag changes; the latitude stays positive.
    s.south = true;
    EXPECT_EQ(run(m_fao56, r, o, s).message, "sunshine recorded on a day of polar night, when the sun does not rise");
}

TEST(StandardRecord, AsceRefusesAMonthAndFao56TakesItsNeighbours)
{
    all_readings r = brussels();
    standard_station s = brussels_station();
    s.monthly = true;
    // With monthly set, 7 means July and no longer a day of the year.
    s.date_value = 7;
    EXPECT_EQ(run(m_asce_short, r, km_per_h_at_10m(), s).message, "this method calculates days, not months");
    r[p_tmean_prev] = 14;
    r[p_tmean_next] = 18;
    const auto month = run(m_fao56, r, km_per_h_at_10m(), s);
    ASSERT_TRUE(month.completed);
    // The soil heat flux of a month comes from the mean temperatures of its neighbours. By
    // FAO-56's formula it is 0.07 * (18 - 14) = 0.28 MJ/m2/d.
    EXPECT_DOUBLE_EQ(month.result.g, fao56::soil_heat_flux_month(14, 18));
    // Only the last four characters are compared, so the unit must end the text.
    EXPECT_EQ(standard_eto_text(m_fao56, month).substr(standard_eto_text(m_fao56, month).size() - 4), "mm/m");
}

TEST(StandardRecord, DetailsFillTheRowsTheHistoricalMethodsLeaveEmpty)
{
    const auto grass = run(m_fao56, brussels(), km_per_h_at_10m());
    std::vector<int> rows;
    for (const auto& [row, text] : standard_details_cells(m_fao56, grass))
        rows.push_back(row);
    // The cells must come in ascending row order, since whole vectors are compared. Rows 6, 10,
    // 16, 21 and 24 get no cell from this method.
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 17, 18, 19, 20, 22, 23, 25}));
    const auto tall = run(m_asce_tall, brussels(), km_per_h_at_10m());
    for (const auto& [row, text] : standard_details_cells(m_asce_tall, tall))
        EXPECT_TRUE(row != 22 && row != 23) << "the tall reference's resistances are in its Cn and Cd";
}

TEST(StandardRecord, OptionsOutOfRangeAreNamedAsTheUserWroteThem)
{
    // An empty text means the options are acceptable. Each case sets only the members it names and
    // leaves the others at their defaults, so one problem shows at a time. The last case puts its
    // values on permitted limits, which shows that those ends are included; the psychrometer
    // coefficient excludes its lower end, 0. A NaN height must be refused as well, although it
    // compares false with both limits.
    const struct {
        reading_options opt;
        const char* command_line;
        const char* python;
    } cases[] = {
        {{}, "", ""},
        {{.wind_height = 0.49}, "--wind-height must be between 0.5 and 100 m", "wind_height must be between 0.5 and 100 m"},
        {{.wind_height = std::nan("")}, "--wind-height must be between 0.5 and 100 m",
         "wind_height must be between 0.5 and 100 m"},
        {{.angstrom_b = 1.01}, "--angstrom-a and --angstrom-b must be between 0 and 1",
         "angstrom_a and angstrom_b must be between 0 and 1"},
        {{.krs = -0.1}, "--krs must be between 0 and 1", "krs must be between 0 and 1"},
        {{.tdew_offset = 20.5}, "--tdew-offset must be between 0 and 20 deg C",
         "tdew_offset must be between 0 and 20 deg C"},
        {{.psychrometer_coefficient = 0}, "--psychrometer-coefficient must be above 0 and at most 0.01",
         "psychrometer_coefficient must be above 0 and at most 0.01"},
        {{.wind_height = 100, .angstrom_a = 0, .angstrom_b = 1, .krs = 1, .tdew_offset = 20,
          .psychrometer_coefficient = 0.01},
         "", ""},
    };
    for (const auto& c : cases) {
        // The rule is the same for both spellings; only the option names in the text differ.
        EXPECT_EQ(reading_options_problem(c.opt, option_spelling::command_line), c.command_line);
        EXPECT_EQ(reading_options_problem(c.opt, option_spelling::python), c.python);
    }
}

TEST(StandardRecord, WindUnitsReadBackFromTheirTexts)
{
    // Going through wind_units covers a newly listed unit without a change here, provided its text
    // can be parsed back.
    for (const wind_unit u : wind_units)
        EXPECT_EQ(parse_wind_unit(wind_unit_text(u)), u);
    // "mph" is in the general unit table but is not a wind_unit, and the match is case-sensitive,
    // so both texts give an empty result.
    EXPECT_FALSE(parse_wind_unit("mph"));
    EXPECT_FALSE(parse_wind_unit("M/S"));
}

} // namespace
} // namespace vapomir
