// The unit table: every unit's conversion against values known in both units.
#include <cmath>
#include <string_view>

#include <gtest/gtest.h>

#include "core/schema/record_schema.h"
#include "core/schema/units.h"

namespace vapomir {
namespace {

// Converts values with find_unit and to_base and compares them with figures worked out by hand,
// then checks how units are looked up, listed and tied to the readings. A unit is found by its
// measure and exact name together, so one name can stand for different conversions. Each measure
// has one base unit, first in its list, whose conversion must leave a value unchanged.
struct conversion_case {
    measure of;
    std::string_view unit;
    double value, in_base;
};

TEST(Units, ConvertKnownValues)
{
    // W/m2 appears under two measures: 250 * 0.0864 = 21.6 MJ/m2 for a day, and 680.5 * 0.0036 =
    // 2.4498 MJ/m2 for an hour. The Fahrenheit and kelvin rows also exercise the offset: (102.80 -
    // 32) * 5 / 9 = 39.333.
    const conversion_case cases[] = {
        {measure::temperature, "degC", 25.4, 25.4},
        {measure::temperature, "degF", 212, 100},
        {measure::temperature, "degF", -40, -40},
        {measure::temperature, "degF", 102.80, 39.333333333333333},
        {measure::temperature, "K", 273.15, 0},
        {measure::temperature, "K", 300, 26.85},
        {measure::radiation, "MJ/m2/d", 20, 20},
        {measure::radiation, "W/m2", 250, 21.6},
        {measure::radiation, "ly/d", 674.07, 28.22196276},
        {measure::radiation, "kWh/m2/d", 5, 18},
        {measure::wind, "km/d", 170, 170},
        {measure::wind, "m/s", 2, 172.8},
        {measure::wind, "km/h", 10, 240},
        {measure::wind, "mph", 4.80, 4.80 * 0.44704 * 86.4},
        {measure::wind, "kn", 1, 44.448},
        {measure::vapour_pressure, "kPa", 1.5, 1.5},
        {measure::vapour_pressure, "hPa", 15, 1.5},
        {measure::vapour_pressure, "mbar", 15, 1.5},
        {measure::altitude, "m", 1208.5, 1208.5},
        {measure::altitude, "ft", 1000, 304.8},
        {measure::sunshine, "h", 9.5, 9.5},
        // a period's mean rate, per hour
        {measure::hourly_radiation, "MJ/m2/h", 2.45, 2.45},
        {measure::hourly_radiation, "W/m2", 680.5, 2.4498},
        {measure::hourly_radiation, "ly/h", 61.16, 2.56064688},
        {measure::hourly_radiation, "kWh/m2/h", 0.5, 1.8},
        // CF spellings
        {measure::radiation, "W m-2", 250, 21.6},
        {measure::wind, "m s-1", 2, 172.8},
        {measure::hourly_radiation, "W m-2", 680.5, 2.4498},
    };
    for (const auto& c : cases) {
        const unit_info* u = find_unit(c.of, c.unit);
        // Must stop the test, because the next line dereferences u.
        ASSERT_NE(u, nullptr) << c.unit;
        // The tolerance is relative above 1 and absolute below it, so that an expected 0, as for
        // 273.15 K, still has some room.
        EXPECT_NEAR(to_base(*u, c.value), c.in_base, 1e-9 * std::max(1.0, std::abs(c.in_base))) << c.unit;
    }
}

TEST(Units, UnknownOrOfAnotherQuantityIsNotFound)
{
    // Names must match exactly: "degc" differs in case and "m/s " has a trailing blank. "kPa"
    // exists, but not as a wind unit.
    const std::pair<measure, std::string_view> cases[] = {
        {measure::temperature, "F"},     {measure::temperature, "degc"}, {measure::temperature, ""},
        {measure::radiation, "kJ/m2/d"}, {measure::wind, "m/s "},        {measure::wind, "kPa"},
        {measure::altitude, "km"},       {measure::sunshine, "min"},     {measure::vapour_pressure, "Pa"},
        // a day's amount is no hourly rate, nor the other way round
        {measure::hourly_radiation, "MJ/m2/d"}, {measure::hourly_radiation, "ly/d"}, {measure::radiation, "ly/h"},
    };
    for (const auto& [of, name] : cases)
        EXPECT_EQ(find_unit(of, name), nullptr) << name;
}

TEST(Units, TheCoreUnitIsTheIdentity)
{
    const std::pair<measure, std::string_view> base[] = {
        {measure::temperature, "degC"}, {measure::radiation, "MJ/m2/d"}, {measure::wind, "km/d"},
        {measure::vapour_pressure, "kPa"}, {measure::altitude, "m"},  {measure::sunshine, "h"},
        {measure::hourly_radiation, "MJ/m2/h"},
    };
    for (const auto& [of, name] : base) {
        const unit_info* u = find_unit(of, name);
        ASSERT_NE(u, nullptr) << name;
        // A scale of 1 and an offset of 0 leave 0.1 exactly as it was. Exact equality matters
        // because values already in the base unit must not shift.
        EXPECT_EQ(to_base(*u, 0.1), 0.1) << name; // bit for bit
    }
}

TEST(Units, QuantityOfEachReading)
{
    for (std::size_t r = 0; r < reading_names.size(); ++r) {
        const auto name = reading_names[r];
        const auto of = measure_of_reading(r);
        // The prefix covers rh, rhmax and rhmin, which have no measure and so no unit to choose. A
        // reading not named in these branches is expected to be a temperature, so adding one of
        // another kind means adding a branch here.
        if (name.starts_with("rh"))
            EXPECT_FALSE(of) << name;
        else if (name == "ea")
            EXPECT_EQ(of, measure::vapour_pressure);
        else if (name == "sunshine" || name == "radiation" || name == "wind")
            EXPECT_TRUE(of && *of != measure::temperature) << name;
        else
            EXPECT_EQ(of, measure::temperature) << name;
    }
    // The loop only requires that these three are not temperatures; here each is tied to its own
    // measure.
    EXPECT_EQ(measure_of_reading(p_wind), measure::wind);
    EXPECT_EQ(measure_of_reading(p_radiation), measure::radiation);
    EXPECT_EQ(measure_of_reading(p_sunshine), measure::sunshine);
}

TEST(Units, NamesForMessages)
{
    EXPECT_EQ(unit_names(measure::temperature), "degC, degF, K");
    // The CF spelling "m s-1" can be looked up but does not appear in this list.
    EXPECT_EQ(unit_names(measure::wind), "km/d, m/s, km/h, mph, kn");
    EXPECT_EQ(unit_names(measure::altitude), "m, ft");
}

// The list a unit drop-down offers: every unit of the measure and no other, the core's
// own first, each found again by its name (W/m2 is a different unit for a day and an hour).
TEST(Units, ListOfAMeasure)
{
    for (const measure m : {measure::temperature, measure::radiation, measure::hourly_radiation, measure::wind,
                            measure::vapour_pressure, measure::altitude, measure::sunshine}) {
        const auto units = units_of(m);
        ASSERT_FALSE(units.empty());
        // Scale 1 and offset 0 identify the base unit, which must come first.
        EXPECT_EQ(units.front()->scale, 1);
        EXPECT_EQ(units.front()->offset, 0);
        std::string names;
        for (const unit_info* u : units) {
            EXPECT_EQ(u->of, m);
            // Compares pointers, so the lookup must return the very same table entry and not
            // merely an equal one.
            EXPECT_EQ(find_unit(m, u->name), u);
            names.append(names.empty() ? "" : ", ").append(u->name);
        }
        // The joined names must equal unit_names, which keeps the list and the message text in the
        // same order with the same units.
        EXPECT_EQ(names, unit_names(m));
    }
}

} // namespace
} // namespace vapomir
