// vapomir-batch: the window's calculation over a CSV file of daily or monthly records.
#include <CLI/CLI.hpp>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/help.h"
#include "station/batch_run.h"
#include "station/hourly_run.h"
#include "station/option_values.h"
#include "core/text/format.h"
#include "core/schema/methods.h"
#include "core/text/text_number.h"
#include "core/text/dates.h"
#include "core/schema/physical_ranges.h"
#include "core/schema/units.h"
#include "core/version.h"

namespace {

using namespace vapomir::files;
using namespace vapomir::batch_help;


struct cli_values {
    std::string file = "-";
    std::optional<std::string> latitude;
    std::string altitude = "0";
    std::string hemisphere = "N";
    std::string method = "penman-monteith";
    std::string mode = "daily";
    std::optional<std::string> delimiter;
    bool decimal_comma = false;
    std::string missing = ",NA,NaN";
    std::string date_format;
    std::string units;
    CLI::Option* hemisphere_option = nullptr;
    bool psychrometer = false;
    bool solarimeter = false;
    bool details = false;
    bool qc = false;
    std::string timestep = "daily";
    std::string hour_label = "end";
    int period_minutes = 60;
    std::optional<double> longitude;
    double utc_offset = 0;
    double night_rs_rso = 0.8;
    std::string sum;
    std::string max_record_bytes = std::to_string(csv_reader::default_max_record_bytes);
    vapomir::reading_options readings = vapomir::default_reading_options();
    // The text given for each option of the wind's unit, by its place in the table.
    std::array<std::string, vapomir::reading_option_count> unit_texts;
};

// An option of the table per field of the reading options, with the table's help and default.
void add_reading_options(CLI::App& app, cli_values& v)
{
    for (std::size_t i = 0; i < vapomir::reading_option_count; ++i) {
        const vapomir::reading_option& o = vapomir::reading_option_table[i];
        const std::string name = vapomir::option_name(o.words, vapomir::option_spelling::command_line);
        const std::string help(o.help);
        if (const auto* number = std::get_if<vapomir::number_option>(&o.value)) {
            app.add_option(name, v.readings.*number->field, help)->capture_default_str();
        } else if (const auto* flag = std::get_if<vapomir::flag_option>(&o.value)) {
            app.add_flag(name, v.readings.*flag->field, help);
        } else {
            const auto& unit = std::get<vapomir::wind_unit_option>(o.value);
            v.unit_texts[i] = vapomir::wind_unit_text(v.readings.*unit.field);
            app.add_option(name, v.unit_texts[i], help)->capture_default_str();
        }
    }
}

void add_options(CLI::App& app, cli_values& v)
{
    app.add_option("FILE", v.file, "Input CSV file; \"-\" or none for standard input");
    app.add_option("--latitude", v.latitude,
                   "Latitude in decimal degrees, negative in the south,\n"
                   "or with N or S after it (33.9S); -90 to 90 (the\n"
                   "historical methods: 0 to below 58)");
    app.add_option("--altitude", v.altitude, "Altitude in metres (0 to 5000), or in --units\naltitude=ft")
        ->capture_default_str();
    v.hemisphere_option = app.add_option("--hemisphere", v.hemisphere,
                                         "N or S, for a latitude without sign or N/S")
                              ->capture_default_str();
    app.add_option("--method", v.method,
                   wrapped(vapomir::method_key_list() + ", 0 to " + last_method() +
                               ", or all (one output row per method, with a method column)",
                           option_help_width))
        ->capture_default_str();
    app.add_option("--mode", v.mode, "daily or monthly")->capture_default_str();
    app.add_flag("--psychrometer", v.psychrometer, "The station has wet-bulb and dry-bulb thermometers");
    app.add_flag("--solarimeter", v.solarimeter, "The station measures solar radiation");
    app.add_option("--delimiter", v.delimiter,
                   "Field separator: one character, or \"tab\"; without\n"
                   "it, a comma, semicolon or tab found in the header");
    app.add_flag("--decimal-comma", v.decimal_comma,
                 "Numbers are written with a decimal comma (25,4);\nneeds a delimiter other than the comma");
    app.add_option("--missing", v.missing,
                   "Comma-separated texts that mean a missing reading,\n"
                   "such as -99,-999 (an empty cell is always missing)")
        ->capture_default_str();
    app.add_option("--date-format", v.date_format,
                   "Layout of the date column: %Y %m %d %H %M %S %j and\n"
                   "other characters as they stand, such as %d/%m/%Y;\n"
                   "without it YYYY-MM-DD, with an optional time")
        ->type_name("FORMAT");
    app.add_option("--units", v.units, units_help())->type_name("COL=UNIT,...");
    app.add_flag("--details", v.details, "Add the details-table texts as columns");
    app.add_flag("--qc", v.qc, "Add a qc column: the quality flags of each row's\nreadings (flags only: no result changes)");
    app.add_option("--max-record-bytes", v.max_record_bytes,
                   "A longer line (or quoted record over several lines)\n"
                   "is malformed: reported, written as a refused row,\nand reading goes on")
        ->type_name("BYTES")
        ->capture_default_str();
    app.add_option("--timestep", v.timestep,
                   wrapped("daily (days or months, as --mode says) or hourly: each row a "
                           "period of --period-minutes with a date and a time",
                           option_help_width))
        ->capture_default_str();
    app.add_option("--hour-label", v.hour_label,
                   wrapped("hourly: a stamp names the end or the start of its period", option_help_width))
        ->capture_default_str();
    app.add_option("--period-minutes", v.period_minutes, "hourly: the length of a period, 60, 30 or 15")
        ->capture_default_str();
    app.add_option("--longitude", v.longitude, "hourly: degrees, east positive (-180 to 180)");
    app.add_option("--utc-offset", v.utc_offset, "hourly: hours the stamps' clock is ahead of UTC")
        ->capture_default_str();
    app.add_option("--night-rs-rso", v.night_rs_rso,
                   wrapped("hourly: Rs/Rso taken at night before any period with the sun 0.3 rad high",
                           option_help_width))
        ->capture_default_str();
    app.add_option("--sum", v.sum,
                   wrapped("hourly: daily gives one row per station and calendar day", option_help_width));
    add_reading_options(app, v);
    app.set_version_flag("--version", std::string(program) + " " + vapomir::version_text());
}

// "km/d, m/s or km/h".
std::string wind_unit_choices()
{
    std::string text;
    for (std::size_t i = 0; i < vapomir::wind_units.size(); ++i)
        text.append(i == 0 ? "" : i + 1 == vapomir::wind_units.size() ? " or " : ", ")
            .append(vapomir::wind_unit_text(vapomir::wind_units[i]));
    return text;
}

// The units, heights and coefficients of the readings; the text of the first unusable one otherwise.
std::string to_reading_options(const cli_values& v, vapomir::reading_options& r)
{
    r = v.readings;
    for (std::size_t i = 0; i < vapomir::reading_option_count; ++i) {
        const vapomir::reading_option& o = vapomir::reading_option_table[i];
        const auto* unit_option = std::get_if<vapomir::wind_unit_option>(&o.value);
        if (!unit_option)
            continue;
        const auto unit = vapomir::parse_wind_unit(v.unit_texts[i]);
        if (!unit)
            return vapomir::option_name(o.words, vapomir::option_spelling::command_line) + " must be " +
                   wind_unit_choices();
        r.*unit_option->field = *unit;
    }
    return vapomir::reading_options_problem(r, vapomir::option_spelling::command_line);
}

// The decimal point, the missing-value codes and the date layout.
std::string to_cell_reading(const cli_values& v, station& d)
{
    d.cells.decimal_point = v.decimal_comma ? ',' : '.';
    d.cells.missing_codes.clear();
    for (const auto& code : comma_pieces(v.missing))
        if (!code.empty())
            d.cells.missing_codes.push_back(code);
    d.cells.date_format = v.date_format;
    if (!v.date_format.empty())
        if (auto problem = vapomir::date_format_problem(v.date_format); !problem.empty())
            return "--date-format \"" + v.date_format + "\": " + problem;
    return {};
}

// The run options from the command line; the text of the first unusable value otherwise.
std::string to_options(const cli_values& v, run_options& options)
{
    auto& d = options.defaults;
    d.latitude = v.latitude;
    d.altitude = v.altitude;
    const auto south = parse_south(v.hemisphere);
    if (!south)
        return "--hemisphere must be N or S";
    d.south = *south;
    d.hemisphere_given = v.hemisphere_option && v.hemisphere_option->count() > 0;
    const auto monthly = parse_monthly(v.mode);
    if (!monthly)
        return "--mode must be daily or monthly";
    d.monthly = *monthly;
    d.all_methods = v.method == "all";
    if (!d.all_methods) {
        const auto method = vapomir::method_of_text(v.method);
        if (!method)
            return "--method must be " + vapomir::method_key_list() + ", 0 to " + last_method() + " or all";
        d.method = *method;
    }
    d.psychrometer = v.psychrometer;
    d.solarimeter = v.solarimeter;
    if (!v.delimiter)
        options.delimiter.reset();
    else if (*v.delimiter == "tab" || *v.delimiter == "\\t")
        options.delimiter = '\t';
    else if (v.delimiter->size() == 1 && *v.delimiter != "\"" && *v.delimiter != "\n" && *v.delimiter != "\r")
        options.delimiter = (*v.delimiter)[0];
    else
        return "--delimiter must be one character other than a quote, or \"tab\"";
    if (v.decimal_comma && options.delimiter == ',')
        return "--decimal-comma needs a delimiter other than the comma";
    options.decimal_comma = v.decimal_comma;
    options.details = v.details;
    options.qc = v.qc;
    const auto& cap = v.max_record_bytes;
    const auto read = std::from_chars(cap.data(), cap.data() + cap.size(), options.max_record_bytes);
    if (read.ec != std::errc{} || read.ptr != cap.data() + cap.size() || options.max_record_bytes == 0)
        return "--max-record-bytes must be a whole number of bytes, at least 1";
    if (auto problem = to_cell_reading(v, d); !problem.empty())
        return problem;
    if (auto problem = to_reading_options(v, d.readings); !problem.empty())
        return problem;
    if (v.timestep != "hourly") // an hourly file's columns take their units with the hourly options
        if (auto problem = to_units(v.units, d); !problem.empty())
            return problem;
    return station_options_problem(d);
}

int usage(const std::string& message)
{
    std::fprintf(stderr, "%s: %s (see --help)\n", program, message.c_str());
    return usage_error;
}

// The hourly run's own values of the command line.
hourly_option_values hourly_values_of(const cli_values& v)
{
    return {v.units, v.longitude, v.utc_offset, v.hour_label, v.period_minutes, v.night_rs_rso, v.sum};
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app(description, program);
    app.footer(footer_text());
    // Wide enough that "--night-rs-rso FLOAT=0.8" and the like keep two spaces before
    // their text, which is how a reader (and help2man) tells the two apart.
    app.get_formatter()->column_width(28);
    cli_values values;
    add_options(app, values);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return app.exit(e); // --help, --version
        return usage(e.what());
    }

    if (values.timestep != "daily" && values.timestep != "hourly")
        return usage("--timestep must be daily or hourly");
    const bool hourly = values.timestep == "hourly";
    const bool latitude_given = values.latitude.has_value();
    if (hourly && !latitude_given)
        values.latitude = "0"; // checked against a latitude column once the header is read
    run_options options;
    if (const auto problem = to_options(values, options); !problem.empty())
        return usage(problem);
    hourly_run_options hours;
    if (hourly)
        if (const auto problem = to_hourly_options(hourly_values_of(values), options, hours); !problem.empty())
            return usage(problem);
    if (!latitude_given)
        hours.latitude.reset();

    std::FILE* in = stdin;
    if (values.file != "-") {
        in = std::fopen(values.file.c_str(), "rb");
        if (!in) {
            std::fprintf(stderr, "%s: %s: cannot be opened: %s\n", program, values.file.c_str(), std::strerror(errno));
            return usage_error;
        }
        options.input_name = values.file;
    }
    hours.input_name = options.input_name;
    const auto status = hourly ? run_hourly_batch(in, stdout, stderr, hours) : run_batch(in, stdout, stderr, options);
    if (in != stdin)
        std::fclose(in);
    return status;
}
