// The batch tool's hourly mode end to end: readings in the units --units gives, the
// qc column, the summary line on standard error and the hourly part of --help.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/record/hourly_record.h"

namespace vapomir {
namespace {

// The status stays -1 when the tool could not be run or did not exit normally, which no expected
// exit status matches.
struct tool_run {
    int status = -1;
    std::string out, err;
};

std::string read_all(const std::string& path)
{
    std::ifstream f(path);
    std::ostringstream text;
    text << f.rdbuf();
    return text.str();
}

// Runs the tool with `args` (no quotes in them) on a file holding `csv`.
tool_run run_tool(const std::vector<std::string>& args, const std::string& csv = "")
{
    // mkdtemp writes the final name into this array, so it cannot be a string literal. A directory
    // per run keeps tests running at the same time apart.
    char dir[] = "/tmp/hourly_cli_XXXXXX";
    if (!::mkdtemp(dir))
        return {};
    const std::string input = std::string(dir) + "/in.csv", out = std::string(dir) + "/out", err = std::string(dir) + "/err";
    // The temporary stream closes at the end of the statement, so the input is on disk before the
    // tool starts.
    std::ofstream(input) << csv;
    std::string command = VAPOMIR_BATCH_TOOL;
    // Single quotes keep the shell from splitting or expanding an argument.
    for (const auto& a : args)
        command += " '" + a + "'";
    command += " '" + input + "' >'" + out + "' 2>'" + err + "'";
    tool_run run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_all(out);
    run.err = read_all(err);
    // rmdir removes only an empty directory, so the files go first.
    for (const std::string& path : {input, out, err})
        std::remove(path.c_str());
    ::rmdir(dir);
    return run;
}

// Splits at every comma, even inside quotes, so a quoted message may spread over several cells.
// Cells before the message can be taken by index; those after it are taken from the end of the
// row.
std::vector<std::vector<std::string>> rows_of(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(cell);
        // getline reports no empty cell after a final comma: "a,b," yields two cells, and this
        // adds the third. Without it, back() would return the wrong column when the last one is
        // empty.
        if (!line.empty() && line.back() == ',')
            row.emplace_back();
    }
    return rows;
}

// The altitude is left to the tests, because one case gives it in feet.
const std::vector<std::string> fallon = {"--timestep", "hourly", "--latitude", "39.4575", "--longitude",
                                         "-118.77388", "--wind-height", "3"};

// Takes the list by value, so the shared arguments stay unchanged.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// ETo of asce-short and asce-tall (rows 2 and 3 with --method all).
std::pair<double, double> short_and_tall(const tool_run& r)
{
    const auto rows = rows_of(r.out);
    EXPECT_EQ(rows.size(), 4u) << r.out << r.err;
    // The expectation above does not stop the function, so a wrong row count must not reach the
    // indexing below. NaN then makes the caller's EXPECT_NEAR checks fail too.
    if (rows.size() != 4)
        return {std::nan(""), std::nan("")};
    // ETo is the last column as long as --qc is not given.
    return {std::stod(rows[2].back()), std::stod(rows[3].back())};
}

TEST(HourlyCli, TheFallonHourInEachUnitGiven)
{
    struct unit_case {
        const char* what;
        std::vector<std::string> args;
        std::string csv;
    };
    const unit_case cases[] = {
        {"the published units: degF, Ly/h, mph",
         {"--altitude", "1208.5", "--units", "tmean=degF,tdew=degF,radiation=ly/h,wind=mph"},
         "date,tmean,tdew,radiation,wind\n2015-07-01 19:00,91.80,49.36,61.16,3.33\n"},
        {"the core's units",
         {"--altitude", "1208.5", "--wind-unit", "m/s"},
         "date,tmean,tdew,radiation,wind\n2015-07-01 19:00,33.2222222222,9.64444444444,2.56064688,1.4886432\n"},
        {"W/m2 as the hour's mean, kelvin, hPa, ft and km/h",
         {"--altitude", "3964.895", "--units", "altitude=ft,tmean=K,ea=hPa,radiation=W/m2,wind=km/h"},
         "date,tmean,ea,radiation,wind\n2015-07-01 19:00,306.3722222,11.99,711.2908,5.3591155\n"},
    };
    for (const auto& c : cases) {
        const tool_run r = run_tool(with(with(fallon, {"--method", "all"}), c.args), c.csv);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        const auto [grass, alfalfa] = short_and_tall(r);
        // The tolerance is half a unit of the fourth decimal, the precision of the expected
        // values.
        EXPECT_NEAR(grass, 0.6064, 0.00005) << c.what;
        EXPECT_NEAR(alfalfa, 0.7196, 0.00005) << c.what;
        // The single input row counts once for each of the three methods.
        EXPECT_TRUE(r.err.ends_with("in.csv: 3 rows: 3 completed\n")) << c.what << ": " << r.err;
    }
}

// Bad units must end the run with status 2 and nothing on standard output. A daily radiation unit
// is refused in hourly mode, and so is a unit for rh, although rh itself is an hourly column.
TEST(HourlyCli, UnitsRefusedByName)
{
    const std::pair<std::string, std::string> cases[] = {
        {"tmean=mph", "--units: tmean must be in degC, degF, K, not \"mph\""},
        {"radiation=ly/d", "--units: radiation must be in MJ/m2/h, W/m2, ly/h, kWh/m2/h, not \"ly/d\""},
        {"rh=%", "--units: rh is not a column with units in hourly mode"},
        {"tmax=degF", "--units: tmax is not a column with units in hourly mode"},
        {"tmean", "--units takes COL=UNIT pairs"},
    };
    for (const auto& [units, message] : cases) {
        const tool_run r = run_tool(with(fallon, {"--method", "fao56", "--units", units}), "date,tmean\n");
        EXPECT_EQ(r.status, 2) << units;
        EXPECT_NE(r.err.find(message), std::string::npos) << units << ": " << r.err;
        EXPECT_EQ(r.out, "") << units;
    }
}

TEST(HourlyCli, QcColumnAndSummaryLine)
{
    const tool_run r = run_tool(with(fallon, {"--method", "asce-short", "--qc", "--wind-unit", "m/s", "--altitude", "1208.5"}),
                                "date,tmean,rh,radiation,wind\n"
                                "2015-07-01 19:00,33.2,23,2.56,1.5\n"
                                "2015-07-01 20:00,33.5,104,2.3,31\n"
                                "2015-07-01 21:00,33.6,20,2.1,\n");
    // Status 1 means that the run went through but some rows were refused; unusable options give
    // 2.
    EXPECT_EQ(r.status, 1);
    const auto rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 4u) << r.out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"date", "tmean", "rh", "radiation", "wind", "status", "message",
                                                 "estimated", "eto", "qc"}));
    EXPECT_EQ(rows[1].back(), "");
    EXPECT_EQ(rows[2][5], "refused");
    EXPECT_EQ(rows[2].back(), "rh>100;wind>30m/s"); // flagged whatever became of the row
    EXPECT_EQ(rows[3][5], "refused");
    // Both reasons count one row, so they stand in alphabetical order, although the rh row comes
    // first in the file.
    EXPECT_TRUE(r.err.ends_with("in.csv: 3 rows: 1 completed, 2 refused (1 no value for wind, 1 rh out of range)\n"))
        << r.err;
}

TEST(HourlyCli, DailySumsAreSummedUpAndRefuseQc)
{
    const std::vector<std::string> sums = with(fallon, {"--method", "fao56", "--sum", "daily", "--wind-unit", "m/s"});
    // One hour a day leaves 23 periods missing on each date, and the second date's only hour also
    // lacks its wind.
    const tool_run r = run_tool(sums, "date,tmean,rh,radiation,wind\n"
                                      "2015-07-01 19:00,33.2,23,2.56,1.5\n"
                                      "2015-07-02 19:00,33.2,23,2.56,\n"
                                      "2015-07-03 19:00,33.2,23,2.56,1.5\n");
    EXPECT_EQ(r.status, 1);
    // Each day counted once by the kind of its first fault, whichever periods they are.
    EXPECT_TRUE(r.err.ends_with("in.csv: 3 rows: 0 completed, 3 refused (3 day with periods missing)\n")) << r.err;
    // Labels mark a period's end, so the 19:00 reading is the period 18:00-19:00. It is listed as
    // refused, apart from the missing ones.
    EXPECT_NE(r.out.find("2015-07-02,refused,\"missing 00:00-01:00, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("23:00-24:00; refused 18:00-19:00\",0,\n"), std::string::npos) << r.out;
    // A bare header is enough input, because the conflict lies in the options alone.
    const tool_run qc = run_tool(with(sums, {"--qc"}), "date\n");
    EXPECT_EQ(qc.status, 2);
    EXPECT_NE(qc.err.find("--qc flags the periods' rows; it is not taken with --sum daily"), std::string::npos);
}

TEST(HourlyCli, HelpListsTheHourlyColumns)
{
    const tool_run r = run_tool({"--help"});
    ASSERT_EQ(r.status, 0);
    const auto hourly = r.out.find("\nHOURLY (--timestep hourly, methods " + hourly_method_keys() + ")");
    ASSERT_NE(hourly, std::string::npos) << r.out;
    // Cuts out the hourly part, so that a column described elsewhere in the help cannot satisfy
    // the checks below.
    const std::string part = r.out.substr(hourly, r.out.find("\nEXIT STATUS") - hourly);
    // The line start and the space after the name make the whole name match, not the beginning of
    // a longer one. Going through the core's table means a reading added there must also appear in
    // the help.
    for (const hourly_reading& reading : hourly_reading_table)
        EXPECT_NE(part.find("\n    " + std::string(reading.name) + " "), std::string::npos) << reading.name;
    for (const char* column : {"status", "message", "estimated", "eto", "qc"})
        EXPECT_NE(part.find("\n    " + std::string(column) + " "), std::string::npos) << column;
    // Detail names need not begin a line, so just the space before them is required.
    for (const hourly_detail& d : hourly_detail_table)
        EXPECT_NE(part.find(" " + std::string(d.name)), std::string::npos) << d.name;
    EXPECT_NE(r.out.find("radiation, hourly: MJ/m2/h, W/m2, ly/h, kWh/m2/h"), std::string::npos);
}

} // namespace
} // namespace vapomir
