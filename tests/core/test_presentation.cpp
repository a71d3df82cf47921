// The ETo caption and the details column of a completed result.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/historical/et_basic.h"
#include "core/historical/presentation.h"
#include "core/text/dates.h"

namespace vapomir {
namespace {

using cells = std::vector<std::pair<int, std::string>>;

struct presented : testing::Test {
    calc_inputs in;
    calc_result r;

    void SetUp() override
    {
        in.method = m_penman_monteith;
        in.date_value = 74;
        r.outcome = calc_outcome::completed;
        r.day_no = 74;
        r.lat_rad = latitude_radians(51.5f);
        r.altitude = 120;
        r.tmax = 25.3f;
        r.tmin = -3.25f;
        r.rh = 63.5f;
        r.sun_ratio = 0.5f;
        r.max_sun = 12.5f;
        r.ra = 25.456f;
        r.rs = 14.995f;
        r.wind_run = 180.5f;
        r.eto = 2.25f;
    }

    void monthly(std::int16_t month, std::int16_t day_no, float eto)
    {
        in.monthly = true;
        in.date_value = month;
        r.day_no = day_no;
        r.eto = eto;
    }
};

TEST_F(presented, DailyCaption)
{
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0.0 mm/d"}, {-0.34f, "-0.3 mm/d"}, {4.26f, "4.3 mm/d"}, {2.25f, "2.3 mm/d"},
    };
    for (const auto& [eto, text] : cases) {
        r.eto = eto;
        EXPECT_EQ(eto_caption(in, r), text) << eto;
    }
}

TEST_F(presented, MonthlyCaptionIsTheMonthsTotal)
{
    monthly(2, 46, 3.0f); // February has 28 days in every year here
    EXPECT_EQ(eto_caption(in, r), "84.0 mm/m");
    monthly(3, 74, 4.26f); // 31 x 4.26 held at 32 bits is 132.06
    EXPECT_EQ(eto_caption(in, r), "132.1 mm/m");
    monthly(12, 349, 1.0f);
    EXPECT_EQ(eto_caption(in, r), "31.0 mm/m");
    monthly(4, 105, 2.5f);
    EXPECT_EQ(eto_caption(in, r), "75.0 mm/m");
}

TEST_F(presented, PenmanMonteithColumn)
{
    const cells expected = {
        {0, "Penman Monteith"}, {1, "51.5"}, {2, "120"}, {3, "15 Mar"}, {4, "25.3"},
        {5, "-3.3"}, {11, "25.46"}, {25, "2.3"}, {6, "64"}, {7, "6.3"}, {8, "15.00"},
        {9, "181"}, {15, "0.00"},
    };
    EXPECT_EQ(details_cells(in, r), expected);
}

TEST_F(presented, HargreavesColumnLeavesTheOtherReadingsOut)
{
    in.method = m_hargreaves;
    const cells expected = {
        {0, "Hargreaves"}, {1, "51.5"}, {2, "120"}, {3, "15 Mar"},
        {4, "25.3"}, {5, "-3.3"}, {11, "25.46"}, {25, "2.3"},
    };
    EXPECT_EQ(details_cells(in, r), expected);
}

// The text of one row of the column.
std::string row_text(const calc_inputs& in, const calc_result& r, int row)
{
    for (const auto& [k, text] : details_cells(in, r))
        if (k == row)
            return text;
    return "<missing>";
}

TEST_F(presented, RowTexts)
{
    r.lat_rad = latitude_radians(-10);
    EXPECT_EQ(row_text(in, r, 1), "-10.0");
    r.rh = 62.5f;
    EXPECT_EQ(row_text(in, r, 6), "63"); // halves away from zero
    monthly(2, 46, 3.0f);
    EXPECT_EQ(row_text(in, r, 25), "3.0"); // the daily value, also in monthly mode
}

TEST_F(presented, DateRowCountsACommonYear)
{
    const std::vector<std::pair<std::int16_t, std::string>> cases = {
        {1, "01 Jan"}, {59, "28 Feb"}, {60, "01 Mar"}, {365, "31 Dec"}, {366, "01 Jan"},
    };
    for (const auto& [day, text] : cases) {
        r.day_no = day;
        EXPECT_EQ(row_text(in, r, 3), text) << day;
    }
}

TEST_F(presented, DateRowNamesTheInputsOwnDateInALeapYear)
{
    using namespace std::chrono;
    // Day numbers past 28 February of a leap year, which a common year would name a day late.
    const std::vector<std::pair<year_month_day, std::string>> cases = {
        {2024y / February / 29, "29 Feb"}, {2024y / July / 1, "01 Jul"},
        {2024y / December / 31, "31 Dec"}, {2023y / December / 31, "31 Dec"},
    };
    for (const auto& [date, text] : cases) {
        in.date_value = day_of_year(date);
        r.day_no = in.date_value;
        in.calendar_date = date;
        EXPECT_EQ(row_text(in, r, 3), text) << text;
    }
    // A monthly calculation stands for its month: the Date row stays on the 15th, the day it used.
    in.calendar_date = 2024y / July / 1;
    monthly(7, 196, 3.0f);
    EXPECT_EQ(row_text(in, r, 3), "15 Jul");
}

} // namespace
} // namespace vapomir
