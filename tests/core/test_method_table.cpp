// The method table is the one place a method is described: the names it is asked by,
// its family, and the details rows it fills must agree with what the calculation does.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/schema/methods.h"
#include "core/historical/presentation.h"
#include "core/record/record.h"

using namespace vapomir;

namespace {

TEST(MethodTable, EveryMethodIsFoundByItsKeyAndNameInAnyCase)
{
    // insert gives false in second when the value is already there, which is how a repeated key or
    // name is caught.
    std::set<std::string_view> keys, names;
    for (std::size_t i = 0; i < method_table.size(); ++i) {
        const method_info& m = method_table[i];
        SCOPED_TRACE(std::string(m.key));
        EXPECT_TRUE(keys.insert(m.key).second) << "a key twice";
        EXPECT_TRUE(names.insert(m.name).second) << "a name twice";
        std::string shouted(m.name);
        // toupper is undefined for a negative value other than EOF, so each char goes through
        // unsigned char first.
        for (char& c : shouted)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Each lookup must give back the entry's own index i, so a method's number is its position
        // in the table and reordering entries renumbers the methods.
        for (const std::string_view text : {m.key, m.name, std::string_view(shouted)})
            EXPECT_EQ(method_by_name(text), std::optional<std::int16_t>(static_cast<std::int16_t>(i)));
        EXPECT_EQ(is_standard_method(static_cast<std::int16_t>(i)), m.family == method_family::standard);
        EXPECT_EQ(m.forms != nullptr, m.family == method_family::standard) << "equations for the standard ones only";
        EXPECT_NE(m.periods & period_daily, 0) << "every method calculates days";
    }
    // The match is on the whole text: a trailing space fails, and so does a number, which
    // method_of_text further down does take.
    for (const std::string_view text : {"", "penman monteith ", "fao-56", "8", "all"})
        EXPECT_EQ(method_by_name(text), std::nullopt) << text;
    // These are the values on either side of 0 to 7, and the largest an int16 can hold.
    for (const std::int16_t outside : {std::int16_t{-1}, std::int16_t{8}, std::int16_t{32767}}) {
        EXPECT_EQ(find_method(outside), nullptr);
        EXPECT_FALSE(is_standard_method(outside));
        EXPECT_EQ(any_method_name(outside), "");
    }
}

TEST(MethodTable, TheRefusalNamesEveryKeyAndTheNumbers)
{
    EXPECT_STREQ(method_refusal, "method must be hargreaves, penman-monteith, fao-penman, penman, open-water, "
                                 "fao56, asce-short, asce-tall or 0 to 7");
    // The refusal and the list of choices are separate texts; this keeps them in step when a
    // method is added or renamed.
    EXPECT_EQ(std::string("method must be ") + method_choices, method_refusal);
    // method_count stops short of the standard methods at 5 to 7, so a loop over every method
    // needs all_method_count, as the details test below uses.
    EXPECT_EQ(method_count, 5);
    EXPECT_STREQ(method_names[4], "Penman open water");
}

// A record that completes with every reading a method could use.
record full_record(std::int16_t method, bool monthly)
{
    record rec;
    auto& s = rec.station;
    s.method = method;
    s.latitude = 41.5;
    s.altitude = 300;
    s.monthly = monthly;
    // The same field holds a month, 1 to 12, or a day of the year, 1 to 366, depending on monthly.
    s.date_value = monthly ? 7 : 190;
    // Everything starts as missing, so a reading not set below counts as not given rather than as
    // a number.
    rec.readings.fill(no_value);
    auto& r = rec.readings;
    r[p_tmax] = 31.2;
    r[p_tmin] = 17.4;
    r[p_rh] = 55;
    r[p_sunshine] = 11.3;
    r[p_wind] = 180;
    r[p_tmean_prev] = 22;
    return rec;
}

// The rows a completed record fills, as numbers and as the texts of its details column,
// are the same rows, all of them rows its table entry names.
TEST(MethodTable, DetailsNumbersFillTheRowsTheTextsFill)
{
    // One calculator serves all the runs, so a row left over from an earlier method would show up
    // as a mismatch between the two sets.
    record_calculator calc;
    for (std::int16_t m = 0; m < std::int16_t(all_method_count); ++m) {
        for (const bool monthly : {false, true}) {
            // A method whose table entry lacks the monthly bit is run for days only.
            if (monthly && !(method_of(m).periods & period_monthly))
                continue;
            SCOPED_TRACE(testing::Message() << any_method_name(m) << (monthly ? " monthly" : " daily"));
            const record_result& res = calc.run(full_record(m, monthly));
            ASSERT_EQ(res.status, record_status::completed) << res.message;
            details_numbers numbers;
            calc.details_numbers(numbers);
            // The texts come from a different source for a standard method, so the calculator is
            // asked which kind it ran before either is read.
            const auto cells = calc.ran_standard() ? standard_details_cells(m, calc.standard())
                                                   : details_cells(calc.inputs(), calc.details());
            std::set<int> text_rows, number_rows;
            // The method row holds a name and has no number to match, so it is left out of the
            // comparison.
            for (const auto& [row, text] : cells)
                if (row != row_number(details_row::method))
                    text_rows.insert(row);
            // NaN marks a row the calculation did not fill.
            for (int row = 0; row < details_rows; ++row)
                if (!std::isnan(numbers[static_cast<std::size_t>(row)])) {
                    number_rows.insert(row);
                    // Bit number row of the mask stands for that row, so row 3 is tested with 1 <<
                    // 3 = 8. The check goes one way: the table may name a row that this record
                    // leaves empty.
                    EXPECT_TRUE(method_of(m).details & (details_mask{1} << row)) << "row " << row;
                }
            EXPECT_EQ(number_rows, text_rows);
            EXPECT_EQ(numbers[static_cast<std::size_t>(row_number(details_row::eto))], res.eto);
        }
    }
    // The calculator has just completed other records; after a refused one it must give NaN in
    // every row, not the numbers of the last success.
    record refused = full_record(m_fao56, false);
    refused.readings[p_tmax] = no_value;
    ASSERT_NE(calc.run(refused).status, record_status::completed);
    details_numbers numbers;
    calc.details_numbers(numbers);
    for (const double v : numbers)
        EXPECT_TRUE(std::isnan(v));
}

// The station's rules give the texts a record shows and the yes or no a block of
// records takes, from one statement of each.
TEST(StationChecks, TheTextsAndTheVerdictAgree)
{
    const auto station = [](std::int16_t method, double latitude, double altitude, double date, bool monthly) {
        record_station s;
        s.method = method;
        s.latitude = latitude;
        s.altitude = altitude;
        s.date_value = date;
        s.monthly = monthly;
        return s;
    };
    // Each case breaks a rule just past its edge, such as month 13, day 0 or day 190.5. Several
    // reasons are joined with "; " in the order method, latitude, altitude, date, and a missing
    // value is reported as missing, not as out of range.
    const struct {
        record_station s;
        std::string reasons;
    } cases[] = {
        {station(m_fao56, 40, 100, 190, false), ""},
        {station(m_hargreaves, 40, 100, 12, true), ""},
        {station(8, 40, 100, 190, false), method_refusal},
        {station(-1, no_value, 100, 190, false), std::string(method_refusal) + "; No value for latitude"},
        {station(m_penman, 40, no_value, no_value, false), "No value for altitude; No value for day"},
        {station(m_fao56, 40, 100, 13, true), "month must be a whole number from 1 to 12"},
        {station(m_fao56, 40, 100, 190.5, false), "day must be a whole number from 1 to 366"},
        {station(m_asce_tall, 40, 100, 0, false), "day must be a whole number from 1 to 366"},
    };
    for (const auto& c : cases) {
        // The message starts empty for each case, so an accepted station is one that adds nothing
        // to it.
        std::string message;
        add_station_reasons(c.s, message);
        EXPECT_EQ(message, c.reasons);
        EXPECT_EQ(station_accepted(c.s), c.reasons.empty()) << c.reasons;
    }
}

} // namespace

// The one lookup every face uses: the batch tool, the record window and Python.
TEST(MethodTable, MethodOfTextTakesKeysNamesAndIndexes)
{
    // Numbers are taken as text here, even with spaces around them, and a key and a full name lead
    // to the same index: "fao56" and "FAO-56 Penman-Monteith" both give 5.
    const struct {
        const char* text;
        int method;
    } cases[] = {
        {"hargreaves", 0}, {"Penman-Monteith", 1}, {"penman monteith", 1}, {"FAO-PENMAN", 2},
        {"FAO Modified Penman", 2}, {"penman", 3}, {"open-water", 4}, {"4", 4}, {" 0 ", 0},
        {"fao56", 5}, {"ASCE-short", 6}, {"asce-tall", 7}, {"7", 7}, {"FAO-56 Penman-Monteith", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(method_of_text(c.text), c.method) << c.text;
    // Numbers just outside 0 to 7 are refused like unknown words, and so is an empty text, which
    // must not fall back to method 0.
    for (const char* bad : {"", "8", "-1", "all", "pm"})
        EXPECT_FALSE(method_of_text(bad)) << bad;
}
