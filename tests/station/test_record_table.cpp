// The batch run held in memory for a window: the progress hook, the format a file's
// first lines show, and the output read back into cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "station/record_table.h"

using namespace vapomir::files;

namespace {

// Feeds small CSV texts to the daily and hourly runs and compares the results kept in memory with
// the CSV that the runs write. run_text wraps a text as a stream in memory, while run_record_file
// needs a path, so written first puts the text into a temporary file. Both results meet in
// expect_same_rows, which checks the kept table and its series against the output parsed by
// output_table. Choices become options in two steps, to_run_options before to_hourly_run_options,
// and an empty text from either means no objection. The remaining tests check the progress hook,
// the format detection and the table parser alone.
std::string days(int n)
{
    std::string text = "date,tmax,tmin,rh,sunshine,wind\n";
    for (int i = 0; i < n; ++i) {
        char line[96];
        // The day runs from 1 to 28, so the date exists in every month: i = 27 gives 2001-01-28
        // and i = 28 gives 2001-02-01. After 336 rows the dates start over, so longer inputs
        // repeat them. tmax stays within 20 to 28 and tmin within 8 to 12, so tmax is above tmin
        // in every row.
        std::snprintf(line, sizeof line, "2001-%02d-%02d,%d,%d,60,6.5,150\n", 1 + i / 28 % 12, 1 + i % 28, 20 + i % 9,
                      8 + i % 5);
        text += line;
    }
    return text;
}

struct run_result {
    exit_status status;
    std::string out;
};

// Returns the status and all that the run wrote to its output. The error stream goes to a
// temporary file that vanishes on closing, so its words are lost to the caller.
run_result run_text(const std::string& input, const run_options& options)
{
    // fmemopen wants a non-const pointer, but the stream is opened for reading only, so the string
    // is not written to. It reads the string's own bytes, so input must live until the stream is
    // closed.
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    std::FILE* err = std::tmpfile();
    const auto status = run_batch(in, out, err, options);
    std::fclose(in);
    // open_memstream brings data and size up to date only on a flush or close, so the stream must
    // be closed before the string is built from them.
    std::fclose(out);
    std::fclose(err);
    run_result r{status, std::string(data, size)};
    // The buffer that open_memstream allocated is the caller's to free; r holds its own copy of
    // the bytes by now.
    std::free(data);
    return r;
}

// The texts made by days have no latitude column, so their runs depend on this default.
run_options at_latitude(const char* latitude)
{
    run_options options;
    options.defaults.latitude = latitude;
    return options;
}

// Cell for cell, the kept table against the CSV the tool writes; ETo as its cell reads.
void expect_same_rows(const output_table& tool, const record_run& kept, const char* what)
{
    // A failed ASSERT leaves only this helper, not the calling test. It keeps the loops below from
    // indexing tables of different shapes.
    ASSERT_EQ(kept.table.header(), tool.header()) << what;
    ASSERT_EQ(kept.table.rows(), tool.rows()) << what;
    std::size_t status = 0, eto = 0;
    for (std::size_t c = 0; c < tool.columns(); ++c) {
        // Finds both columns by name. An index stays 0, the first column, if its name is absent,
        // so the tool's header has to contain status and eto.
        status = tool.header()[c] == "status" ? c : status;
        eto = tool.header()[c] == "eto" ? c : eto;
    }
    for (std::size_t r = 0; r < tool.rows(); ++r) {
        for (std::size_t c = 0; c < tool.columns(); ++c)
            EXPECT_EQ(kept.table.cell(r, c), tool.cell(r, c)) << what << " row " << r << " column " << c;
        EXPECT_EQ(kept.table.refused(r), tool.cell(r, status) != "completed") << what << " row " << r;
    }
    // Values in a series have their own index i; row[i] leads from there to the table row that
    // value i belongs to.
    for (const auto& m : kept.series.methods)
        for (std::size_t i = 0; i < m.row.size(); ++i) {
            const auto cell = tool.cell(m.row[i], eto);
            // An empty cell must appear as NaN in the series. NaN is not equal even to itself, so
            // it is checked here and kept away from the comparison below.
            if (cell.empty()) {
                EXPECT_TRUE(std::isnan(m.eto[i])) << what << " row " << m.row[i];
                continue;
            }
            double written = 0;
            std::from_chars(cell.data(), cell.data() + cell.size(), written);
            // Compared without tolerance: the series must hold the number as the cell prints it,
            // not an unrounded one. For a cell reading 5.1, a series value of 5.1234 would fail.
            EXPECT_EQ(m.eto[i], written) << what << " row " << m.row[i];
        }
}

} // namespace

TEST(progress_hook, leaves_the_output_as_it_is_and_counts_every_record)
{
    const std::string input = days(3000);
    const auto plain = run_text(input, at_latitude("44.9"));
    auto watched = at_latitude("44.9");
    std::vector<std::size_t> calls;
    // Returning true lets the run go on.
    watched.progress = [&](std::size_t done) {
        calls.push_back(done);
        return true;
    };
    const auto with_hook = run_text(input, watched);
    EXPECT_EQ(with_hook.status, plain.status);
    EXPECT_EQ(with_hook.out, plain.out);
    ASSERT_FALSE(calls.empty());
    // is_sorted lets a count repeat but not fall. The size of the step between calls is left open;
    // only the final count is fixed.
    EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
    EXPECT_EQ(calls.back(), 3000u);
}

TEST(progress_hook, stops_the_run_when_it_says_so)
{
    auto options = at_latitude("44.9");
    int calls = 0;
    // The first call gives 1 < 2, true, and the run goes on; the second gives 2 < 2, false, and
    // asks it to stop.
    options.progress = [&](std::size_t) { return ++calls < 2; };
    // The input must be long enough for a second call of the hook, or the run would end by itself.
    const auto r = run_text(days(5000), options);
    EXPECT_EQ(r.status, stopped);
    // Exactly two calls also means that the hook is not asked again after it has returned false.
    EXPECT_EQ(calls, 2);
}

TEST(detect_format, finds_the_delimiter_and_a_decimal_comma)
{
    struct test_case {
        const char* text;
        char delimiter;
        bool decimal_comma;
    };
    // In these texts a comma is a decimal mark when another delimiter is in use and it stands
    // between digits, as in 25,4. In the sixth text the first value, 25, shows nothing, so the
    // next line's -1,5 has to decide. An empty text gives a comma as delimiter and no decimal
    // comma.
    const test_case cases[] = {
        {"date,tmax\n2001-01-01,25.4\n", ',', false},
        {"date;tmax;tmin\r\n2001-01-01;25,4;-3,0\r\n", ';', true},
        {"date;tmax\n2001-01-01;25.4\n", ';', false},
        {"date\ttmax\n2001-01-01\t25,4\n", '\t', true},
        {"date;remark\n2001-01-01;a,b\n", ';', false},        // a comma in words is no decimal mark
        {"date;tmax\n2001-01-01;25\n2001-01-02;-1,5", ';', true}, // the last line without its end
        {"", ',', false},
    };
    for (const auto& c : cases) {
        const auto found = detect_format(c.text);
        EXPECT_EQ(found.delimiter, c.delimiter) << c.text;
        EXPECT_EQ(found.decimal_comma, c.decimal_comma) << c.text;
    }
}

// Whether the rows are periods (a time in the date column), how far apart, and which
// station values the file gives itself.
TEST(detect_format, finds_periods_and_station_columns)
{
    struct test_case {
        const char* text;
        bool times;
        int minutes;
        bool latitude, longitude;
        double first_longitude; // NaN: none
    };
    const double none = std::nan("");
    // The minutes are the gap between the two stamps, whichever is newer: 00:15 and 00:30 give 15,
    // 02:00 and 01:00 give 60. A gap of 10 minutes, a single stamp or a cut one leaves 0 while
    // times stays true. Column names match in either case, Date or date, and 8,55 in a semicolon
    // file is read as 8.55.
    const test_case cases[] = {
        {"date,tmax\n2001-01-01,25\n2001-01-02,26\n", false, 0, false, false, none},
        {"date,tmean\n2024-06-20 01:00,12\n2024-06-20 02:00,11\n", true, 60, false, false, none},
        {"Date,tmean,Longitude\n2024-06-20T00:30,12,-117.2\n2024-06-20T01:00,11,-117.2\n", true, 30, false, true,
         -117.2},
        {"date;tmean;latitude;longitude\n2024-06-20 00:15;12,5;47,5;8,55\n2024-06-20 00:30;12,4;47,5;8,55\n", true, 15,
         true, true, 8.55},
        {"date,tmean\n2024-06-20 00:00,12\n2024-06-20 00:10,11\n", true, 0, false, false, none}, // not 60, 30 or 15
        {"date,tmean\n2024-06-20 01:00,12\n2024-06-20 02:", true, 0, false, false, none}, // the second line cut short
        {"station,tmean\n2024-06-20 01:00,12\n", false, 0, false, false, none}, // no date column
        {"date,tmax\n2024-06-20 00:00,25\n2024-06-21 00:00,26\n", false, 0, false, false, none}, // days at midnight
        {"date,tmax\n2024-06-20T00:00:00,25\n", false, 0, false, false, none},
        {"date,tmean\n2024-06-20 13:00,12\n", true, 0, false, false, none}, // one stamp, not at midnight
        {"date,tmean\n2024-06-20 02:00,12\n2024-06-20 01:00,11\n", true, 60, false, false, none}, // newest first
    };
    for (const auto& c : cases) {
        const auto found = detect_format(c.text);
        EXPECT_EQ(found.times, c.times) << c.text;
        EXPECT_EQ(found.period_minutes, c.minutes) << c.text;
        EXPECT_EQ(found.latitude_column, c.latitude) << c.text;
        EXPECT_EQ(found.longitude_column, c.longitude) << c.text;
        EXPECT_EQ(found.first_longitude.has_value(), !std::isnan(c.first_longitude)) << c.text;
        // EXPECT above does not stop the test, so an empty optional could still arrive here and
        // must not be dereferenced.
        if (found.first_longitude && !std::isnan(c.first_longitude)) {
            EXPECT_DOUBLE_EQ(*found.first_longitude, c.first_longitude) << c.text;
        }
    }
}

// Hourly choices the tool would refuse are refused with the tool's words; the command
// line holds every hourly option.
TEST(hourly_choices, refused_as_the_tool_refuses_them_and_given_in_full)
{
    // Starts from a full set of hourly choices and lets change alter it, so that a refusal points
    // to the altered choice.
    const auto hourly = [](auto change) {
        record_choices c;
        c.latitude = "47.46";
        c.method = "asce-short";
        c.timestep = "hourly";
        c.longitude = "8.55";
        change(c);
        return c;
    };
    struct test_case {
        const char* name;
        record_choices choices;
        const char* said;
    };
    // The two unit cases differ: tmax is no hourly column with units at all, while radiation is
    // one but cannot be in degF.
    const test_case cases[] = {
        {"a daily method", hourly([](record_choices& c) { c.method = "hargreaves"; }), "calculates days and months only"},
        {"a longitude in words", hourly([](record_choices& c) { c.longitude = "east"; }), "--longitude must be a number"},
        {"a longitude out of range", hourly([](record_choices& c) { c.longitude = "200"; }), "--longitude"},
        {"an offset not a number", hourly([](record_choices& c) { c.utc_offset = std::nan(""); }), "--utc-offset"},
        {"a period of 7 minutes", hourly([](record_choices& c) { c.period_minutes = 7; }), "period"},
        {"a daily reading's unit", hourly([](record_choices& c) { c.units = "tmax=degF"; }),
         "--units: tmax is not a column with units in hourly mode"},
        {"a unit of another measure", hourly([](record_choices& c) { c.units = "radiation=degF"; }),
         "--units: radiation must be in"},
    };
    for (const auto& c : cases) {
        run_options daily;
        hourly_run_options options;
        std::string problem = to_run_options(c.choices, daily);
        // The hourly step builds on the daily options, so it runs only when the daily step had no
        // objection. A case passes whichever of the two refuses it.
        if (problem.empty())
            problem = to_hourly_run_options(c.choices, daily, options);
        // An accepted choice fails here too: the expected words are not found in an empty problem.
        EXPECT_NE(problem.find(c.said), std::string::npos) << c.name << ": " << problem;
    }

    auto fine = hourly([](record_choices& c) {
        c.units = "radiation=W/m2,tmean=degF";
        c.utc_offset = 5.75;
        c.hour_label = "start";
        c.period_minutes = 30;
        c.latitude.reset();
    });
    run_options daily;
    hourly_run_options options;
    ASSERT_EQ(to_run_options(fine, daily), "");
    ASSERT_EQ(to_hourly_run_options(fine, daily, options), "");
    EXPECT_FALSE(options.latitude.has_value()); // a latitude column gives it
    EXPECT_EQ(options.longitude, 8.55);
    EXPECT_EQ(options.utc_offset, 5.75);
    EXPECT_EQ(options.periods.period_minutes, 30);
    EXPECT_NE(options.units[4], nullptr); // radiation, converted on reading
    const auto args = command_arguments(fine, "hours.csv");
    std::string line;
    for (const auto& a : args)
        line += a + ' ';
    // Searched as one piece of text, so the order of the options counts, and the file name must
    // follow straight after them.
    EXPECT_NE(line.find("--units radiation=W/m2,tmean=degF --timestep hourly --longitude 8.55 --utc-offset 5.75 "
                        "--hour-label start --period-minutes 30 hours.csv"),
              std::string::npos)
        << line;
}

TEST(output_table, reads_quoted_cells_and_evens_out_short_rows)
{
    // The quoted cell contains the delimiter, doubled quotes and a line break. The text therefore
    // has four line ends but only a header and two rows. The last row has two cells, and its third
    // must read as empty.
    const output_table t("a,b,c\n1,\"x, \"\"y\"\"\n z\",3\n4,5\n", ',');
    ASSERT_EQ(t.columns(), 3u);
    ASSERT_EQ(t.rows(), 2u);
    EXPECT_EQ(t.cell(0, 1), "x, \"y\"\n z");
    EXPECT_EQ(t.cell(0, 2), "3");
    EXPECT_EQ(t.cell(1, 1), "5");
    EXPECT_EQ(t.cell(1, 2), "");
}

// A file written where a test can run it as a window does.
std::string written(const std::string& name, const std::string& text)
{
    const std::string path = ::testing::TempDir() + name;
    // Binary mode keeps the line ends as given, and a file of the same name is overwritten. It
    // must be closed before the path is returned, so that a run finds the whole text.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

TEST(record_series, one_series_per_method_with_refused_days_left_without_value)
{
    record_choices choices;
    choices.latitude = "44.9";
    choices.method = "all";
    run_options options;
    ASSERT_EQ(to_run_options(choices, options), "");
    // The first day lacks its wind value and the second is complete, so each method meets one day
    // that may be refused and one that must succeed.
    const std::string input = "date,tmax,tmin,rh,sunshine,wind\n2001-07-01,30,18,50,11,\n2001-07-02,31,19,48,12,160\n";
    const auto series = run_record_file(written("two_days.csv", input), options).series;
    ASSERT_TRUE(series.dated);
    ASSERT_EQ(series.methods.size(), 8u);
    for (const auto& m : series.methods) {
        // A refused day keeps its place in the series, so eto and day stay aligned by index. The
        // ASSERT also guards the indexing below.
        ASSERT_EQ(m.eto.size(), 2u) << m.method;
        EXPECT_EQ(m.day[1] - m.day[0], 1.0);
        EXPECT_TRUE(std::isfinite(m.eto[1])) << m.method;
        // Only Hargreaves reads no wind.
        EXPECT_EQ(std::isfinite(m.eto[0]), m.method == "hargreaves") << m.method;
    }
}

// The window's rows are the tool's: every cell of the kept table is the cell of the
// CSV the tool writes for the same file, a row is refused where its status says so,
// and each series' ETo is its row's eto cell as a reader of the saved file gets it.
TEST(record_run, rows_kept_typed_are_the_tools_rows)
{
    // Of the five rows, the first has no wind, the third ends after tmax and the fifth has month
    // 13. The quoted comma in note must not shift any cell.
    const std::string daily = "date,tmax,tmin,rh,sunshine,wind,note\n2001-07-01,30,18,50,11,,\"a, b\"\n"
                              "2001-07-02,31,19,48,12,160,x\n2001-07-03,31\n2001-07-04,29,17,55,9,140,\n"
                              "2001-13-01,29,17,55,9,140,bad date\n";
    // Station A has an unreadable tmean at 14:00, and station B repeats A's stamp of 13:00.
    const std::string hours = "station,date,tmean,rh,radiation,wind\nA,2024-06-20 01:00,15,80,0,2\n"
                              "A,2024-06-20 13:00,25,40,2.9,3\nA,2024-06-20 14:00,x,40,2.8,3\nB,2024-06-20 13:00,24,45,2.7,2\n";
    for (const bool all : {false, true}) {
        record_choices c;
        c.latitude = "44.9";
        c.method = all ? "all" : "fao56";
        c.qc = true;
        run_options daily_options;
        ASSERT_EQ(to_run_options(c, daily_options), "");
        const auto tool = run_text(daily, daily_options);
        const record_run kept = run_record_file(written("rows.csv", daily), daily_options);
        expect_same_rows(output_table(tool.out, ','), kept, "daily");

        // The same choices serve again: the hourly step needs a time step and a longitude on top
        // of the daily ones, and the method is set anew.
        c.timestep = "hourly";
        c.longitude = "5";
        c.method = all ? "all" : "asce-short";
        run_options base;
        ASSERT_EQ(to_run_options(c, base), "");
        hourly_run_options hourly;
        ASSERT_EQ(to_hourly_run_options(c, base, hourly), "");
        const record_run periods = run_record_file(written("hours.csv", hours), hourly);
        // run_text calls the daily batch only, so the streams in memory are set up here once more
        // for the hourly one.
        std::FILE* in = fmemopen(const_cast<char*>(hours.data()), hours.size(), "rb");
        char* data = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&data, &size);
        run_hourly_batch(in, out, stderr, hourly);
        std::fclose(in);
        std::fclose(out);
        // The view points straight into data, so the buffer may be freed only after this
        // comparison.
        expect_same_rows(output_table(std::string_view(data, size), ','), periods, "hourly");
        std::free(data);
        // Without this check two empty lists would pass as equal in size below.
        ASSERT_FALSE(periods.series.day_sums.empty());
        EXPECT_EQ(periods.series.day_sums.size(), periods.series.methods.size());
    }
}
