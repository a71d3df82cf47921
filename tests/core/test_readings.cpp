// How a reading is shown, and how a typed reading is committed or refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/historical/readings.h"

namespace vapomir {
namespace {

// Checks the readings as whole tenths, from the range table through display to the commit of typed
// text. The same minimum and maximum serve as the limits given to commit_reading and as the
// numbers in its refusal message, so -200 and 500 appear as -20.0 and 50.0. A commit either gives
// a rounded value or a message, and the tests compare the one that applies.
TEST(Readings, RangesAndRefusalTexts)
{
    const std::vector<std::pair<reading_range, std::string>> rows = {
        {{-200, 500}, "Value must be between -20.0 and 50.0"},
        {{-200, 500}, "Value must be between -20.0 and 50.0"},
        {{-200, 500}, "Value must be between -20.0 and 50.0"},
        {{-200, 500}, "Value must be between -20.0 and 50.0"},
        {{0, 1000}, "Value must be between .0 and 100.0"},
        {{0, 240}, "Value must be between .0 and 24.0"},
        {{0, 300}, "Value must be between .0 and 30.0"},
        {{0, 10000}, "Value must be between .0 and 1000.0"},
    };
    // rows is indexed by parameter, so it needs an entry for each one up to param_count; a new
    // parameter needs a new row here, or the index runs past the end.
    for (int i = 0; i < param_count; ++i) {
        SCOPED_TRACE(i);
        const auto& [range, message] = rows[static_cast<std::size_t>(i)];
        const reading_range& actual = reading_ranges[static_cast<std::size_t>(i)];
        EXPECT_EQ(actual.min, range.min);
        EXPECT_EQ(actual.max, range.max);
        EXPECT_EQ(range_message(actual.min, actual.max), message);
    }
}

TEST(Readings, TextOfAScrollValue)
{
    // For -5 and -1 the whole part is 0, which has no sign of its own, so the minus must be
    // written separately. Zero is "0.0" here but ".0" in a range message.
    const std::vector<std::pair<std::int16_t, std::string>> cases = {
        {-200, "-20.0"}, {5, "0.5"}, {0, "0.0"}, {10000, "1000.0"},
        {123, "12.3"}, {253, "25.3"}, {-5, "-0.5"}, {-1, "-0.1"},
    };
    for (const auto& [tenths, text] : cases)
        EXPECT_EQ(reading_text(tenths), text) << tenths;
}

struct commit_case {
    std::string text;
    std::int16_t min, max;
    bool accepted;
    std::int16_t value;
};

TEST(Readings, CommitTypedText)
{
    // The typed number is multiplied by ten, tested against the limits and then rounded: 12.25
    // gives 122.5 and the even 122, 12.35 gives 123.5 and 124. Since the test comes first, "-0.04"
    // is -0.4, refused when the minimum is 0 but rounded to 0 when it is -200.
    const std::vector<commit_case> cases = {
        {"12.34", -200, 500, true, 123},
        {"12.25", -200, 500, true, 122}, // ties to even
        {"12.35", -200, 500, true, 124},
        {"12.45", -200, 500, true, 124},
        {"-12.35", -200, 500, true, -124},
        {"50", -200, 500, true, 500},
        {"-20", -200, 500, true, -200},
        {"50.04", -200, 500, false, 0},  // the test uses 500.4, not the rounded 500
        {"-20.04", -200, 500, false, 0},
        {"-0.04", -200, 500, true, 0},
        {"-0.04", 0, 1000, false, 0},
        {"24.01", 0, 240, false, 0},
        {"", -200, 500, true, 0},        // no number reads as 0
        {"abc", 0, 1000, true, 0},
        {"  7.5 km", 0, 10000, true, 75},
        {"1e2", 0, 10000, true, 1000},
        {"1e999", 0, 10000, false, 0},   // huge numbers are simply out of range
        {"1e39", -200, 500, false, 0},
        {"-1e39", -200, 500, false, 0},
        {"1e4", -200, 500, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE('"' + c.text + '"');
        const commit_result r = commit_reading(c.text, c.min, c.max);
        EXPECT_EQ(r.accepted, c.accepted);
        if (c.accepted)
            EXPECT_EQ(r.value, c.value);
        else
            EXPECT_EQ(r.message, range_message(c.min, c.max));
    }
}

TEST(Readings, RefusalMessageText)
{
    // Written out in full, because the refusals above are compared with range_message's own
    // output.
    EXPECT_EQ(commit_reading("50.04", -200, 500).message, "Value must be between -20.0 and 50.0");
    EXPECT_EQ(commit_reading("-0.04", 0, 1000).message, "Value must be between .0 and 100.0");
}

} // namespace
} // namespace vapomir
