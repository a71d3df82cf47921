// What a run says about a file as a whole reaches the caller typed: each notice with
// its code and the line it is about, the same words the tool writes on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "station/batch_run.h"
#include "station/hourly_run.h"

using namespace vapomir::files;

namespace {

// Runs the same input twice through the daily or the hourly batch, without a notice sink and then
// with one, and compares what each way says. run_both_ways keeps the error text of the first run
// and the notices of the second in one result. lines_of turns the notices back into the tool's
// lines, so that the two can be compared as text. The tests also check codes, wording and columns,
// and whether the first notice agrees with the exit status.
struct noticed {
    exit_status status;
    std::vector<run_notice> notices;
    std::string err; // what the run writes without a sink
};

// Options comes by value, so setting its sink for each run leaves the caller's copy alone, and the
// hourly test can go on using its own.
template <class Options, class Run>
noticed run_both_ways(const std::string& input, Options options, Run run)
{
    noticed result{};
    const auto once = [&](bool with_sink) {
        std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
        char* out_data = nullptr;
        char* err_data = nullptr;
        std::size_t out_size = 0, err_size = 0;
        std::FILE* out = open_memstream(&out_data, &out_size);
        std::FILE* err = open_memstream(&err_data, &err_size);
        // The sink appends to result, which outlives both runs. With an empty sink the run writes
        // its notices to the error stream instead.
        options.notices = with_sink ? notice_sink([&](const run_notice& n) { result.notices.push_back(n); })
                                    : notice_sink{};
        // Both runs set the status; the one with the sink comes last, so its status is the one
        // returned.
        result.status = run(in, out, err, options);
        std::fclose(in);
        std::fclose(out);
        std::fclose(err);
        // The pointer and size are valid only now that the stream is closed. What the run with a
        // sink writes to its error stream is not kept.
        if (!with_sink)
            result.err.assign(err_data, err_size);
        std::free(out_data);
        std::free(err_data);
    };
    once(false);
    once(true);
    return result;
}

// Each notice's line, as the tool writes it, joined.
std::string lines_of(const std::vector<run_notice>& notices)
{
    std::string text;
    for (const auto& n : notices)
        text += notice_line(n, "stdin") + "\n";
    return text;
}

// The pointer type spells out one signature, so the template parameter Run can be deduced from it
// even if the function name has overloads.
exit_status (*const daily_run)(std::FILE*, std::FILE*, std::FILE*, const run_options&) = run_batch;
exit_status (*const hourly_run)(std::FILE*, std::FILE*, std::FILE*, const hourly_run_options&) = run_hourly_batch;

run_options with_latitude()
{
    run_options o;
    o.defaults.latitude = "52";
    return o;
}

} // namespace

TEST(RunNotices, DailyRunsGiveTypedNoticesInTheToolsWords)
{
    run_options decimal = with_latitude();
    // The delimiter is set but no decimal comma is asked for, so values such as 24,8 draw the
    // notice.
    decimal.delimiter = ';';
    struct case_t {
        const char* name;
        std::string input;
        run_options options;
        std::vector<notice_code> codes;
        // Left empty where the wording is not checked; the codes and the match with the error text
        // still are.
        std::string first_text;
    } cases[] = {
        {"wind in m/s", "date,tmax,tmin,rh,sunshine,wind\n2023-06-12,24.8,11.6,62,13.4,3.6\n", with_latitude(),
         {notice_code::wind_looks_like_speed, notice_code::summary},
         "every wind value of the first 1 rows is below 20 km/d: the column looks like m/s; if it is, give "
         "--units wind=m/s"},
        {"missing column", "date,tmin,rh\n2023-06-12,11.6,62\n", with_latitude(), {notice_code::missing_column},
         "penman-monteith needs tmax: no column named tmax; the columns are date, tmin, rh"},
        {"no dates", "tmax,tmin\n20,10\n", with_latitude(), {notice_code::no_date_column},
         "no day, month or date column"},
        {"no latitude", "date,tmax\n2023-06-12,20\n", run_options{}, {notice_code::no_latitude},
         "no latitude: give --latitude or a latitude column"},
        {"empty file", "", with_latitude(), {notice_code::no_header}, "no header row"},
        {"decimal comma", "date;tmax;tmin;rh;sunshine;wind\n2023-06-12;24,8;11,6;62;13,4;300\n", decimal,
         {notice_code::decimal_comma}, ""},
        {"unreadable line", "date,tmax,tmin,rh,sunshine,wind\n2023-06-12,24.8,11.6,62,13.4,300\n\"open,1\n",
         with_latitude(), {notice_code::malformed_line, notice_code::summary}, ""},
    };
    for (const auto& c : cases) {
        const noticed n = run_both_ways(c.input, c.options, daily_run);
        std::vector<notice_code> codes;
        for (const auto& notice : n.notices)
            codes.push_back(notice.code);
        // Compares the order of the notices too: the remark about the wind must come before the
        // summary.
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(lines_of(n.notices), n.err) << c.name << ": the sink hears what the tool writes";
        // The EXPECTs above do not stop the loop, so the list may be empty here and front() needs
        // the guard.
        if (!c.first_text.empty() && !n.notices.empty()) {
            EXPECT_EQ(n.notices.front().text, c.first_text) << c.name;
        }
        if (!n.notices.empty()) {
            // Works in both directions: a first notice that ends the run must come with
            // usage_error, and one that does not must come with another status.
            EXPECT_EQ(ends_run(n.notices.front().code), n.status == usage_error) << c.name;
        }
    }
}

TEST(RunNotices, MissingColumnNamesTheColumnsFound)
{
    const noticed n = run_both_ways("Date , Tmin\n2023-06-12,11.6\n", with_latitude(), daily_run);
    ASSERT_EQ(n.notices.size(), 1u);
    EXPECT_EQ(n.notices[0].line, 1);
    // The columns keep the header's spaces as written, while the message names them trimmed.
    EXPECT_EQ(n.notices[0].columns, (std::vector<std::string>{"Date ", " Tmin"}));
    EXPECT_NE(n.notices[0].text.find("the columns are Date, Tmin"), std::string::npos) << n.notices[0].text;
}

TEST(RunNotices, HourlyRunsGiveTypedNotices)
{
    hourly_run_options o;
    o.methods = {vapomir::m_fao56};
    o.latitude = 52;
    const noticed no_longitude = run_both_ways("date,tmean\n2024-06-20 13:00,20\n", o, hourly_run);
    ASSERT_EQ(no_longitude.notices.size(), 1u);
    EXPECT_EQ(no_longitude.notices[0].code, notice_code::no_longitude);
    // The whole line is compared, with the program's name and the input's name in front of the
    // text.
    EXPECT_EQ(no_longitude.err, "vapomir-batch: stdin: no longitude: give --longitude or a longitude column\n");
    // With the longitude given, the missing date column is what remains to be reported.
    o.longitude = 5;
    const noticed no_stamps = run_both_ways("tmean\n20\n", o, hourly_run);
    ASSERT_EQ(no_stamps.notices.size(), 1u);
    EXPECT_EQ(no_stamps.notices[0].code, notice_code::no_stamp_column);
}
