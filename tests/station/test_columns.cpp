/*
 * Checks how a header and a data line become a row's input, and how the row's refusals and
 * readings fare once a calculator runs on them. The row_fixture constructor maps the header,
 * prepares the row and builds the record, in that order. Tests then look at the prepared input,
 * the collected refusals or the result of a run. The station handed to it plays the part of the
 * tool's options, and cells left empty fall back on it. Tests of the header alone call map_columns
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "station/batch_run.h"
#include "station/columns.h"

using namespace vapomir;
using namespace vapomir::files;

namespace {

// Splits at every comma and knows nothing of quotes. A line of n commas gives n + 1 fields, so an
// empty line gives one empty field and a trailing comma gives an empty last one. The views point
// into the caller's text, which must outlive them.
std::vector<std::string_view> split(std::string_view line)
{
    std::vector<std::string_view> out;
    for (;;) {
        const auto cut = line.find(',');
        out.push_back(line.substr(0, cut));
        if (cut == std::string_view::npos)
            return out;
        line.remove_prefix(cut + 1);
    }
}

// The smallest station that a header without a latitude column can be used with; a bare station is
// refused for want of a latitude.
station with_latitude()
{
    station s;
    s.latitude = "30";
    return s;
}

// A row prepared from a header and one data line.
struct row_fixture {
    column_map map;
    prepared_row row;
    // Empty when the header was accepted. Otherwise the row and the record stay as constructed,
    // because neither is filled from a map that failed.
    std::string problem;

    station defaults;
    record rec;
    // A member, so that a test can still read inputs() after the run has returned.
    record_calculator calc;

    // The line may be a temporary, as in the date test, and the views that split makes of it end
    // with the declaration that builds the fixture.
    row_fixture(std::string_view header, std::string_view line, const station& s = with_latitude()) : defaults(s)
    {
        problem = map_columns(split(header), s, map).text;
        if (problem.empty()) {
            prepare_row(map, split(line), s, row);
            record_of(row, s, rec);
        }
    }
    // The row's own refusals: cells it cannot read.
    std::string refusal() const
    {
        // Joins several refusals with "; " and gives an empty string when there are none, which
        // the tests take as an accepted row.
        std::string text;
        for (const auto& r : row.refusals)
            text += (text.empty() ? "" : "; ") + r;
        return text;
    }
    // Those, then the reasons of the readings as the record gives them for Hargreaves
    // (whose only needs, the temperatures, the lines here give).
    std::string record_refusal()
    {
        // Replaces whatever method the row or the options gave, so this helper judges the readings
        // by the needs of Hargreaves only.
        rec.station.method = m_hargreaves;
        const auto& result = calc.run(rec, refusal());
        // The message counts only for a refused record; for any other status the helper returns an
        // empty string.
        return result.status == record_status::refused ? result.message : std::string{};
    }
};

} // namespace

// The unknown column "note" is no error but keeps its place: tmin is found at index 3 and the
// count is 5, not 4. A reading without a column is left at no_column.
TEST(Columns, NamesMatchWithoutCaseOrBlanks)
{
    column_map map;
    ASSERT_EQ(map_columns(split(" Day ,TMAX,note,Tmin,Hemisphere"), with_latitude(), map).text, "");
    EXPECT_EQ(map.day, 0);
    EXPECT_EQ(map.reading[p_tmax], 1);
    EXPECT_EQ(map.reading[p_tmin], 3);
    EXPECT_EQ(map.hemisphere, 4);
    EXPECT_EQ(map.reading[p_wind], no_column);
    EXPECT_EQ(map.count, 5u);
}

// The duplicate is reported in the spelling of its second appearance, TMAX, though the first was
// tmax.
TEST(Columns, HeadersThatCannotWork)
{
    station all = with_latitude();
    all.all_methods = true;
    station monthly = with_latitude();
    monthly.monthly = true;
    const struct {
        const char* header;
        station s;
        const char* problem;
    } cases[] = {
        {"id,tmax,tmin", with_latitude(), "no day, month or date column"},
        {"day,tmax,TMAX", with_latitude(), "column TMAX appears twice"},
        {"day,tmax", station{}, "no latitude: give --latitude or a latitude column"},
        {"day,method,tmax", all, "--method all cannot be used with a method column"},
        {"day,tmax", monthly, "monthly mode needs a month or date column"},
        {"month,tmax", with_latitude(), "daily mode needs a day or date column"},
    };
    for (const auto& c : cases) {
        column_map map;
        EXPECT_EQ(map_columns(split(c.header), c.s, map).text, c.problem) << c.header;
    }
    column_map map;
    EXPECT_EQ(map_columns(split("month,mode,tmax"), with_latitude(), map).text, "")
        << "with a mode column each row says which date column it needs";
    // The bare station has no latitude, so the column alone must satisfy the check.
    EXPECT_EQ(map_columns(split("day,latitude"), station{}, map).text, "");
}

// The leap day shifts the count: 1 March is 31 + 28 + 1 = 60 in 2023 and 61 in 2024. In monthly
// mode the same column gives only the month, so 2024-02-29 gives 2.
TEST(Columns, DateColumnGivesDayOfYearOrMonth)
{
    const struct {
        const char* date;
        bool monthly;
        int value;
    } cases[] = {
        {"2023-01-01", false, 1}, {"2023-03-01", false, 60},  {"2024-03-01", false, 61},
        {"2024-12-31", false, 366}, {"2023-12-31", false, 365}, {" 2024-02-29 ", true, 2},
        {"1999-12-15", true, 12},
    };
    for (const auto& c : cases) {
        station s = with_latitude();
        s.monthly = c.monthly;
        row_fixture f("date,tmax,tmin", std::string(c.date) + ",20,10", s);
        EXPECT_TRUE(f.row.refusals.empty()) << c.date << ": " << f.refusal();
        EXPECT_EQ(f.row.in.date_value, c.value) << c.date;
        EXPECT_EQ(f.row.in.monthly, c.monthly);
    }
}

TEST(Columns, DayOrMonthColumnIsPreferredToDate)
{
    // 2023-01-01 would give 1, so 200 can only come from the day column.
    row_fixture f("date,day,tmax,tmin", "2023-01-01,200,20,10");
    EXPECT_EQ(f.row.in.date_value, 200);
}

TEST(Columns, RowsThatAreRefused)
{
    // Each line below has eleven cells in this order. There is no month column, so the monthly
    // rows must take their month from the date cell even though day is filled.
    const char* header = "latitude,hemisphere,method,mode,psychrometer,solarimeter,day,date,tmax,tmin,rh";
    const struct {
        const char* line;
        const char* refusal;
    } cases[] = {
        {",X,,,,,1,,20,10,50", "hemisphere must be N or S"},
        {",,all,,,,1,,20,10,50", method_refusal},
        {",,8,,,,1,,20,10,50", method_refusal}, // 5 to 7 are the standard methods
        {",,,weekly,,,1,,20,10,50", "mode must be daily or monthly"},
        {",,,,yes,,1,,20,10,50", "psychrometer must be 0 or 1"},
        {",,,,,2,1,,20,10,50", "solarimeter must be 0 or 1"},
        {",,,,,,0,,20,10,50", "day must be a whole number from 1 to 366"},
        {",,,,,,1.5,,20,10,50", "day must be a whole number from 1 to 366"},
        {",,,,,,,,20,10,50", "No value for day"},
        {",,,monthly,,,1,2023-02-30,20,10,50", "date must be a calendar date written YYYY-MM-DD"},
        {",,,monthly,,,1,23-02-01,20,10,50", "date must be a calendar date written YYYY-MM-DD"},
        {",,,,,,1,,50.04,10,50", "tmax: Value must be between -20.0 and 50.0"},
        // Hargreaves does not read rh: its range is no reason to refuse it.
        {",,,,,,1,,20,10,-0.04", ""},
        {",,,,,,1,,20,-20.1,100.1", "tmin: Value must be between -20.0 and 50.0"},
    };
    for (const auto& c : cases) {
        row_fixture f(header, c.line);
        // 50.04 would round to 50.0 but is still refused, so the limits hold for the value as
        // written, before it is rounded to tenths.
        EXPECT_EQ(f.record_refusal(), c.refusal) << c.line;
    }
}

TEST(Columns, EmptyStationCellsTakeTheOptions)
{
    station s = with_latitude();
    s.south = true;
    s.altitude = "250";
    s.method = m_penman;
    s.psychrometer = true;
    // A cell holding only a blank, as for latitude and psychrometer here, counts as empty.
    row_fixture f("latitude,hemisphere,altitude,method,psychrometer,day,tmax", " ,,,, ,5,20", s);
    EXPECT_EQ(f.refusal(), "");
    EXPECT_EQ(f.row.in.latitude_text, "30");
    EXPECT_TRUE(f.row.in.south);
    EXPECT_EQ(f.row.in.altitude_text, "250");
    EXPECT_EQ(f.row.in.method, m_penman);
    EXPECT_TRUE(f.row.in.psychrometer);

    // Every option is now contradicted by a filled cell, including the two flags: "north" must
    // clear south and 0 must clear psychrometer.
    row_fixture g("latitude,hemisphere,altitude,method,psychrometer,day,tmax", "12.5,north,1000,Penman open water,0,5,20", s);
    EXPECT_EQ(g.row.in.latitude_text, "12.5");
    EXPECT_FALSE(g.row.in.south);
    EXPECT_EQ(g.row.in.altitude_text, "1000");
    EXPECT_EQ(g.row.in.method, m_open_water);
    EXPECT_FALSE(g.row.in.psychrometer);
}

TEST(Columns, ReadingsAreCommittedLikeTypedText)
{
    // Ties round to even; blanks around a number are dropped; an empty cell or NA is no value.
    row_fixture f("day,tmax,tmin,tdry,twet,rh,sunshine,radiation,wind", "1,12.25,12.35,  7.5 ,,NA,,.5,1e2");
    EXPECT_EQ(f.refusal(), "");
    f.rec.station.method = m_penman_monteith; // reads all eight
    f.calc.run(f.rec);
    const auto& tenths = f.calc.inputs().par_tenths; // as the record committed them
    // 12.25 is 122.5 tenths and goes to the even 122, where rounding half up would give 123; 12.35
    // is 123.5 tenths and goes to 124.
    EXPECT_EQ(tenths[p_tmax], 122);
    EXPECT_EQ(tenths[p_tmin], 124);
    EXPECT_EQ(tenths[p_tdry], 75);
    EXPECT_EQ(tenths[p_radiation], 5);
    EXPECT_EQ(tenths[p_wind], 1000);
    // A missing reading also shows as 0 tenths, so only the NaN test below tells it from a real
    // zero.
    EXPECT_EQ(tenths[p_twet], 0);
    EXPECT_EQ(tenths[p_rh], 0);
    const std::array<bool, param_count> given{true, true, true, false, false, false, true, true};
    for (std::size_t i = 0; i < param_count; ++i)
        EXPECT_EQ(!std::isnan(f.rec.readings[i]), given[i]) << reading_names[i];
}

TEST(Columns, NeededReadingsFollowMethodAndInstruments)
{
    // A psychrometer replaces rh by tdry and twet. A solarimeter adds radiation for open water
    // without removing sunshine, and neither instrument changes what Hargreaves needs.
    const struct {
        int method;
        bool psychrometer, solarimeter;
        const char* missing; // with no reading given at all
    } cases[] = {
        {m_hargreaves, true, true, "No value for tmax, tmin"},
        {m_penman_monteith, false, false, "No value for tmax, tmin, rh, sunshine, wind"},
        {m_fao_penman, true, false, "No value for tmax, tmin, tdry, twet, sunshine, wind"},
        {m_open_water, false, true, "No value for tmax, tmin, rh, sunshine, radiation, wind"},
    };
    for (const auto& c : cases) {
        station s = with_latitude();
        s.method = static_cast<std::int16_t>(c.method);
        s.psychrometer = c.psychrometer;
        s.solarimeter = c.solarimeter;
        // The header lacks tdry, twet and radiation, yet the message must name them when needed: a
        // column that is absent counts like an empty cell.
        row_fixture f("day,tmax,tmin,rh,sunshine,wind", "1,,,,,", s);
        f.rec.station.method = s.method;
        EXPECT_EQ(f.calc.run(f.rec).message, c.missing) << c.method;
    }
    // The five readings that the second case found missing are enough for the run to complete.
    row_fixture f("day,tmax,tmin,rh,sunshine,wind", "1,30,20,50,8,100");
    f.rec.station.method = m_penman_monteith;
    EXPECT_EQ(f.calc.run(f.rec).status, record_status::completed);
}

TEST(Messages, LineBreaksBecomeOneBlank)
{
    // A pair of break characters in either order gives one blank, not two, and so does a single
    // line feed.
    EXPECT_EQ(one_line("The value for Sunshine hours\n\rshould be between 0.0 and 12.6"),
              "The value for Sunshine hours should be between 0.0 and 12.6");
    EXPECT_EQ(one_line("a\r\nb\nc"), "a b c");
    EXPECT_EQ(one_line("no break"), "no break");
}
