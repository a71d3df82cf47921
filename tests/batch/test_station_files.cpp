// Station files as they come, through the real tool: every cell and option is read
// correctly or refused with its reason, never calculated from a misread number.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "station/columns.h"

namespace {

// Runs the batch tool as a separate process on small station files and compares its exit status,
// output rows and error text with what is expected. run_tool puts the input in a temporary file,
// lets the shell redirect the streams and returns a tool_run; results_of then cuts the output down
// to the calculated cells, so that runs on differently written inputs can be compared. Only
// LatitudeTexts skips the process and calls read_latitude itself. The tests share no state beyond
// the constant header and row texts, so they can run in any order.
struct tool_run {
    // Stays -1 when the tool could not be started or did not exit by itself, which no expected
    // status equals.
    int status = -1;
    std::string out, err;
};

std::string read_file(const std::string& path)
{
    // Opened as binary so that the bytes arrive exactly as the tool wrote them.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool with `args` (no single quotes in them) on `input` as standard input.
tool_run run_tool(const std::vector<std::string>& args, const std::string& input)
{
    // mkstemp replaces the six X in place, so these must be writable arrays, and from then on they
    // hold the real file names.
    char in_path[] = "/tmp/vapomir_station_in_XXXXXX";
    char err_path[] = "/tmp/vapomir_station_err_XXXXXX";
    const int in_fd = ::mkstemp(in_path), err_fd = ::mkstemp(err_path);
    ::close(err_fd);
    // A short write counts as a failure too: the tool would otherwise be judged on a truncated
    // file. The returned run has status -1 and empty texts.
    if (in_fd < 0 || ::write(in_fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        return {};
    ::close(in_fd);
    std::string command = VAPOMIR_BATCH_TOOL;
    for (const auto& a : args)
        command += " '" + a + "'";
    // popen carries only standard output back. Errors go to their own file, which keeps the two
    // texts apart and lets tests check that one of them is empty.
    command += std::string(" <") + in_path + " 2>" + err_path;
    tool_run run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    // The output is read to its end before pclose, so the tool never stays blocked on a full pipe
    // while it is being waited for.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        run.out.append(buf, n);
    const int status = ::pclose(pipe);
    // The status from pclose is that of the shell, decoded to the plain exit code; an end by a
    // signal gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose, when the process has ended and its error text is complete.
    run.err = read_file(err_path);
    std::remove(in_path);
    std::remove(err_path);
    return run;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line feed and gives no extra empty line for a final one, so "a\nb\n"
    // yields two lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The output's cells from the status column on, row by row: what was calculated,
// apart from the input cells it repeats.
std::vector<std::string> results_of(const std::string& out)
{
    std::vector<std::string> rows;
    const auto lines = lines_of(out);
    // Starts at 1 to pass over the header line.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The status is found by its text between two commas, not by column number, since the
        // number of input columns differs from file to file. For
        // "2023-06-01,25.4,12.1,60,10,150,completed,..." the kept part starts at "completed".
        // Output with another delimiter has to be changed to commas first, and a line without a
        // status adds no row.
        for (const char* status : {"completed", "warning", "refused", "error"}) {
            const auto at = lines[i].find(std::string(",") + status + ",");
            if (at != std::string::npos) {
                rows.push_back(lines[i].substr(at + 1));
                break;
            }
        }
    }
    return rows;
}

// The number and the side of the equator are read separately: degrees is the size without its
// sign, and south is empty when the text names no side. Thus "-33.9" gives 33.9 and true, "+33.9"
// gives 33.9 and false, and "33.9" gives 33.9 and no side. A sign together with a letter is
// refused. "95" is read, because the range is not the reader's business; the tool refuses it
// later, as the table of hostile input shows.
TEST(StationFiles, LatitudeTexts)
{
    using vapomir::files::read_latitude;
    const struct {
        const char* text;
        char point;
        bool read;
        double degrees;
        std::optional<bool> south;
    } cases[] = {
        {"33.9", '.', true, 33.9, {}},      {"-33.9", '.', true, 33.9, true},  {"+33.9", '.', true, 33.9, false},
        {"33.9S", '.', true, 33.9, true},   {"33.9 s", '.', true, 33.9, true}, {" 12.5N ", '.', true, 12.5, false},
        {"33,9S", ',', true, 33.9, true},   {"0", '.', true, 0, {}},           {"95", '.', true, 95, {}},
        {"-33.9S", '.', false, 0, {}},      {"33.9SS", '.', false, 0, {}},     {"S33.9", '.', false, 0, {}},
        {"33.9 E", '.', false, 0, {}},      {"33°54'S", '.', false, 0, {}},    {"33,9", '.', false, 0, {}},
        {"S", '.', false, 0, {}},           {"", '.', false, 0, {}},           {"abc", '.', false, 0, {}},
    };
    for (const auto& c : cases) {
        const auto latitude = read_latitude(c.text, c.point);
        // Asserted, since the fields below exist only when a latitude was read.
        ASSERT_EQ(latitude.has_value(), c.read) << c.text;
        if (!latitude)
            continue;
        EXPECT_EQ(latitude->degrees, c.degrees) << c.text;
        EXPECT_EQ(latitude->south, c.south) << c.text;
    }
}

// Columns in the order the rows below are written in. Tests add their own rows to this header, so
// a change here shifts the meaning of their cells.
const std::string day_row_header = "date,tmax,tmin,rh,sunshine,wind\n";
// A row that the tool completes at the latitudes used here. Cases about a wrong option use it so
// that the option is the only thing to refuse.
const std::string sound_row = "2023-06-01,25.4,12.1,60,10,150\n";

// One input the tool must not calculate from. The status also decides where the reason is looked
// for: 1 means that the run went through and refused the row, 2 that it stopped before any output.
struct hostile_case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    int status;           // exit status
    const char* reason;   // in the output row (status 1) or on standard error (status 2)
};

TEST(StationFiles, HostileInputIsRefusedWithItsReason)
{
    const std::vector<std::string> lat = {"--latitude", "40"};
    // Puts the latitude before a case's own options. The list is taken by value, so lat stays as
    // it is for the cases that use it alone.
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), lat.begin(), lat.end());
        return more;
    };
    // Reasons expected in a row have doubled quotes, as the message is itself a quoted CSV cell:
    // \"\"25x\"\" in the output stands for "25x". On standard error the same kind of text has
    // single pairs. Cases with an empty argument list take the latitude from a column of the file.
    const hostile_case cases[] = {
        {"text after a number", lat, day_row_header + "2023-06-01,25x,12.1,60,10,150\n", 1,
         "tmax: \"\"25x\"\" is not a number"},
        {"a unit in the cell", lat, day_row_header + "2023-06-01,25.0°C,12.1,60,10,150\n", 1,
         "tmax: \"\"25.0°C\"\" is not a number"},
        {"a word", lat, day_row_header + "2023-06-01,25.4,12.1,abc,10,150\n", 1, "rh: \"\"abc\"\" is not a number"},
        {"a dash is not a missing code", lat, day_row_header + "2023-06-01,25.4,12.1,60,-,150\n", 1,
         "sunshine: \"\"-\"\" is not a number"},
        {"hexadecimal", lat, day_row_header + "2023-06-01,25.4,12.1,60,0x1A,150\n", 1, "is not a number"},
        {"infinity spelt out", lat, day_row_header + "2023-06-01,inf,12.1,60,10,150\n", 1, "is not a number"},
        {"a number too large", lat, day_row_header + "2023-06-01,1e999,12.1,60,10,150\n", 1,
         "tmax: Value must be between"},
        {"a missing code that is a number", lat, day_row_header + "2023-06-01,25.4,12.1,60,10,-99\n", 1,
         "wind: Value must be between"},
        {"a latitude cell", {}, "date,latitude,tmax,tmin,rh,sunshine,wind\n2023-06-01,abc,25.4,12.1,60,10,150\n", 1,
         "latitude: \"\"abc\"\" is not a latitude"},
        {"a latitude cell beyond the pole", {},
         "date,latitude,tmax,tmin,rh,sunshine,wind\n2023-06-01,-90.5,25.4,12.1,60,10,150\n", 1,
         "latitude must be between -90 and 90"},
        {"a latitude whose sign the hemisphere denies", {},
         "date,latitude,hemisphere,tmax,tmin,rh,sunshine,wind\n2023-06-01,33.9 S,N,25.4,12.1,60,10,150\n", 1,
         "latitude 33.9 S is in the south but the hemisphere is N"},
        {"a latitude with a sign and an S", {},
         "date,latitude,tmax,tmin,rh,sunshine,wind\n2023-06-01,-33.9S,25.4,12.1,60,10,150\n", 1,
         "is not a latitude"},
        {"an altitude cell", lat, "date,altitude,tmax,tmin,rh,sunshine,wind\n2023-06-01,100m,25.4,12.1,60,10,150\n",
         1, "altitude: \"\"100m\"\" is not a number"},
        {"a day and month date", lat, day_row_header + "01/06/2023,25.4,12.1,60,10,150\n", 1,
         "date must be a calendar date written YYYY-MM-DD"},
        {"a date not in the calendar", lat, day_row_header + "2023-06-31 00:00,25.4,12.1,60,10,150\n", 1,
         "date must be a calendar date written YYYY-MM-DD"},
        {"a date not in the given layout", with({"--date-format", "%d/%m/%Y"}),
         day_row_header + "2023-06-01,25.4,12.1,60,10,150\n", 1, "date: \"\"2023-06-01\"\" is not a date in %d/%m/%Y"},
        {"--latitude a word", {"--latitude", "abc"}, day_row_header + sound_row, 2, "--latitude \"abc\" is not a latitude"},
        {"--latitude empty", {"--latitude", ""}, day_row_header + sound_row, 2, "--latitude \"\" is not a latitude"},
        {"--latitude with a decimal comma", {"--latitude", "33,9"}, day_row_header + sound_row, 2,
         "--latitude \"33,9\" is not a latitude"},
        {"--latitude beyond the pole", {"--latitude", "95"}, day_row_header + sound_row, 2,
         "--latitude must be between -90 and 90"},
        {"--latitude against --hemisphere", {"--latitude", "-33.9", "--hemisphere", "N"}, day_row_header + sound_row, 2,
         "--latitude -33.9 is in the south but --hemisphere is N"},
        {"--altitude with a unit", with({"--altitude", "100m"}), day_row_header + sound_row, 2,
         "--altitude \"100m\" is not a number"},
        {"a decimal comma with the delimiter given", with({"--delimiter", ";"}),
         "date;tmax;tmin;rh;sunshine;wind\n2023-06-01;25,4;12,1;60;10;150\n", 2,
         "tmax: \"25,4\" has a decimal comma: add --decimal-comma"},
        {"a decimal comma, semicolons found", lat, "date;tmax;tmin;rh;sunshine;wind\n2023-06-01;25;12,1;60;10;150\n",
         2, "tmin: \"12,1\" has a decimal comma: add --decimal-comma"},
        {"a quoted decimal comma in a comma file", lat, day_row_header + "2023-06-01,\"25,4\",12.1,60,10,150\n", 2,
         "add --decimal-comma"},
        {"--decimal-comma with commas between fields", with({"--decimal-comma", "--delimiter", ","}),
         day_row_header + sound_row, 2, "--decimal-comma needs a delimiter other than the comma"},
        {"--decimal-comma with commas found", with({"--decimal-comma"}), day_row_header + sound_row, 2,
         "--decimal-comma needs a delimiter other than the comma"},
        {"a column the method needs", with({"--method", "fao56"}), "date,tmax,tmin,rh,sunshine\n2023-06-01,25,12,60,10\n",
         2, "fao56 needs wind: no column named wind"},
        {"a column every method needs", with({"--method", "all"}), "date,tmax,rh\n2023-06-01,25,60\n", 2,
         "every method needs tmin: no column named tmin"},
        {"a date layout without a year", with({"--date-format", "%d/%m"}), day_row_header + sound_row, 2,
         "--date-format \"%d/%m\": a date needs %Y with %m and %d, or %Y with %j"},
        {"a date layout with an unknown field", with({"--date-format", "%Y-%b-%d"}), day_row_header + sound_row, 2,
         "%b is not a date field"},
        {"a unit by another name", with({"--units", "tmax=F"}), day_row_header + sound_row, 2,
         "--units: tmax must be in degC, degF, K, not \"F\""},
        {"a unit of another quantity", with({"--units", "wind=kPa"}), day_row_header + sound_row, 2,
         "--units: wind must be in km/d, m/s, km/h, mph, kn"},
        {"a unit for a column without one", with({"--units", "rh=%"}), day_row_header + sound_row, 2,
         "--units: rh is not a column with units"},
        {"units not in pairs", with({"--units", "degF"}), day_row_header + sound_row, 2, "--units takes COL=UNIT pairs"},
    };
    for (const auto& c : cases) {
        const auto run = run_tool(c.args, c.input);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.out << run.err;
        // The other stream is not searched, so a reason written to the wrong place fails the case.
        const std::string& where = c.status == 2 ? run.err : run.out;
        EXPECT_NE(where.find(c.reason), std::string::npos) << c.what << "\n" << run.out << run.err;
        // Each status 1 case holds a single record, so one completed row would mean a result
        // calculated from the bad cell.
        EXPECT_EQ(run.out.find(",completed,"), std::string::npos) << c.what << "\n" << run.out;
        if (c.status == 2) {
            EXPECT_EQ(run.out, "") << c.what << ": nothing is written before the run can go on";
        }
    }
}

TEST(StationFiles, SignedLatitudeAndHemisphereGiveTheSameRow)
{
    // One day near each solstice, so that taking the wrong hemisphere changes the results of both.
    const std::string file = day_row_header + sound_row + "2023-12-21,30.2,18.4,55,12.5,170\n";
    const auto south = run_tool({"--latitude", "33.9", "--hemisphere", "S", "--method", "all"}, file);
    // Two records by eight methods make 16 rows. Without this check, runs that all failed alike
    // could pass the comparisons below.
    ASSERT_EQ(results_of(south.out).size(), 16u) << south.err;
    const std::vector<std::vector<std::string>> same = {
        {"--latitude", "-33.9"},
        {"--latitude", "33.9S"},
        {"--latitude", "33.9 s"},
        {"--latitude", "-33.9", "--hemisphere", "S"},
    };
    // Copied on purpose, as the method is added to each list. args[1] is then the latitude text,
    // which names the case in a failure.
    for (auto args : same) {
        args.insert(args.end(), {"--method", "all"});
        const auto run = run_tool(args, file);
        EXPECT_EQ(run.status, south.status) << args[1] << run.err;
        // The whole output is compared, including the repeated input cells, so the way the
        // latitude was written must leave no trace in it.
        EXPECT_EQ(run.out, south.out) << args[1];
    }
    // Only an unsigned latitude takes the default hemisphere.
    const auto north = run_tool({"--latitude", "33.9"}, file);
    // Names the north twice, by sign and by option. Equal output shows that the bare 33.9 was
    // taken as northern.
    const auto plus = run_tool({"--latitude", "+33.9", "--hemisphere", "N"}, file);
    EXPECT_EQ(north.out, plus.out);
    // Guards against a sign that is read and then dropped: south and north must not give the same
    // results.
    EXPECT_NE(results_of(north.out), results_of(run_tool({"--latitude", "-33.9"}, file).out));
}

TEST(StationFiles, HistoricalLatitudeRuleSaysWhose)
{
    // A southern summer day, so that the standard methods have the sunshine's day length.
    const auto run = run_tool({"--latitude", "-60", "--method", "all"}, day_row_header + "2023-12-01,25.4,12.1,60,10,150\n");
    // Rows with a warning are enough for exit status 1, even though the last three methods
    // complete.
    ASSERT_EQ(run.status, 1) << run.err;
    const auto rows = results_of(run.out);
    ASSERT_EQ(rows.size(), 8u);
    // The rows follow the tool's order of methods, listed as keys in OutputReadsBackRowForRecord:
    // the five historical ones first, then fao56, asce-short and asce-tall. At 60 degrees only the
    // first five are beyond their limit of 58. Their message is quoted in the row because it
    // contains a comma.
    for (std::size_t m = 0; m < 5; ++m)
        EXPECT_NE(rows[m].find("warning,\"Value for latitude must be between 0 - 58° for the historical methods (fao56, asce-short and "
                                "asce-tall: -90 to 90)"),
                  std::string::npos)
            << rows[m];
    for (std::size_t m = 5; m < 8; ++m)
        EXPECT_TRUE(rows[m].starts_with("completed,")) << rows[m];
}

// The ASCE-EWRI example station day at Fallon, Nevada, 1 July 2015, given in deg F,
// Langleys per day and mph at 3 m: ETr 10.626 mm/d by the tall reference.
TEST(StationFiles, UnitsConvertThePublishedExampleDay)
{
    // The values become the ones in in_core_units below: 102.80 degF is (102.80 - 32) * 5 / 9 =
    // 39.3333 degC, 66.65 degF is 19.25 degC, 674.07 ly/d * 0.041868 = 28.22196276 MJ/m2/d, and
    // 4.80 mph * 0.44704 = 2.145792 m/s.
    const std::string file = "date,tmax,tmin,tdew,radiation,wind\n2015-07-01,102.80,66.65,49.84,674.07,4.80\n";
    const auto run = run_tool({"--latitude", "39.4575", "--altitude", "1208.5", "--method", "asce-tall",
                               "--wind-height", "3", "--units", "tmax=degF,tmin=degF,tdew=degF,radiation=ly/d,wind=mph"},
                              file);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto rows = results_of(run.out);
    ASSERT_EQ(rows.size(), 1u);
    std::vector<std::string> cells;
    std::istringstream row(rows[0]);
    // A plain split at commas is enough only while no cell is quoted, which holds for a completed
    // row with an empty message. The count of ten below would catch a message with a comma in it,
    // and also an empty last cell, as getline gives none for it.
    for (std::string cell; std::getline(row, cell, ',');)
        cells.push_back(cell);
    // status, message, estimated, day_no, rh_used, rs_used, ra, max_sun, eto, eto_text
    ASSERT_EQ(cells.size(), 10u) << rows[0];
    EXPECT_NEAR(std::stod(cells[5]), 674.07 * 0.041868, 1e-12) << "Rs in MJ/m2/d";
    // Half a unit of the third decimal, the precision to which the expected value is given.
    EXPECT_NEAR(std::stod(cells[8]), 10.626, 0.0005) << "ETr";

    // The same day in the core's units (and the altitude in feet) gives the same ETr to the digit.
    const std::string in_core_units = "date,tmax,tmin,tdew,radiation,wind\n2015-07-01,39.3333333333333333,"
                                      "19.25,9.9111111111111111,28.22196276,2.145792\n";
    // The altitude goes in as feet, 1208.5 / 0.3048 = 3964.895, through --units, while the wind
    // column takes its unit from --wind-unit. Both ways of naming a unit are thus checked against
    // the first run.
    const auto core = run_tool({"--latitude", "39.4575", "--altitude", "3964.8950131233596", "--units", "altitude=ft",
                                "--method", "asce-tall", "--wind-height", "3", "--wind-unit", "m/s"},
                               in_core_units);
    ASSERT_EQ(core.status, 0) << core.err;
    const auto core_rows = results_of(core.out);
    ASSERT_EQ(core_rows.size(), 1u);
    // Takes the last cell but one, eto: the inner rfind finds the last comma, the outer one the
    // comma before it, and stod stops at the comma after the number.
    EXPECT_NEAR(std::stod(core_rows[0].substr(core_rows[0].rfind(',', core_rows[0].rfind(',') - 1) + 1)),
                std::stod(cells[8]), 1e-9);
}

TEST(StationFiles, EuropeanFileReadsBackAsTheCanonicalOne)
{
    // Four records: a complete one, one without humidity, one with a date that does not exist and
    // one without wind. The text below holds the same four with semicolons, decimal commas,
    // day-first dates and codes for missing values; its -99 and -999 stand where this one has
    // empty cells.
    const std::string canonical = "date,tmax,tmin,rh,sunshine,wind\n"
                                  "2023-06-01,25.4,12.1,60,10.5,150\n"
                                  "2023-06-02,26.0,13.9,,11.2,180\n"
                                  "2023-02-29,26.0,13.9,55,11.2,180\n"
                                  "2023-06-04,27.25,14.05,52,12.0,\n";
    const std::string european = "datum;tmax;tmin;rh;sunshine;wind\n"
                                 "01/06/2023 00:00;25,4;12,1;60;10,5;150\n"
                                 "02/06/2023 00:00;26,0;13,9;-99;11,2;180\n"
                                 "29/02/2023 00:00;26,0;13,9;55;11,2;180\n"
                                 "04/06/2023 00:00;27,25;14,05;52;12,0;-999\n";
    std::string renamed = european;
    // Only the five letters of "datum" are replaced, so the column has the name the tool looks for
    // and the rest stays as the station wrote it.
    renamed.replace(0, 5, "date");
    const auto expected = run_tool({"--latitude", "45.5"}, canonical);
    // No delimiter is given: the tool has to find the semicolon itself, and --decimal-comma
    // depends on that, since it is refused with commas between fields.
    const auto run = run_tool({"--latitude", "45.5", "--decimal-comma", "--missing", "-99,-999", "--date-format",
                               "%d/%m/%Y %H:%M"},
                              renamed);
    EXPECT_EQ(run.status, expected.status) << run.err;
    std::string in_commas = run.out;
    // results_of looks for the status between commas. After the change the calculated cells can
    // equal the canonical ones only if the tool wrote them with a decimal point.
    std::ranges::replace(in_commas, ';', ',');
    const auto rows = results_of(in_commas), expected_rows = results_of(expected.out);
    ASSERT_EQ(expected_rows.size(), 4u) << expected.out;
    ASSERT_EQ(rows.size(), 4u) << run.out;
    // Record 3 is left out because its message differs: a refused date is reported with the layout
    // it was read by. Only its status is compared below.
    for (const std::size_t i : {0u, 1u, 3u})
        EXPECT_EQ(rows[i], expected_rows[i]) << "record " << i + 1;
    // 29 February 2023 is no date in either layout.
    EXPECT_TRUE(rows[2].starts_with("refused,")) << rows[2];
    EXPECT_TRUE(expected_rows[2].starts_with("refused,")) << expected_rows[2];
    // With a single method the status follows the input columns directly; a method column comes
    // between them in the run with --method all.
    EXPECT_TRUE(run.out.starts_with("date;tmax;tmin;rh;sunshine;wind;status;")) << "the input's delimiter";
}

TEST(StationFiles, BadCellRefusesOnlyTheMethodsThatReadIt)
{
    const std::string header = "date,tmax,tmin,rh,sunshine,wind\n";
    const auto bad = run_tool({"--latitude", "41.65", "--method", "all"}, header + "2023-06-01,25.4,12.1,60,abc,150\n");
    const auto sound = run_tool({"--latitude", "41.65", "--method", "all"}, header + sound_row);
    const auto bad_rows = results_of(bad.out), sound_rows = results_of(sound.out);
    ASSERT_EQ(bad_rows.size(), 8u);
    // The comparison starts at the status, so the differing sunshine cells, abc and 10, are not
    // part of it.
    EXPECT_EQ(bad_rows[0], sound_rows[0]) << "Hargreaves does not read sunshine";
    // Cuts each row at its first empty cell, which leaves the status and the message. The results
    // after them are empty for a refused row.
    for (std::size_t m = 1; m < 8; ++m)
        EXPECT_EQ(bad_rows[m].substr(0, bad_rows[m].find(",,")), "refused,\"sunshine: \"\"abc\"\" is not a number\"")
            << m;

    // Sunshine beyond the day length stops the methods that take it, not Hargreaves.
    const auto long_day = run_tool({"--latitude", "41.65", "--method", "hargreaves"},
                                   header + "2023-06-01,25.4,12.1,60,24,150\n");
    // The file differs from the one above only in its sunshine, 10 hours in place of 24, so equal
    // results show that the value plays no part in this method.
    const auto usual_day = run_tool({"--latitude", "41.65", "--method", "hargreaves"}, header + sound_row);
    EXPECT_EQ(long_day.status, 0) << long_day.out;
    EXPECT_EQ(results_of(long_day.out), results_of(usual_day.out));
}

TEST(StationFiles, OutputReadsBackRowForRecord)
{
    // The input has a column named eto of its own, and its second record stops after four of seven
    // fields. The first must not clash with the calculated column, the second must not shift or
    // drop any row.
    const std::string file = "date,tmax,tmin,rh,sunshine,wind,eto\n"
                             "2023-06-01,25.4,12.1,60,10,150,4.1\n"
                             "2023-06-02,25.4,12.1,60\n"
                             "2023-06-03,25.4,12.1,60,10,150,4.2\n";
    const auto run = run_tool({"--latitude", "40", "--method", "all"}, file);
    EXPECT_EQ(run.status, 1);
    const auto lines = lines_of(run.out);
    // The header and eight rows for each of three records, 25 lines. The unreadable record keeps
    // its eight, so a reader can still match rows to records by counting.
    ASSERT_EQ(lines.size(), 1u + 3 * 8);
    // The calculated column is called out_eto here because eto is taken by the input.
    EXPECT_EQ(lines[0], "date,tmax,tmin,rh,sunshine,wind,eto,method,status,message,estimated,day_no,rh_used,rs_used,"
                        "ra,max_sun,out_eto,eto_text");
    const char* keys[] = {"hargreaves", "penman-monteith", "fao-penman", "penman",
                          "open-water", "fao56",           "asce-short", "asce-tall"};
    for (std::size_t record = 0; record < 3; ++record)
        for (std::size_t m = 0; m < 8; ++m) {
            const std::string& line = lines[1 + record * 8 + m];
            EXPECT_NE(line.find(std::string(",") + keys[m] + ","), std::string::npos) << line;
            if (record == 1)
                EXPECT_EQ(line, std::string(",,,,,,,") + keys[m] +
                                    ",refused,\"the line cannot be read: expected 7 fields, found 4\",,,,,,,,");
            else
                EXPECT_TRUE(line.starts_with("2023-06-0" + std::to_string(record + 1))) << line;
        }
    EXPECT_NE(run.err.find("stdin:3: expected 7 fields, found 4\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("stdin: 24 rows: 16 completed, 8 refused (8 the line cannot be read: expected 7 fields, "
                           "found 4)"),
              std::string::npos)
        << run.err;
}

TEST(StationFiles, SummaryCountsRowsByStatusAndReason)
{
    // One good row, two without wind and one with a word for tmin. The two with the same reason
    // must be counted together.
    const std::string file = day_row_header + sound_row + "2023-06-02,25.4,12.1,60,10,\n" +
                             "2023-06-03,25.4,12.1,60,10,\n" + "2023-06-04,25.4,x,60,10,150\n";
    const auto run = run_tool({"--latitude", "40"}, file);
    EXPECT_EQ(run.status, 1);
    // The summary is the last line on standard error. It names the column but not the text of the
    // cell, so the x does not appear in it.
    EXPECT_EQ(lines_of(run.err).back(),
              "stdin: 4 rows: 1 completed, 3 refused (2 no value for wind, 1 tmin is not a number)");
}

TEST(StationFiles, WindThatLooksLikeMetresPerSecondIsPointedOut)
{
    // The only wind value is 3.5, very low for a day's run in km. The empty cell of the second day
    // must not keep the hint away.
    const std::string calm = day_row_header + "2023-06-01,25.4,12.1,60,10,3.5\n2023-06-02,25.4,12.1,60,10,\n";
    const std::string hint = "the column looks like m/s";
    EXPECT_NE(run_tool({"--latitude", "40"}, calm).err.find(hint), std::string::npos);
    // Once a unit is named, by --units here or by --wind-unit below, the low value is taken at its
    // word and the hint must be absent.
    EXPECT_EQ(run_tool({"--latitude", "40", "--units", "wind=m/s"}, calm).err.find(hint), std::string::npos);
    EXPECT_EQ(run_tool({"--latitude", "40", "--wind-unit", "km/h"}, calm).err.find(hint), std::string::npos);
    // A single value of 150 among them is enough to make the column plausible in km/d.
    const std::string windy = calm + "2023-06-03,25.4,12.1,60,10,150\n";
    EXPECT_EQ(run_tool({"--latitude", "40"}, windy).err.find(hint), std::string::npos);
}

TEST(StationFiles, HistoricalWindLimitIsQuotedInTheGivenUnit)
{
    // 36 is above every limit in the table, the highest being 30.08 kn, so the same file is
    // refused in each unit.
    const std::string file = day_row_header + "2023-06-01,25.4,12.1,60,10,36\n";
    // All the limits express one speed, about 1000 km/d at the standard height: 11.57 m/s * 86.4 =
    // 999.6, and 25.89 mph is the same. At 10 m the wind is stronger than lower down, so the limit
    // quoted for that height rises to 15.47 m/s, or 30.08 kn. The comma after the unit in the
    // cases without a height checks that no height is mentioned there.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"--wind-unit", "m/s"}, "wind: Value must be between 0.00 and 11.57 m/s,"},
        {{"--units", "wind=m/s"}, "wind: Value must be between 0.00 and 11.57 m/s,"},
        {{"--wind-unit", "m/s", "--wind-height", "10"}, "wind: Value must be between 0.00 and 15.47 m/s at 10 m"},
        {{"--units", "wind=mph"}, "wind: Value must be between 0.00 and 25.89 mph,"},
        {{"--units", "wind=kn", "--wind-height", "10"}, "wind: Value must be between 0.00 and 30.08 kn at 10 m"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        args.insert(args.end(), {"--latitude", "40"});
        const auto run = run_tool(args, file);
        // The limit must be quoted in the unit the user gave; a message in km/d would be correct
        // in value but would not be found here.
        EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
    }
}

} // namespace
