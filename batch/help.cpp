// The batch tool's help texts: its description, the footer of --help with the method
// table's and the ranges' facts filled in; and its options, one per row of the table of
// run options.
#include "batch/help.h"

#include <CLI/CLI.hpp>

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/schema/methods.h"
#include "core/schema/physical_ranges.h"
#include "core/schema/units.h"
#include "core/record/hourly_record.h"
#include "core/text/format.h"
#include "core/version.h"

namespace vapomir::batch_help {

// main() hands this to the CLI::App constructor. A const pointer at namespace scope is private to
// its source file unless declared extern first, so the declaration in batch/help.h must stay
// included here for main.cpp to link.
const char* const description =
    "Calculates reference evapotranspiration (ETo) for every row of a CSV file of\n"
    "daily or monthly weather records, with the same numbers as the Vapomir window.\n"
    "Reads FILE, or standard input when FILE is absent or \"-\"; writes CSV to\n"
    "standard output.";

namespace {

// The names in braces are filled in by footer_text(), which replaces the first occurrence of a
// name, so a name used twice here would stay raw the second time. The rest follows no table: the
// historical methods' ranges such as -20.0 to 50.0, the count in "all eight methods" and the
// results in the examples must be edited by hand when the code behind them changes.
const char* const footer = R"help(INPUT
  A header row, then one row per day or month. Column names are matched without
  regard to case; RFC 4180 quoting, UTF-8 with or without a byte-order mark, LF or
  CRLF line ends. Without --delimiter, a header holding a comma is read as
  comma-separated, else one holding a semicolon or a tab as separated by that.
  Any column not listed here is copied to the output unchanged.

  Date (one of them is needed for the row's mode):
    day      day of the year, 1 to 366 (daily mode)
    month    1 to 12 (monthly mode)
    date     YYYY-MM-DD, optionally followed by a time (2023-06-01 00:00,
             2023-06-01T00:00:00), or as --date-format lays it out: its day of
             the year in daily mode (the details' Date text names the date
             itself), its month in monthly mode; used when the file has no day
             (daily) or month (monthly) column

  Readings, each a number in full ("." as the decimal point, "," with
  --decimal-comma; in the units of --units, converted before any check), then
  taken as a number typed into the window's box (a value outside the box's range
  refuses the row with the window's "Value must be between ..." text):
    tmax, tmin  maximum and minimum temperature, deg C   (-20.0 to 50.0)
    tdry, twet  dry-bulb and wet-bulb temperature, deg C (-20.0 to 50.0)
    rh          relative humidity, %                     (0 to 100.0)
    sunshine    sunshine hours, h                        (0 to 24.0)
    radiation   solar radiation, MJ/m2/d                 (0 to 30.0)
    wind        wind run, km/d                           (0 to 1000.0)

  Read by the standard methods ({standard_keys}) only:
    tdew        dew point, deg C
    rhmax, rhmin  daily maximum and minimum relative humidity, %
    ea          actual vapour pressure, kPa
    tmean_prev, tmean_next  mean temperature of the month before and after,
                            deg C (monthly fao56: soil heat flux by FAO-56
                            eq. 43 or 44)

  The wind column is in --wind-unit (or --units wind=...) at --wind-height for
  every method; a historical method's refusal quotes its range in that unit.
  Hargreaves needs tmax and tmin; the other historical methods also need
  sunshine and wind, tdry and twet with a psychrometer or rh without one, and
  radiation with a solarimeter. A needed reading that is empty or one of the
  --missing texts refuses the row with "No value for <column>"; a reading the
  row does not need may be left out and counts as 0. A cell that is not a number
  in full (25x, 25.0°C) refuses the methods that read its column, naming it:
  tmax: "25x" is not a number; the others are not touched. A number with a
  decimal comma read without --decimal-comma ends the run (exit status 2). As in
  the window, a wet bulb above the dry bulb stops the calculation of the
  historical methods even without a psychrometer.

  The standard methods read every value at the precision of the file and
  refuse values outside physical ranges (temperatures {temperature}, humidity {humidity_low} to
  {humidity_high}, ea {vapour_pressure}, radiation {radiation}, sunshine {sunshine}, wind {wind} m/s,
  altitude {altitude}, latitude to {latitude_high}), RHmin above RHmax and a dew point
  above tmax. They need tmax, tmin and wind; humidity from, in FAO-56's order,
  tdry and twet, tdew, rhmax and rhmin, rhmax, rh or ea; radiation measured,
  else from sunshine. With --estimate-missing a missing humidity, radiation or
  wind is estimated as FAO-56 allows (dew point Tmin - --tdew-offset, radiation
  from the temperature range, wind 2 m/s) and named in an estimated column.
  {daily_only} calculate days only.

  Station columns override the options row by row; an empty cell takes the
  option's value, and a value that cannot be read refuses the row:
    latitude (signed degrees, or with N or S after them: 33.9S), altitude,
    hemisphere (N or S, for a latitude without sign; a sign or N/S that
    disagrees with a hemisphere given refuses the row), method (name or 0 to
    {last_method}; not with --method all), mode (daily or monthly),
    psychrometer and solarimeter (0 or 1)

  Before the first row: a reading the chosen method needs whatever a row holds
  and the file has no column for ends the run ("fao56 needs wind: no column
  named wind"); a wind column whose values in the first 1000 rows are all below
  20 km/d is pointed out on standard error as looking like m/s.

OUTPUT
  The input columns, then (with --method all) method, the key --method takes,
  then (a name the input has already is written with out_ before it):
    status      completed, warning (the window would have shown a warning),
                refused (the row cannot be calculated) or error (the calculation
                failed)
    message     the reason, as the window would show it, on one line
    estimated   when a standard method can run: what it took in place of a
                reading, such as "ea from tmin; rs from temperature" (with
                --estimate-missing) or "sunshine taken as the day length N =
                14.80 h" (a reading up to 0.05 h above it)
    day_no      the day number of the calculation
    rh_used     relative humidity (%) used, read or derived; blank for
                Hargreaves and the standard methods (they take the vapour
                pressure)
    rs_used     solar radiation (MJ/m2/d) used, read or derived; blank for
                Hargreaves
    ra          extraterrestrial radiation, MJ/m2/d
    max_sun     maximum possible sunshine hours, h
    eto         ETo, mm/d (also in monthly mode); ETr for asce-tall
    eto_text    the window's caption: mm/d, or the month's total in mm/m;
                "ETr ..." for asce-tall
    qc          with --qc: the flags of the row's readings, joined by ";",
                for every row and method: tmax<tmin, rh>100, ea>es (above
                saturation at tmax), rs>1.1rso, rs>ra, sunshine>n (day length),
                wind>30m/s, tdew>tmin+2, and <column>-range for a reading
                outside its plausible range; they never change a result

  Numbers are written with "." and 9 significant digits, so they read back to
  the same 32-bit value; the standard methods' in the fewest digits that read
  back to the same 64-bit value. Only completed rows carry values beyond day_no.

  With --details the texts of the window's details column follow, headed by row
  label and unit, such as "Latitude (°N)"; when a standard method can be asked
  for, also the rows only they fill: net shortwave, net longwave and net
  radiation, slope, psychrometric constant, saturation and mean vapour
  pressure, canopy and aerodynamic resistance (grass reference only).

  The output uses the input's delimiter. A malformed line gives a refused row
  with the reason, so that output row N is always input record N. After the
  last row, standard error sums the run up in one line: "365 rows: 359
  completed, 6 refused (4 no value for wind, 2 ...)".

HOURLY (--timestep hourly, methods {hourly_keys})
  Each row is one period of --period-minutes, ending (or, with --hour-label
  start, starting) at the time of its date column, on the clock of
  --utc-offset. Columns, matched without regard to case:
    date        a date and a time: 2015-07-01 19:00, 2015-07-01T19:00:00, or
                as --date-format lays it out
    tmean       the period's mean air temperature, deg C
    rh          the period's mean relative humidity, %
    tdew        dew point, deg C
    ea          actual vapour pressure, kPa (humidity from tdew, rh or ea, in
                that order)
    radiation   solar radiation, the period's mean in MJ/m2/h (W/m2, ly/h or
                kWh/m2/h with --units radiation=...)
    wind        in --wind-unit (or --units wind=...) at --wind-height
    latitude, longitude, altitude  override the options row by row
    station     keeps each station's night cloudiness and daily sums apart
  --units takes tmean, tdew, ea, radiation, wind and altitude here.
  Output: the input columns, method (with --method all), then
    status      completed or refused
    message     the reasons a period was refused
    estimated   "night fcd carried" or "night fcd from Rs/Rso 0.8" when the
                cloudiness of a period with the sun below 0.3 rad was not its own
    eto         mm per period; ETr for asce-tall
    qc          with --qc: rh>100, ea>es (at tmean), rs>1.1rso (sun at least
                0.3 rad high), rs>ra, wind>30m/s, tmean-range and
                <column>-range

    With --details, the intermediates (amounts per period):
      {hourly_details}
  With --sum daily one row per station, calendar day and method instead:
    station (when the file has a station column), date, method (with
    --method all), status, message (the missing periods), periods, eto (mm/d;
    empty for a day with a missing or refused period).
  Standard error ends with the run's summary line, as for days, counting the
  rows written (the days with --sum daily).

EXIT STATUS
  0  every row completed
  1  at least one row did not complete, or a line was malformed (unbalanced
     quote, wrong number of fields, longer than --max-record-bytes: reported
     with its line number on standard error and written as a refused row);
     all other rows are still written
  2  a usage error, or input that cannot be read (no header, no date column,
     no latitude, a latitude or altitude option that is not a number, a column
     every chosen method needs, a decimal comma without --decimal-comma)

EXAMPLES
  A station recording the dew point and the wind in m/s at 10 m, all eight
  methods side by side (rh for the historical ones, tdew for the standard):
    vapomir-batch --latitude 52.1 --altitude 2 --method all \
      --wind-unit m/s --wind-height 10 station.csv
  with station.csv:
    date,tmax,tmin,tdew,rh,sunshine,wind
    2023-06-12,24.8,11.6,9.8,62,13.4,3.6

  vapomir-batch --latitude 30 --altitude 100 records.csv > eto.csv
  with records.csv:
    date,tmax,tmin,rh,sunshine,wind
    2024-07-01,34.2,21.5,55,11.2,180
  writes the input row followed by (status, message, day_no, rh_used, rs_used,
  ra, max_sun, eto, eto_text):
    completed,,183,55,26.789381,41.0226555,13.8944473,6.70979786,6.7 mm/d
)help";

// The keys of the methods of a family, and of those among them that take a period,
// joined as "a, b, c" or "a and b".
std::string keys_where(bool (*wanted)(const vapomir::method_info&), std::string_view last_separator)
{
    // The wanted keys are gathered before any are joined, because the join must know which one is
    // last to place last_separator. They keep the order of the method table.
    std::vector<std::string_view> keys;
    for (const auto& m : vapomir::method_table)
        if (wanted(m))
            keys.push_back(m.key);
    std::string text;
    // With keys a, b, c and " and " as last separator, i = 1 adds ", " and i = 2 adds " and ",
    // giving "a, b and c". The test for i == 0 comes first because a single key is also the last
    // one and must get no separator.
    for (std::size_t i = 0; i < keys.size(); ++i)
        text.append(i == 0 ? "" : i + 1 == keys.size() ? last_separator : ", ").append(keys[i]);
    return text;
}

std::string whole_text(double v)
{
    return vapomir::format_number(v, "0");
}

// "-60 to 60".
std::string span(vapomir::physical::value_range r)
{
    return whole_text(r.low) + " to " + whole_text(r.high);
}

} // namespace

std::string last_method()
{
    // Methods are numbered from 0, so the last number is one below the count: 8 methods give "7".
    return std::to_string(vapomir::all_method_count - 1);
}

// The footer with the method table's facts in place of its {placeholders}.
std::string footer_text()
{
    std::string text = footer;
    // Puts value in place of the first occurrence of name, braces included. The place is searched
    // for anew each time because earlier replacements move the text. A name not found is passed
    // over silently, so a placeholder renamed on one side shows up as raw braces in --help.
    const auto fill = [&text](std::string_view name, const std::string& value) {
        const auto at = text.find(name);
        if (at != std::string::npos)
            text.replace(at, name.size(), value);
    };
    // keys_where() takes a plain function pointer; this lambda and the next convert to one because
    // they capture nothing. A capture here would not compile.
    fill("{standard_keys}", keys_where([](const vapomir::method_info& m) {
             return m.family == vapomir::method_family::standard;
         }, ", "));
    // A method counts as daily only when the monthly bit is absent from its periods mask. The list
    // is the subject of a sentence in the footer, hence " and " before the last key.
    fill("{daily_only}", keys_where([](const vapomir::method_info& m) {
             return !(m.periods & vapomir::period_monthly);
         }, " and "));
    fill("{last_method}", last_method());
    fill("{hourly_keys}", vapomir::hourly_method_keys());
    std::string details;
    for (const vapomir::hourly_detail& d : vapomir::hourly_detail_table)
        details.append(details.empty() ? "" : ", ").append(d.name);
    // Wrapping has to come before indenting: the 6 spaces added below are not part of the width,
    // so a line of 70 characters takes 76 columns on the screen.
    std::string lines = wrapped(details, 70);
    // Indents the lines after the first, which already has its 6 spaces in the footer before the
    // placeholder. The search resumes one past the break just handled, since starting at the break
    // itself would find it again for ever.
    for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1))
        lines.insert(at + 1, "      ");
    fill("{hourly_details}", lines);
    namespace physical = vapomir::physical;
    fill("{temperature}", span(physical::temperature));
    fill("{humidity_low}", whole_text(physical::humidity.low));
    fill("{humidity_high}", whole_text(physical::humidity.high));
    fill("{vapour_pressure}", span(physical::vapour_pressure));
    fill("{radiation}", span(physical::radiation));
    fill("{sunshine}", span(physical::sunshine));
    fill("{wind}", span(physical::wind));
    fill("{altitude}", span(physical::altitude));
    // The footer gives latitude as "to" a limit, so the range's lower end is left out.
    fill("{latitude_high}", whole_text(physical::latitude.high));
    return text;
}

} // namespace vapomir::batch_help

namespace vapomir::batch_help {

namespace {

// Joins several lambdas into one callable for std::visit. The using declaration puts their call
// operators into one overload set; without it a call would be ambiguous between the bases. The
// template arguments are deduced from the braces, which needs C++20 as no deduction guide is
// given.
template <class... F>
struct overloaded : F... {
    using F::operator()...;
};

// The option of one row of the table, bound to its field of `request`.
CLI::Option* add_option(CLI::App& app, files::run_request& request, const files::run_option& o)
{
    using files::run_request;
    // CLI11 keeps references to the fields bound below and writes to them during parse(), so
    // request must stay alive and in place until parsing is over. The returned option belongs to
    // app; add_options() uses the pointer to set the type name and the default shown.
    const std::string name = files::option_name_of(o), help = files::option_help(o);
    // The type held in the row's field picks how the option is registered. A bool becomes a flag,
    // which needs no value; an optional string is left untouched unless the option is given, which
    // tells "not given" from an empty text. An alternative that none of the lambdas accepts stops
    // the build.
    return std::visit(
        overloaded{
            [&](std::string run_request::*f) { return app.add_option(name, request.*f, help); },
            [&](std::optional<std::string> run_request::*f) { return app.add_option(name, request.*f, help); },
            [&](bool run_request::*f) { return app.add_flag(name, request.*f, help); },
            [&](int run_request::*f) { return app.add_option(name, request.*f, help); },
            [&](double run_request::*f) { return app.add_option(name, request.*f, help); },
            [&](files::number_as_text n) {
                // Read as a number, so a word is refused as the parser refuses any number.
                std::string& text = request.*n.field;
                // The callback stores number_text() of the parsed value, so the field holds the
                // number's text and not the characters typed. It runs during parse(), after this
                // function has returned; that works because text refers to the request's field and
                // not to a local string. Without the option the field keeps its initial value.
                return app.add_option_function<double>(
                    name, [&text](double value) { text = files::number_text(value); }, help);
            },
            [&](files::reading_row row) {
                // The row carries an index into reading_option_table, which says what kind of
                // value the option takes and which member of request.readings receives it.
                const auto& value = reading_option_table[row.index].value;
                if (const auto* number = std::get_if<number_option>(&value))
                    return app.add_option(name, request.readings.*number->field, help);
                if (const auto* flag = std::get_if<flag_option>(&value))
                    return app.add_flag(name, request.readings.*flag->field, help);
                // What is neither a number nor a flag is bound to the wind's unit, so another kind
                // of entry in that table needs a branch of its own above.
                return app.add_option(name, request.wind_unit, help);
            },
        },
        o.field);
}

} // namespace

// Options are registered in the table's order, which is also their order in --help. Call this once
// per app, before parse(): CLI11 throws when a name is added twice. The request must hold its
// defaults by then, since some are read here for the help.
void add_options(CLI::App& app, files::run_request& request)
{
    for (const files::run_option& o : files::run_option_table) {
        CLI::Option* option = add_option(app, request, o);
        if (!o.type_name.empty())
            option->type_name(std::string(o.type_name));
        // Sets the text after the equals sign in --help, as in FLOAT=0.8. A shown_default wins and
        // changes the help but not the field, so the two must be kept in step. Otherwise
        // default_shown takes the field's present value; with neither, no default is shown.
        if (!o.shown_default.empty())
            option->default_str(std::string(o.shown_default));
        else if (o.default_shown)
            option->capture_default_str();
    }
    // parse() reports --version by throwing an exception with exit code 0, which main() passes to
    // app.exit() for printing. The std::string around program is needed because two character
    // pointers cannot be added.
    app.set_version_flag("--version", std::string(program) + " " + vapomir::version_text());
}

} // namespace vapomir::batch_help
