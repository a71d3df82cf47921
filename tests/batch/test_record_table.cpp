// The batch run held in memory for a window: the progress hook, the format a file's
// first lines show, and the output read back into cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "batch/record_table.h"

using namespace vapomir::batch;

namespace {

// Feeds generated or literal CSV text through run_batch in memory and checks what comes back. days
// builds long inputs and at_latitude the smallest options a run needs here; run_text joins them
// and hands back the exit status with the output text. The hook tests compare or stop such runs,
// while the last test passes a run's output on through output_table, layout_of and series_of. The
// detect_format and output_table tests call their subject directly on short texts.
std::string days(int n)
{
    std::string text = "date,tmax,tmin,rh,sunshine,wind\n";
    for (int i = 0; i < n; ++i) {
        char line[96];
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

run_result run_text(const std::string& input, const run_options& options)
{
    // The stream is opened for reading only, so the const_cast never lets the caller's text be
    // written.
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    std::FILE* err = std::tmpfile();
    const auto status = run_batch(in, out, err, options);
    std::fclose(in);
    // open_memstream sets data and size for good only when the stream is flushed or closed, so
    // this close must come before the string is built from them. The buffer then belongs to the
    // caller, hence the free.
    std::fclose(out);
    std::fclose(err);
    run_result r{status, std::string(data, size)};
    std::free(data);
    return r;
}

run_options at_latitude(const char* latitude)
{
    run_options options;
    options.defaults.latitude = latitude;
    return options;
}

} // namespace

TEST(progress_hook, leaves_the_output_as_it_is_and_counts_every_record)
{
    const std::string input = days(3000);
    const auto plain = run_text(input, at_latitude("44.9"));
    auto watched = at_latitude("44.9");
    std::vector<std::size_t> calls;
    watched.progress = [&](std::size_t done) {
        calls.push_back(done);
        return true;
    };
    const auto with_hook = run_text(input, watched);
    EXPECT_EQ(with_hook.status, plain.status);
    EXPECT_EQ(with_hook.out, plain.out);
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
    // The last call has to report the full total, even if the calls before it come at wider steps.
    EXPECT_EQ(calls.back(), 3000u);
}

TEST(progress_hook, stops_the_run_when_it_says_so)
{
    auto options = at_latitude("44.9");
    int calls = 0;
    // The first call returns true and the second false. A count of exactly 2 afterwards shows that
    // the hook is not called again once it has asked to stop.
    options.progress = [&](std::size_t) { return ++calls < 2; };
    const auto r = run_text(days(5000), options);
    EXPECT_EQ(r.status, stopped);
    EXPECT_EQ(calls, 2);
}

TEST(detect_format, finds_the_delimiter_and_a_decimal_comma)
{
    struct test_case {
        const char* text;
        char delimiter;
        bool decimal_comma;
    };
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

TEST(output_table, reads_quoted_cells_and_evens_out_short_rows)
{
    const output_table t("a,b,c\n1,\"x, \"\"y\"\"\n z\",3\n4,5\n", ',');
    ASSERT_EQ(t.columns(), 3u);
    // The header is not counted as a row, and the line break inside the quoted cell does not start
    // one.
    ASSERT_EQ(t.rows(), 2u);
    EXPECT_EQ(t.cell(0, 1), "x, \"y\"\n z");
    EXPECT_EQ(t.cell(0, 2), "3");
    EXPECT_EQ(t.cell(1, 1), "5");
    EXPECT_EQ(t.cell(1, 2), "");
}

TEST(record_series, one_series_per_method_with_refused_days_left_without_value)
{
    record_choices choices;
    choices.latitude = "44.9";
    choices.method = "all";
    run_options options;
    ASSERT_EQ(to_run_options(choices, options), "");
    // The first day's wind is empty, so the methods that read wind must refuse it, while the
    // second day is complete.
    const std::string input = "date,tmax,tmin,rh,sunshine,wind\n2001-07-01,30,18,50,11,\n2001-07-02,31,19,48,12,160\n";
    const auto r = run_text(input, options);
    const output_table table(r.out, ',');
    // The 6 is the number of input columns, date to wind, which the output repeats before its own.
    const auto layout = layout_of(table, 6, options);
    const auto series = series_of(table, layout, choices);
    ASSERT_TRUE(series.dated);
    ASSERT_EQ(series.methods.size(), 8u);
    for (const auto& m : series.methods) {
        ASSERT_EQ(m.eto.size(), 2u) << m.method;
        EXPECT_EQ(m.day[1] - m.day[0], 1.0);
        EXPECT_TRUE(std::isfinite(m.eto[1])) << m.method;
        // Only Hargreaves reads no wind.
        EXPECT_EQ(std::isfinite(m.eto[0]), m.method == "hargreaves") << m.method;
    }
}
