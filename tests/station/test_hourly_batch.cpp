// The batch tool's hourly run: rows of periods in, a row per period and method out, or
// with daily sums a row per station and day that is refused when a period is missing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "station/hourly_run.h"

namespace vapomir::files {
namespace {

// The tests expect status 0 when every row completes, 1 when some row is refused and 2 when the
// whole run is.
struct run_result {
    int status;
    std::string out, err;
};

run_result run(const std::string& csv, const hourly_run_options& o)
{
    // fmemopen takes a writable buffer, so the const text is copied; the copy must live until the
    // stream is closed.
    std::string input = csv;
    std::FILE* in = fmemopen(input.data(), input.size(), "rb");
    char *out_text = nullptr, *err_text = nullptr;
    std::size_t out_size = 0, err_size = 0;
    std::FILE* out = open_memstream(&out_text, &out_size);
    std::FILE* err = open_memstream(&err_text, &err_size);
    const int status = run_hourly_batch(in, out, err, o);
    std::fclose(in);
    // The pointer and size of a memory stream are only valid after a flush or close, so both are
    // closed before the strings are built. The buffers then belong to this function and are freed
    // once copied.
    std::fclose(out);
    std::fclose(err);
    run_result r{status, std::string(out_text, out_size), std::string(err_text, err_size)};
    std::free(out_text);
    std::free(err_text);
    return r;
}

// Splits at every comma and leaves quotes as they are, which is why expected messages that hold
// quotes are spelled in their written, doubled form.
std::vector<std::vector<std::string>> rows_of(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(cell);
        // getline yields no cell after a final comma, so the empty last cell is added here: "a,"
        // gives two cells.
        if (!line.empty() && line.back() == ',')
            row.emplace_back();
    }
    return rows;
}

hourly_run_options fallon_options()
{
    hourly_run_options o;
    o.methods = {m_fao56, m_asce_short, m_asce_tall};
    o.latitude = 39.4575;
    o.longitude = -118.77388;
    o.altitude = 1208.5;
    o.readings.wind = wind_unit::m_per_s;
    o.readings.wind_height = 3;
    return o;
}

TEST(HourlyBatch, TheFallonHourForEachMethod)
{
    const run_result r = run("date,tmean,tdew,radiation,wind\n"
                             "2015-07-01T19:00:00,33.22222222222222,9.644444444444444,2.56064688,1.488643\n",
                             fallon_options());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = rows_of(r.out);
    // One header and one row for each of the three methods, in the order of the options; row 2 is
    // therefore the short reference and row 3 the tall one.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"date", "tmean", "tdew", "radiation", "wind", "method", "status",
                                                 "message", "estimated", "eto"}));
    EXPECT_EQ(rows[2][5], "asce-short");
    EXPECT_NEAR(std::stod(rows[2][9]), 0.6064, 0.00005);
    EXPECT_NEAR(std::stod(rows[3][9]), 0.7196, 0.00005);
}

TEST(HourlyBatch, RefusedRowsAndRuns)
{
    hourly_run_options o = fallon_options();
    o.methods = {m_asce_short};
    struct row {
        const char* what;
        std::string csv;
        int status;
        const char* message; // of the first row as written (quoted), or on standard error when the run is refused
    };
    for (const row& c : {
             row{"no date column", "tmean,tdew,radiation,wind\n30,10,1,2\n", 2,
                 "an hourly file needs a date column with a date and a time"},
             row{"a date that is not in the calendar", "date,tmean,tdew,radiation,wind\n2015-07-32 10:00,30,10,1,2\n",
                 1, "\"date: \"\"2015-07-32 10:00\"\" is not a date with a time\""},
             row{"no wind", "date,tmean,tdew,radiation,wind\n2015-07-01 10:00,30,10,1,\n", 1, "No value for wind"},
             row{"a reading that is not a number", "date,tmean,tdew,radiation,wind\n2015-07-01 10:00,30x,10,1,2\n", 1,
                 "\"tmean: \"\"30x\"\" is not a number\""},
             row{"a line that cannot be read", "date,tmean,tdew,radiation,wind\n2015-07-01 10:00,\"30,10,1,2\n", 1,
                 "the line cannot be read: unbalanced quote"},
         }) {
        SCOPED_TRACE(c.what);
        const run_result r = run(c.csv, o);
        EXPECT_EQ(r.status, c.status);
        // A refused run explains itself on the error stream, while a refused row carries its
        // reason in the output.
        if (c.status == 2) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        } else {
            const auto rows = rows_of(r.out);
            ASSERT_EQ(rows.size(), 2u);
            // With a single method there is no method column, so status follows the five input
            // columns directly at index 5 and the message at 6.
            EXPECT_EQ(rows[1][5], "refused");
            EXPECT_EQ(rows[1][6], c.message);
        }
    }
}

// Two stations' hours, one missing an hour: the complete day is the sum of its rows in
// clock order, the other is refused naming the hour.
TEST(HourlyBatch, DailySums)
{
    std::string csv = "station,date,tmean,rh,radiation,wind\n";
    for (const char* station : {"a", "b"})
        for (int h = 1; h <= 24; ++h) {
            // Hour 6 is the end of its period, so leaving it out is later reported as 05:00-06:00.
            if (std::string(station) == "b" && h == 6)
                continue;
            char line[128];
            // A half sine that rises after 6:30 and peaks at 12:30; the night hours, where the
            // sine is negative, are held at zero.
            const double sun = std::max(0.0, std::sin((h - 6.5) / 12 * 3.14159));
            // The last period of the day ends at midnight and is written as 00:00 of 2 July, yet
            // must count towards 1 July.
            std::snprintf(line, sizeof line, "%s,%s %02d:00,%.1f,60,%.3f,2\n", station,
                          h == 24 ? "2015-07-02" : "2015-07-01", h == 24 ? 0 : h, 15 + 10 * sun, 2.5 * sun);
            csv += line;
        }
    hourly_run_options o = fallon_options();
    o.methods = {m_fao56};
    const run_result hours = run(csv, o);
    ASSERT_EQ(hours.status, 0) << hours.err;
    double sum = 0;
    // Six input columns, then status, message and estimated, put eto at index 9. The header and
    // station b are passed over by the test on the first cell.
    for (const auto& row : rows_of(hours.out))
        if (row[0] == "a")
            sum += std::stod(row[9]);
    o.sum_daily = true;
    const run_result days = run(csv, o);
    // One refused day is enough for status 1, though station a completes.
    EXPECT_EQ(days.status, 1);
    const auto rows = rows_of(days.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"station", "date", "status", "message", "periods", "eto"}));
    EXPECT_EQ(rows[1][0], "a");
    EXPECT_EQ(rows[1][1], "2015-07-01");
    EXPECT_EQ(rows[1][2], "completed");
    EXPECT_EQ(rows[1][4], "24");
    // Compared without tolerance, so the daily total must match the hourly values, read back from
    // their text and added in clock order, to the last digit.
    EXPECT_EQ(std::stod(rows[1][5]), sum);
    // The refused day still tells how many periods it found, 23, and leaves eto empty rather than
    // giving a partial sum.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"b", "2015-07-01", "refused", "missing 05:00-06:00", "23", ""}));
}

} // namespace
} // namespace vapomir::files
