// The tables of reading options and outputs: defaults, refusals and names.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/schema/record_schema.h"

namespace vapomir {
namespace {

// Checks the option and output tables against the struct and the names that depend on them. An
// option row carries its words, its help and a variant whose alternatives hold a member pointer
// and a default, so a generic lambda can treat options of different kinds in one loop. option_of
// finds a row by its words and gives null when there is none. The refusal test uses it to reach a
// field, sets that one value and compares the message in both spellings; a further test makes sure
// no number option lacks such cases.
const reading_option* option_of(std::string_view words)
{
    for (const reading_option& o : reading_option_table)
        if (o.words == words)
            return &o;
    return nullptr;
}

TEST(ReadingOptionTable, DefaultsAreThoseOfTheStruct)
{
    // Two sources of defaults: the struct's own initializers and the table. Both are compared with
    // the table's value, so a default changed in one place alone fails.
    const reading_options plain{}, from_table = default_reading_options();
    for (const reading_option& o : reading_option_table)
        std::visit(
            [&](const auto& kind) {
                // Reads as plain.*(kind.field): the member pointer is taken from the row, then
                // applied to the struct.
                EXPECT_EQ(plain.*kind.field, kind.default_value) << o.words;
                EXPECT_EQ(from_table.*kind.field, kind.default_value) << o.words;
            },
            o.value);
}

TEST(ReadingOptionTable, EachOptionHasAFieldAndWordsOfItsOwn)
{
    std::set<std::string_view> words;
    std::set<std::size_t> fields; // a field by its offset in the struct
    const reading_options opt{};
    for (const reading_option& o : reading_option_table) {
        // insert reports false in second when the value was already there, which is how a
        // duplicate is caught.
        EXPECT_TRUE(words.insert(o.words).second) << o.words;
        const auto offset = std::visit(
            [&](const auto& kind) {
                // Pointers to members of different types cannot share one set, so each field
                // becomes its distance in bytes from the start of opt. Two rows that point at one
                // field give the same distance.
                return static_cast<std::size_t>(reinterpret_cast<const char*>(&(opt.*kind.field)) -
                                                reinterpret_cast<const char*>(&opt));
            },
            o.value);
        EXPECT_TRUE(fields.insert(offset).second) << o.words;
        EXPECT_FALSE(o.help.empty()) << o.words;
        // Lower-case letters and hyphens alone, so that turning hyphens into underscores gives a
        // valid Python name.
        EXPECT_EQ(o.words.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string_view::npos) << o.words;
    }
}

TEST(ReadingOptionTable, NamesAreSpelledForTheCommandLineAndForPython)
{
    EXPECT_EQ(option_name("psychrometer-coefficient", option_spelling::command_line), "--psychrometer-coefficient");
    EXPECT_EQ(option_name("psychrometer-coefficient", option_spelling::python), "psychrometer_coefficient");
    EXPECT_EQ(option_name("krs", option_spelling::python), "krs");
}

// Each number option just outside and at the ends of its range; "" where it is taken.
struct refusal_case {
    std::string_view words;
    double value;
    const char* command_line;
    const char* python;
};
const double nan = std::nan("");
// NaN compares false with everything, so a check written as x < min || x > max would let it
// through; the nan rows require a refusal. Either Angstrom coefficient out of range gives the
// message that names both. The psychrometer range is open at its lower end: 0 is refused and 1e-9
// is taken.
const refusal_case refusal_cases[] = {
    {"wind-height", 0.4999, "--wind-height must be between 0.5 and 100 m", "wind_height must be between 0.5 and 100 m"},
    {"wind-height", 100.001, "--wind-height must be between 0.5 and 100 m", "wind_height must be between 0.5 and 100 m"},
    {"wind-height", nan, "--wind-height must be between 0.5 and 100 m", "wind_height must be between 0.5 and 100 m"},
    {"wind-height", 0.5, "", ""},
    {"wind-height", 100, "", ""},
    {"angstrom-a", -0.001, "--angstrom-a and --angstrom-b must be between 0 and 1",
     "angstrom_a and angstrom_b must be between 0 and 1"},
    {"angstrom-a", 1.001, "--angstrom-a and --angstrom-b must be between 0 and 1",
     "angstrom_a and angstrom_b must be between 0 and 1"},
    {"angstrom-a", 0, "", ""},
    {"angstrom-a", 1, "", ""},
    {"angstrom-b", -0.001, "--angstrom-a and --angstrom-b must be between 0 and 1",
     "angstrom_a and angstrom_b must be between 0 and 1"},
    {"angstrom-b", nan, "--angstrom-a and --angstrom-b must be between 0 and 1",
     "angstrom_a and angstrom_b must be between 0 and 1"},
    {"angstrom-b", 0, "", ""},
    {"angstrom-b", 1, "", ""},
    {"krs", -0.001, "--krs must be between 0 and 1", "krs must be between 0 and 1"},
    {"krs", 1.001, "--krs must be between 0 and 1", "krs must be between 0 and 1"},
    {"krs", 0, "", ""},
    {"krs", 1, "", ""},
    {"tdew-offset", -0.001, "--tdew-offset must be between 0 and 20 deg C", "tdew_offset must be between 0 and 20 deg C"},
    {"tdew-offset", 20.001, "--tdew-offset must be between 0 and 20 deg C", "tdew_offset must be between 0 and 20 deg C"},
    {"tdew-offset", 0, "", ""},
    {"tdew-offset", 20, "", ""},
    {"psychrometer-coefficient", 0, "--psychrometer-coefficient must be above 0 and at most 0.01",
     "psychrometer_coefficient must be above 0 and at most 0.01"},
    {"psychrometer-coefficient", 0.01001, "--psychrometer-coefficient must be above 0 and at most 0.01",
     "psychrometer_coefficient must be above 0 and at most 0.01"},
    {"psychrometer-coefficient", 1e-9, "", ""},
    {"psychrometer-coefficient", 0.01, "", ""},
};

TEST(ReadingOptionTable, EachNumberIsRefusedOutsideItsRangeAsTheUserWroteIt)
{
    for (const auto& c : refusal_cases) {
        const reading_option* o = option_of(c.words);
        // ASSERT, not EXPECT: the pointer is dereferenced just below, so the test must stop on
        // words that are not in the table.
        ASSERT_NE(o, nullptr) << c.words;
        // Fresh defaults for each case leave the value set next as the sole possible cause of a
        // refusal.
        reading_options opt{};
        // std::get throws if the row is not a number option, so refusal_cases can name number
        // options only.
        opt.*std::get<number_option>(o->value).field = c.value;
        EXPECT_EQ(reading_options_problem(opt, option_spelling::command_line), c.command_line)
            << c.words << " " << c.value;
        EXPECT_EQ(reading_options_problem(opt, option_spelling::python), c.python) << c.words << " " << c.value;
    }
}

TEST(ReadingOptionTable, EveryNumberOptionHasRefusalCases)
{
    for (const reading_option& o : reading_option_table) {
        if (o.kind() != option_kind::number)
            continue;
        // A number option added to the table without rows in refusal_cases counts 0 and fails
        // here, instead of going untested.
        const auto cases = std::ranges::count_if(refusal_cases, [&](const auto& c) { return c.words == o.words; });
        EXPECT_GE(cases, 4) << o.words << ": a value below, one above and both ends";
    }
}

TEST(ReadingOptionTable, TheFirstOptionOutOfRangeIsTheOneNamed)
{
    // Three values are out of range at once, yet the message must name wind-height alone.
    // Designated initializers have to follow the order in which the struct declares its fields.
    const reading_options opt{.wind_height = 0, .krs = 2, .tdew_offset = -1};
    EXPECT_EQ(reading_options_problem(opt, option_spelling::command_line),
              "--wind-height must be between 0.5 and 100 m");
}

TEST(OutputTable, NamesAreDistinctAndPythonPlacesArrangeThemAll)
{
    std::set<std::string_view> names;
    std::vector<int> places;
    for (const output_info& o : output_table) {
        EXPECT_TRUE(names.insert(o.name).second) << o.name;
        places.push_back(o.python_place);
    }
    // The table need not be in Python's order, so the places are sorted first. They must then read
    // 0, 1, 2 and so on: a place used twice or left out, as in 0, 2, 2, differs from its index.
    std::ranges::sort(places);
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(places[i], static_cast<int>(i));
}

} // namespace
} // namespace vapomir
