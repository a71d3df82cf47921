/*
 * Holds the tables of reading options and of results, and derives from the option table the
 * defaults, the spelled names and the refusal texts. Each option row carries a pointer to the
 * field of reading_options it sets, so default_reading_options and reading_options_problem walk
 * the same rows and need no code per option. A failed range check goes through refusal, which
 * gathers the names, the range and the unit into one sentence. The tables are constant and nothing
 * else is shared between calls.
 */
#include "core/schema/record_schema.h"

#include <algorithm>
#include <charconv>

namespace vapomir {

// The row's type (number, flag or wind unit) chooses the variant's alternative. Row order decides
// which refusal comes first when several options are out of range. The two angstrom rows must keep
// equal ranges, since a refusal names both but prints the range of the one that failed. The
// defaults also stand as initializers in reading_options, which a plain reading_options{} uses
// without reading this table, so change both together.
const std::array<reading_option, reading_option_count> reading_option_table{{
    {"wind-unit", wind_unit_option{&reading_options::wind, wind_unit::km_per_day}, "",
     "Unit of the wind column: km/d (a wind run), m/s or\nkm/h"},
    {"wind-height", number_option{.field = &reading_options::wind_height, .default_value = 2, .range = {0.5, 100}},
     "m",
     "Height of the wind reading in metres (0.5 to 100);\n"
     "other than 2, converted to 2 m by FAO-56 eq. 47 for\n"
     "every method"},
    {"angstrom-a",
     number_option{.field = &reading_options::angstrom_a, .default_value = 0.25, .range = {0, 1},
                   .refusal_group = "angstrom"},
     "", "Angstrom a for radiation from sunshine (0 to 1)"},
    {"angstrom-b",
     number_option{.field = &reading_options::angstrom_b, .default_value = 0.50, .range = {0, 1},
                   .refusal_group = "angstrom"},
     "", "Angstrom b for radiation from sunshine (0 to 1)"},
    {"krs", number_option{.field = &reading_options::krs, .default_value = 0.16, .range = {0, 1}}, "",
     "Radiation from the temperature range: 0.16\ninland, 0.19 coastal (0 to 1)"},
    {"estimate-missing", flag_option{&reading_options::estimate_missing, false}, "",
     "Standard methods: estimate missing humidity,\n"
     "radiation and wind as FAO-56 allows, named in an\n"
     "estimated column"},
    {"tdew-offset", number_option{.field = &reading_options::tdew_offset, .default_value = 0, .range = {0, 20}},
     "deg C", "Estimated dew point: Tmin minus this, deg C (0 to\n20; 2 to 3 for arid stations)"},
    {"psychrometer-coefficient",
     number_option{.field = &reading_options::psychrometer_coefficient, .default_value = 0.000662,
                   .range = {.low = 0, .high = 0.01, .low_included = false}, .refusal_names_unit = false},
     "1/deg C",
     "apsy of FAO-56 eq. 16, 1/deg C (above 0 to 0.01):\n"
     "0.000662 ventilated, 0.000800 naturally\n"
     "ventilated, 0.001200 indoors"},
}};

// Rows are found by output_index, so a row and its enumerator must move together; a row too few
// would compile and leave a blank one at the end. The last number runs from 0 to 25 without
// repeats: day_no is fourth here but has place 2, third among the Python results.
const std::array<output_info, output_count> output_table{{
    {"status", "", batch_column::always, 0},
    {"message", "", batch_column::always, 1},
    {"estimated", "", batch_column::with_estimates, 9},
    {"day_no", "", batch_column::always, 2},
    {"rh", "%", batch_column::always, 5},
    {"rs", "MJ/m2/d", batch_column::always, 6},
    {"ra", "MJ/m2/d", batch_column::always, 7},
    {"max_sun", "h", batch_column::always, 8},
    {"eto", "mm/d", batch_column::always, 3},
    {"eto_text", "", batch_column::always, 4},
    {"latitude", "degrees_north", batch_column::never, 10},
    {"altitude", "m", batch_column::never, 11},
    {"tmax", "degC", batch_column::never, 12},
    {"tmin", "degC", batch_column::never, 13},
    {"sunshine", "h", batch_column::never, 14},
    {"sun_ratio", "1", batch_column::never, 15},
    {"wind", "km/d", batch_column::never, 16},
    {"soil_heat_flux", "MJ/m2/d", batch_column::never, 17},
    {"net_shortwave", "MJ/m2/d", batch_column::never, 18},
    {"net_longwave", "MJ/m2/d", batch_column::never, 19},
    {"net_radiation", "MJ/m2/d", batch_column::never, 20},
    {"slope", "kPa/degC", batch_column::never, 21},
    {"psychrometric_constant", "kPa/degC", batch_column::never, 22},
    {"es", "kPa", batch_column::never, 23},
    {"ea", "kPa", batch_column::never, 24},
    {"qc", "", batch_column::with_qc, 25}, // the quality flags (quality_flags.h)
}};

std::string_view wind_unit_text(wind_unit u)
{
    // km_per_day leaves the switch for the last return, so every path returns a text. With no
    // default label, a compiler can still warn of an enumerator left out.
    switch (u) {
    case wind_unit::m_per_s: return "m/s";
    case wind_unit::km_per_h: return "km/h";
    case wind_unit::km_per_day: break;
    }
    return "km/d";
}

std::optional<wind_unit> parse_wind_unit(std::string_view text)
{
    // Compares with the texts wind_unit_text writes, so reading and writing a unit cannot differ.
    // The match is exact: "KM/H" or "km/day" gives nothing.
    for (const wind_unit u : wind_units)
        if (text == wind_unit_text(u))
            return u;
    return std::nullopt;
}

std::string option_name(std::string_view words, option_spelling spelling)
{
    // A copy, because the words are a view of constant text and the Python spelling replaces
    // characters in place.
    std::string name(words);
    if (spelling == option_spelling::python) {
        std::ranges::replace(name, '-', '_');
        return name;
    }
    return "--" + name;
}

reading_options default_reading_options()
{
    reading_options opt;
    // One generic lambda serves all three kinds because each has a field and a default_value; a
    // new kind needs both names. opt.*kind.field means opt.*(kind.field), the member the row
    // points to.
    for (const reading_option& o : reading_option_table)
        std::visit([&opt](const auto& kind) { opt.*kind.field = kind.default_value; }, o.value);
    return opt;
}

namespace {

bool within(double v, const option_range& r)
{
    // An end that is not included refuses the bound itself: a psychrometer coefficient of 0 fails
    // here, while 0.01 passes the upper test.
    const bool above_low = r.low_included ? v >= r.low : v > r.low;
    const bool below_high = r.high_included ? v <= r.high : v < r.high;
    return above_low && below_high; // false for NaN
}

// The shortest text that reads back as the number: "0.5", "100", "0.01".
std::string number_text(double v)
{
    // The shortest form of a double takes at most 24 characters, so 32 always suffice and the
    // error code need not be read. to_chars writes no terminating zero, hence the string made from
    // two pointers.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return {text, end};
}

// "between 0 and 1", "above 0 and at most 0.01".
std::string range_text(const option_range& r)
{
    if (r.low_included && r.high_included)
        return "between " + number_text(r.low) + " and " + number_text(r.high);
    // Each end is worded by itself once either is excluded, so the psychrometer coefficient's
    // range reads "above 0 and at most 0.01".
    return (r.low_included ? "at least " : "above ") + number_text(r.low) + " and " +
           (r.high_included ? "at most " : "below ") + number_text(r.high);
}

// The option, or every option of its refusal group, as the refusal names them.
std::string refused_names(const reading_option& o, const number_option& number, option_spelling spelling)
{
    // Must come before the loop: an empty group would equal the empty group of every other
    // ungrouped number option, and all of them would be named.
    if (number.refusal_group.empty())
        return option_name(o.words, spelling);
    std::string names;
    for (const reading_option& other : reading_option_table) {
        // Null for flags and the wind unit, which have no group and are passed over. An angstrom_b
        // of 1.2 is thus refused as "angstrom_a and angstrom_b" in Python.
        const auto* n = std::get_if<number_option>(&other.value);
        if (n && n->refusal_group == number.refusal_group)
            names.append(names.empty() ? "" : " and ").append(option_name(other.words, spelling));
    }
    return names;
}

std::string refusal(const reading_option& o, const number_option& number, option_spelling spelling)
{
    std::string text = refused_names(o, number, spelling) + " must be " + range_text(number.range);
    // The unit follows the upper bound, as in "between 0.5 and 100 m". Options without a unit, or
    // with refusal_names_unit false, end at the number.
    if (number.refusal_names_unit && !o.unit.empty())
        text.append(" ").append(o.unit);
    return text;
}

} // namespace

std::string reading_options_problem(const reading_options& opt, option_spelling spelling)
{
    for (const reading_option& o : reading_option_table) {
        const auto* number = std::get_if<number_option>(&o.value);
        // Only number options have a range to check. NaN is refused too, since within is false for
        // it.
        if (number && !within(opt.*number->field, number->range))
            return refusal(o, *number, spelling);
    }
    return {};
}

} // namespace vapomir
