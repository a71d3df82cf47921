/*
 * Turns a request, which holds options largely as typed, into the settings of a daily or an hourly
 * run, and turns the same request back into option texts and a command line. One table ties
 * options to request fields, and the functions for names, help, texts and defaults work from a row
 * of it. For a run, to_run_options comes first; to_hourly_run_options then copies from its result
 * and adds the periods' own settings, so it needs that result filled. Both return an empty text on
 * success and otherwise the wording of the first problem met.
 */
#include "station/run_request.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/schema/methods.h"
#include "core/schema/units.h"
#include "core/text/dates.h"
#include "core/text/text_number.h"
#include "station/option_values.h"

namespace vapomir::files {

// These two words are also what to_hourly_place compares the request's text with, so the spelling
// an option accepts is decided here. The views point at string literals and stay valid.
std::string_view hour_label_text(hourly::hour_label label)
{
    return label == hourly::hour_label::start ? "start" : "end";
}

namespace {

using request = run_request; // keeps the rows of the table short
constexpr auto hourly_only = run_scope::hourly;
constexpr auto daily_only = run_scope::daily;

// Built when the help is asked for, because the keys and the highest number come from the core's
// method list. The other help texts are broken into lines by hand; this one has a varying length
// and goes through wrapped.
std::string method_help()
{
    return wrapped(method_key_list() + ", 0 to " + std::to_string(all_method_count - 1) +
                       ", or all (one output row per method, with a method column)",
                   option_help_width);
}

} // namespace

// The batch tool's --help order; the reading options' own rows follow, named by their table.
const std::array<run_option, run_option_count> run_option_table{{
    {.name = "FILE", .field = &request::file, .help = "Input CSV file; \"-\" or none for standard input"},
    {.name = "--latitude", .field = &request::latitude,
     .help = "Latitude in decimal degrees, negative in the south,\n"
             "or with N or S after it (33.9S); -90 to 90 (the\n"
             "historical methods: 0 to below 58)",
     .command_place = 1, .setting = "latitude"},
    {.name = "--altitude", .field = &request::altitude, .help = "Altitude in metres (0 to 5000), or in --units\naltitude=ft",
     .default_shown = true, .command_place = 2, .always_written = true, .setting = "altitude"},
    {.name = "--hemisphere", .field = &request::hemisphere, .help = "N or S, for a latitude without sign or N/S",
     .shown_default = "N", .command_place = 3, .setting = "south", .setting_flag_of = "S"},
    {.name = "--method", .field = &request::method, .help_of = method_help, .default_shown = true, .command_place = 4,
     .always_written = true, .setting = "method"},
    {.name = "--mode", .field = &request::mode, .help = "daily or monthly", .default_shown = true, .scope = daily_only,
     .command_place = 5, .setting = "monthly", .setting_flag_of = "monthly"},
    {.name = "--psychrometer", .field = &request::psychrometer, .help = "The station has wet-bulb and dry-bulb thermometers",
     .scope = daily_only, .command_place = 6, .setting = "psychrometer"},
    {.name = "--solarimeter", .field = &request::solarimeter, .help = "The station measures solar radiation",
     .scope = daily_only, .command_place = 7, .setting = "solarimeter"},
    {.name = "--delimiter", .field = &request::delimiter,
     .help = "Field separator: one character, or \"tab\"; without\n"
             "it, a comma, semicolon or tab found in the header",
     .command_place = 8, .setting = "delimiter"},
    {.name = "--decimal-comma", .field = &request::decimal_comma,
     .help = "Numbers are written with a decimal comma (25,4);\nneeds a delimiter other than the comma",
     .command_place = 9, .setting = "decimal_comma"},
    {.name = "--missing", .field = &request::missing,
     .help = "Comma-separated texts that mean a missing reading,\n"
             "such as -99,-999 (an empty cell is always missing)",
     .default_shown = true, .command_place = 10, .always_written = true, .setting = "missing"},
    {.name = "--date-format", .field = &request::date_format,
     .help = "Layout of the date column: %Y %m %d %H %M %S %j and\n"
             "other characters as they stand, such as %d/%m/%Y;\n"
             "without it YYYY-MM-DD, with an optional time",
     .type_name = "FORMAT", .command_place = 11, .setting = "date_format"},
    // The window remembers the units as COL=UNIT lines of their own.
    {.name = "--units", .field = &request::units, .help_of = units_help, .type_name = "COL=UNIT,...", .command_place = 15},
    {.name = "--details", .field = &request::details, .help = "Add the details-table texts as columns", .command_place = 21},
    {.name = "--qc", .field = &request::qc,
     .help = "Add a qc column: the quality flags of each row's\nreadings (flags only: no result changes)",
     .command_place = 14, .setting = "qc"},
    {.name = "--max-record-bytes", .field = &request::max_record_bytes,
     .help = "A longer line (or quoted record over several lines)\n"
             "is malformed: reported, written as a refused row,\nand reading goes on",
     .type_name = "BYTES", .default_shown = true, .command_place = 22},
    {.name = "--timestep", .field = &request::timestep,
     .help = "daily (days or months, as --mode says) or hourly:\n"
             "each row a period of --period-minutes with a date\nand a time",
     .default_shown = true, .command_place = 16, .setting = "hourly", .setting_flag_of = "hourly"},
    {.name = "--hour-label", .field = &request::hour_label,
     .help = "hourly: a stamp names the end or the start of its\nperiod", .default_shown = true,
     .scope = hourly_only, .command_place = 19, .always_written = true, .setting = "label_start",
     .setting_flag_of = "start"},
    {.name = "--period-minutes", .field = &request::period_minutes, .help = "hourly: the length of a period, 60, 30 or 15",
     .default_shown = true, .scope = hourly_only, .command_place = 20, .always_written = true,
     .setting = "period_minutes"},
    {.name = "--longitude", .field = number_as_text{&request::longitude},
     .help = "hourly: degrees, east positive (-180 to 180)", .scope = hourly_only, .command_place = 17,
     .setting = "longitude"},
    {.name = "--utc-offset", .field = &request::utc_offset, .help = "hourly: hours the stamps' clock is ahead of UTC",
     .default_shown = true, .scope = hourly_only, .command_place = 18, .always_written = true,
     .setting = "utc_offset"},
    {.name = "--night-rs-rso", .field = &request::night_rs_rso,
     .help = "hourly: Rs/Rso taken at night before any period\nwith the sun 0.3 rad high", .default_shown = true,
     .scope = hourly_only, .command_place = 23},
    {.name = "--sum", .field = &request::sum, .help = "hourly: daily gives one row per station and\ncalendar day",
     .scope = hourly_only, .command_place = 24},
    {.name = "--wind-unit", .field = reading_row{0}, .default_shown = true, .command_place = 12,
     .always_written = true, .setting = "wind_unit"},
    {.name = "--wind-height", .field = reading_row{1}, .default_shown = true, .command_place = 13,
     .always_written = true, .setting = "wind_height"},
    {.name = "--angstrom-a", .field = reading_row{2}, .default_shown = true, .command_place = 25},
    {.name = "--angstrom-b", .field = reading_row{3}, .default_shown = true, .command_place = 26},
    {.name = "--krs", .field = reading_row{4}, .default_shown = true, .command_place = 27},
    {.name = "--estimate-missing", .field = reading_row{5}, .command_place = 28},
    {.name = "--tdew-offset", .field = reading_row{6}, .default_shown = true, .command_place = 29},
    {.name = "--psychrometer-coefficient", .field = reading_row{7}, .default_shown = true, .command_place = 30},
}};

namespace {

// True when the number takes up the text to its last character: "60" passes, while "60x", " 60",
// "+60" and an empty text do not. A false result does not mean value is unchanged, since "60x" has
// stored 60 before the end is compared.
template <class T>
bool read_whole_text(const std::string& text, T& value)
{
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc{} && read.ptr == text.data() + text.size();
}

// Joins several lambdas into one object whose call operator std::visit picks by the type held.
// None of the lambdas below is generic, so a new kind of field in the variant stops the build
// until it has a branch in both visits.
template <class... F>
struct overloaded : F... {
    using F::operator()...;
};

} // namespace

// Gives the shortest digits that read back as the same double, so 0.25 becomes "0.25". That form
// takes at most 24 characters, so 32 are enough; to_chars writes no terminator, hence the end
// taken from ptr.
std::string number_text(double value)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Rows of the reading options have no name in the table above; theirs is put together from the
// words in the reading options' own table.
std::string option_name_of(const run_option& o)
{
    if (const auto* row = std::get_if<reading_row>(&o.field))
        return option_name(reading_option_table[row->index].words, option_spelling::command_line);
    return std::string(o.name);
}

// A row's text comes from one of three places, tried in this order: the reading options' table,
// the function that builds it, the fixed text.
std::string option_help(const run_option& o)
{
    if (const auto* row = std::get_if<reading_row>(&o.field))
        return std::string(reading_option_table[row->index].help);
    return o.help_of ? o.help_of() : std::string(o.help);
}

// The text form of an option's current value, which set_option_text can take back. A flag is "1"
// or empty, and an optional text that is not set is empty too, so this text cannot tell unset from
// set to nothing.
std::string option_text(const run_request& req, const run_option& o)
{
    const auto flag = [](bool set) { return std::string(set ? "1" : ""); };
    return std::visit(overloaded{
                          [&](std::string run_request::*f) { return req.*f; },
                          [&](std::optional<std::string> run_request::*f) { return (req.*f).value_or(""); },
                          [&](bool run_request::*f) { return flag(req.*f); },
                          [&](int run_request::*f) { return std::to_string(req.*f); },
                          [&](double run_request::*f) { return number_text(req.*f); },
                          [&](number_as_text n) { return req.*n.field; },
                          [&](reading_row row) {
                              const auto& value = reading_option_table[row.index].value;
                              if (const auto* number = std::get_if<number_option>(&value))
                                  return number_text(req.readings.*number->field);
                              if (const auto* set = std::get_if<flag_option>(&value))
                                  return flag(req.readings.*set->field);
                              // What is neither a number nor a flag is taken to be the wind unit,
                              // which the request keeps as text outside readings. A further kind
                              // of reading option needs its own test before this line, here and in
                              // set_option_text.
                              return req.wind_unit;
                          },
                      },
                      o.field);
}

// Stores a text in the option's field and returns false when the text does not fit the field's
// kind. Only the form is looked at: words such as a method or a unit are stored as they are and
// judged later by to_run_options.
bool set_option_text(run_request& req, const run_option& o, const std::string& text)
{
    // "1" sets the flag and an empty text clears it, both with true. Another text, such as "yes",
    // clears it as well but returns false.
    const auto flag = [&text](bool& set) { set = text == "1"; return text.empty() || set; };
    return std::visit(overloaded{
                          [&](std::string run_request::*f) { req.*f = text; return true; },
                          [&](std::optional<std::string> run_request::*f) {
                              // An empty text means not given, so the option falls back to its
                              // default handling, such as finding the delimiter in the header.
                              req.*f = text.empty() ? std::nullopt : std::optional(text);
                              return true;
                          },
                          [&](bool run_request::*f) { return flag(req.*f); },
                          [&](int run_request::*f) { return read_whole_text(text, req.*f); },
                          [&](double run_request::*f) { return read_whole_text(text, req.*f); },
                          [&](number_as_text n) { req.*n.field = text; return true; },
                          [&](reading_row row) {
                              const auto& value = reading_option_table[row.index].value;
                              if (const auto* number = std::get_if<number_option>(&value))
                                  return read_whole_text(text, req.readings.*number->field);
                              if (const auto* set = std::get_if<flag_option>(&value))
                                  return flag(req.readings.*set->field);
                              req.wind_unit = text;
                              return true;
                          },
                      },
                      o.field);
}

// Splits "tmax=F,wind=m/s" into (tmax, F) and (wind, m/s). The first equals sign divides a piece,
// a piece without one is left out, and a column named twice gives two pairs in the order written.
unit_pairs units_of(const std::string& text)
{
    unit_pairs pairs;
    for (auto& piece : comma_pieces(text))
        if (const auto at = piece.find('='); at != std::string::npos)
            pairs.emplace_back(piece.substr(0, at), piece.substr(at + 1));
    return pairs;
}

// The reverse of units_of, with a comma before each pair but the first; no pairs give an empty
// text.
std::string units_text(const unit_pairs& pairs)
{
    std::string text;
    for (const auto& [column, unit] : pairs)
        text.append(text.empty() ? "" : ",").append(column).append("=").append(unit);
    return text;
}

// Decides which options command_arguments may leave out. Values are compared as texts, so each
// kind of field is covered by option_text.
bool at_default(const run_request& req, const run_option& o)
{
    static const run_request defaults;
    // Compared as optionals and not as texts, because option_text gives "" both for an option not
    // set and for one set to an empty text. A delimiter given as "" is thus not at its default.
    if (const auto* f = std::get_if<std::optional<std::string> run_request::*>(&o.field))
        return req.**f == defaults.**f;
    return option_text(req, o) == option_text(defaults, o);
}

// Gives the arguments one by one, a name and its value as separate entries and without shell
// quoting; whoever joins them into one line has to quote.
std::vector<std::string> command_arguments(const run_request& req, const std::string& file)
{
    std::vector<const run_option*> in_order;
    for (const run_option& o : run_option_table)
        if (o.command_place > 0)
            in_order.push_back(&o);
    // std::sort keeps no order between equal places, so the result is fixed only because the
    // places in the table, 1 to 30, are all different. A new row needs a number of its own.
    std::sort(in_order.begin(), in_order.end(),
              [](const run_option* a, const run_option* b) { return a->command_place < b->command_place; });
    std::vector<std::string> args;
    for (const run_option* o : in_order) {
        // Comes before the always_written test, as --utc-offset and others are both hourly and
        // always written and would otherwise show up in a daily command.
        if (o->scope == run_scope::hourly && !req.hourly())
            continue;
        if (!o->always_written && at_default(req, *o))
            continue;
        // A flag stands by its name alone. It can be a bool of the request or a row of the reading
        // options' table, so both are looked at; a "1" after it would be read as a further
        // argument.
        const bool is_flag = std::holds_alternative<bool run_request::*>(o->field) ||
                             (std::holds_alternative<reading_row>(o->field) &&
                              reading_option_table[std::get<reading_row>(o->field).index].kind() == option_kind::flag);
        args.push_back(option_name_of(*o));
        if (!is_flag)
            args.push_back(option_text(req, *o));
    }
    args.push_back(file);
    return args;
}

// Breaks at spaces so that lines stay within width. With width 8, "daily or monthly" gives "daily
// or" (5 + 1 + 2 = 8 still fits), then "monthly" on a new line. A word longer than width is kept
// whole on its own line.
std::string wrapped(const std::string& text, std::size_t width)
{
    std::string out;
    std::size_t line = 0, at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t word = end - at;
        // The 1 is the space that would join the word to the line. With line at 0 no break is
        // made, so the text cannot start with an empty line.
        if (line > 0 && line + 1 + word > width) {
            out += '\n';
            line = 0;
        } else if (line > 0) {
            out += ' ';
            ++line;
        }
        out.append(text, at, word);
        line += word;
        // Steps over the space; after the last word this is one past the text's size, which ends
        // the loop.
        at = end + 1;
    }
    return out;
}

// The columns that take a unit, with the units of each, from the core's unit table.
std::string units_help()
{
    std::string text = "Units of the columns, converted on reading:";
    const std::pair<const char*, measure> groups[] = {
        {"tmax and every temperature", measure::temperature},
        {"radiation", measure::radiation}, {"radiation, hourly", measure::hourly_radiation},
        {"wind", measure::wind},
        {"ea", measure::vapour_pressure},  {"altitude", measure::altitude},
        {"sunshine", measure::sunshine},
    };
    for (const auto& [columns, of] : groups)
        text += "\n  " + std::string(columns) + ": " + unit_names(of);
    // The closing words about the default hold only as long as unit_names lists each measure's
    // default unit first.
    return text + "\nthe first of each is the default; W/m2 is the mean\nover the day, or over the period in hourly mode";
}

} // namespace vapomir::files

namespace vapomir::files {

namespace {

// "km/d, m/s or km/h".
std::string wind_unit_choices()
{
    std::string text;
    // With three units, index 1 gets ", " and index 2, where i + 1 equals the size, gets " or ".
    // Index 0 is tested first, so a single unit would stand without a separator.
    for (std::size_t i = 0; i < wind_units.size(); ++i)
        text.append(i == 0 ? "" : i + 1 == wind_units.size() ? " or " : ", ").append(wind_unit_text(wind_units[i]));
    return text;
}

// The units, heights and coefficients of the readings; the text of the first unusable one otherwise.
std::string to_reading_options(const run_request& req, reading_options& readings)
{
    // The copy brings the numbers and flags; the wind unit is then overwritten in the loop, since
    // the request has it only as text.
    readings = req.readings;
    for (const reading_option& o : reading_option_table) {
        const auto* unit_option = std::get_if<wind_unit_option>(&o.value);
        if (!unit_option)
            continue;
        const auto unit = parse_wind_unit(req.wind_unit);
        if (!unit)
            return option_name(o.words, option_spelling::command_line) + " must be " + wind_unit_choices();
        readings.*unit_option->field = *unit;
    }
    // Runs last, so that the check sees the readings with the parsed wind unit in place.
    return reading_options_problem(readings, option_spelling::command_line);
}

// The decimal point, the missing-value codes and the date layout.
std::string to_cell_reading(const run_request& req, station& d)
{
    d.cells.decimal_point = req.decimal_comma ? ',' : '.';
    // Codes left in the station from before would otherwise add to those of this request.
    d.cells.missing_codes.clear();
    // An empty piece is passed over, as an empty cell counts as missing without a code:
    // "-99,,-999" gives the two codes -99 and -999.
    for (auto& code : comma_pieces(req.missing))
        if (!code.empty())
            d.cells.missing_codes.push_back(std::move(code));
    d.cells.date_format = req.date_format;
    // No layout is a valid choice and means the standard dates, so only a given one is checked.
    if (!req.date_format.empty())
        if (auto problem = date_format_problem(req.date_format); !problem.empty())
            return "--date-format \"" + req.date_format + "\": " + problem;
    return {};
}

// The place, the method and the instruments.
std::string to_station(const run_request& req, station& d)
{
    // The "0" only lets an hourly request without a latitude through the checks;
    // to_hourly_run_options takes it out again at its end. A daily request without one gets no
    // such value here.
    if (req.latitude)
        d.latitude = req.latitude;
    else if (req.hourly())
        d.latitude = "0"; // checked against a latitude column once the header is read
    d.altitude = req.altitude;
    // Kept apart from south because a missing hemisphere is read as N below, and the value alone
    // could not tell that from an N the user gave.
    d.hemisphere_given = req.hemisphere.has_value();
    const auto south = parse_south(req.hemisphere.value_or("N"));
    if (!south)
        return "--hemisphere must be N or S";
    d.south = *south;
    const auto monthly = parse_monthly(req.mode);
    if (!monthly)
        return "--mode must be daily or monthly";
    d.monthly = *monthly;
    // With "all", d.method is not touched, so all_methods has to be looked at before the method is
    // used, as to_hourly_methods does.
    d.all_methods = req.method == "all";
    if (!d.all_methods) {
        const auto method = method_of_text(req.method);
        if (!method)
            return "--method must be " + method_key_list() + ", 0 to " + std::to_string(all_method_count - 1) +
                   " or all";
        d.method = *method;
    }
    d.psychrometer = req.psychrometer;
    d.solarimeter = req.solarimeter;
    return {};
}

// How the file is split into records and what the run writes.
std::string to_file_reading(const run_request& req, run_options& options)
{
    const std::string delimiter = req.delimiter.value_or("");
    // An unset delimiter stays unset in the options, to be found from the header. A given one may
    // be the word tab, a backslash followed by t, or a single character; an empty text is given
    // but unusable and ends in the message.
    if (!req.delimiter)
        options.delimiter.reset();
    else if (delimiter == "tab" || delimiter == "\\t")
        options.delimiter = '\t';
    else if (delimiter.size() == 1 && delimiter != "\"" && delimiter != "\n" && delimiter != "\r")
        options.delimiter = delimiter[0];
    else
        return "--delimiter must be one character other than a quote, or \"tab\"";
    // An unset delimiter does not equal the comma, so --decimal-comma on its own passes here.
    if (req.decimal_comma && options.delimiter == ',')
        return "--decimal-comma needs a delimiter other than the comma";
    options.decimal_comma = req.decimal_comma;
    options.details = req.details;
    options.qc = req.qc;
    options.column_names = req.column_names;
    // The limit is text in the request, so it is parsed here, and 0 is turned down because no line
    // could fit in it.
    if (!read_whole_text(req.max_record_bytes, options.max_record_bytes) || options.max_record_bytes == 0)
        return "--max-record-bytes must be a whole number of bytes, at least 1";
    return {};
}

// The methods of an hourly run: the hourly ones of all, or the one chosen if it is hourly.
std::string to_hourly_methods(const station& d, hourly_run_options& h)
{
    if (d.all_methods) {
        // Goes up through the method numbers, so the hourly methods stand in number order; those
        // for days only are passed over without a message.
        for (std::int16_t m = 0; m < std::int16_t(all_method_count); ++m)
            if (is_hourly_method(m))
                h.methods.push_back(m);
        return {};
    }
    // Unlike with "all", a single method that works on days only ends the request with a message,
    // as no method would be left to run.
    if (!is_hourly_method(d.method))
        return not_hourly_message(d.method);
    h.methods = {d.method};
    return {};
}

// The hourly run's own options of the request: the place and the periods.
std::string to_hourly_place(const run_request& req, const station& d, hourly_run_options& h)
{
    if (d.latitude) {
        const auto lat = read_latitude(*d.latitude, d.cells.decimal_point);
        if (!lat)
            return "--latitude must be a number of degrees";
        // An N or S in the latitude's own text goes before the --hemisphere value. Degrees of 33.9
        // marked S become -33.9, as the hourly run takes south as negative.
        h.latitude = lat->south.value_or(d.south) ? -lat->degrees : lat->degrees;
    }
    // An altitude that cannot be read becomes NaN and gives no message here; it goes on to the
    // setup check at the end of to_hourly_run_options.
    h.altitude = full_number(d.altitude, d.cells.decimal_point).value_or(std::nan(""));
    // Needs the altitude's unit to be settled already, so the units have to be read before this
    // function is called.
    if (h.altitude_unit)
        h.altitude = to_base(*h.altitude_unit, h.altitude);
    if (!req.longitude.empty()) {
        // Read with a decimal point whatever --decimal-comma says, while the latitude and altitude
        // above follow that option.
        h.longitude = full_number(req.longitude, '.');
        if (!h.longitude)
            return "--longitude must be a number of degrees, not \"" + req.longitude + "\"";
    }
    if (!std::isfinite(req.utc_offset)) // a word typed in the window, or "nan"
        return "--utc-offset must be a number of hours";
    h.utc_offset = req.utc_offset;
    if (req.hour_label != hour_label_text(hourly::hour_label::end) &&
        req.hour_label != hour_label_text(hourly::hour_label::start))
        return "--hour-label must be end or start";
    // Only the two words can reach this line, so what is not end is start.
    h.periods.label = req.hour_label == hour_label_text(hourly::hour_label::end) ? hourly::hour_label::end
                                                                                 : hourly::hour_label::start;
    h.periods.period_minutes = req.period_minutes;
    h.periods.night_rs_rso = req.night_rs_rso;
    return {};
}

} // namespace

// Fills options step by step and stops at the first problem, so after a message they are partly
// filled and not fit for a run. An hourly request goes through here as well, before
// to_hourly_run_options.
std::string to_run_options(const run_request& req, run_options& options)
{
    if (req.timestep != "daily" && req.timestep != "hourly")
        return "--timestep must be daily or hourly";
    auto& d = options.defaults;
    if (auto problem = to_station(req, d); !problem.empty())
        return problem;
    if (auto problem = to_file_reading(req, options); !problem.empty())
        return problem;
    if (auto problem = to_cell_reading(req, d); !problem.empty())
        return problem;
    if (auto problem = to_reading_options(req, d.readings); !problem.empty())
        return problem;
    if (!req.hourly()) // an hourly file's columns take their units with the hourly options
        if (auto problem = to_units(req.units, d); !problem.empty())
            return problem;
    // Looks at the station as a whole, so it has to wait until the place, cells, readings and
    // units are all in.
    return station_options_problem(d);
}

// Takes the method, readings, cell format and file settings from daily, which to_run_options must
// have filled without a problem from the same request; the rest comes from the request itself.
std::string to_hourly_run_options(const run_request& req, const run_options& daily, hourly_run_options& h)
{
    const auto& d = daily.defaults;
    if (auto problem = to_hourly_methods(d, h); !problem.empty())
        return problem;
    h.readings = d.readings;
    // Must stay ahead of to_hourly_place, which converts the altitude with the unit held in h.
    if (auto problem = to_hourly_units(req.units, h); !problem.empty())
        return problem;
    if (auto problem = to_hourly_place(req, d, h); !problem.empty())
        return problem;
    if (!req.sum.empty() && req.sum != "daily")
        return "--sum must be daily";
    h.sum_daily = req.sum == "daily";
    h.date_format = d.cells.date_format;
    h.decimal_point = d.cells.decimal_point;
    // The hourly options hold their own copies of these settings, so one added to the daily
    // options reaches an hourly run only if it is copied here too.
    h.delimiter = daily.delimiter;
    h.details = daily.details;
    h.qc = daily.qc;
    h.io_buffer_bytes = daily.io_buffer_bytes;
    h.max_record_bytes = daily.max_record_bytes;
    h.input_name = daily.input_name;
    h.progress = daily.progress;
    if (h.qc && h.sum_daily)
        return "--qc flags the periods' rows; it is not taken with --sum daily";
    // A latitude or longitude not given is checked as 0, which lies within the allowed degrees, so
    // that the offset, altitude and periods can still be checked.
    const hourly::place at{h.latitude.value_or(0), h.longitude.value_or(0), h.utc_offset, h.altitude};
    if (auto problem = hourly_setup_problem(at, h.periods, option_spelling::command_line); !problem.empty())
        return problem;
    // Removes the "0" that to_station put in; left there, it would pass for a real latitude on the
    // equator.
    if (!req.latitude)
        h.latitude.reset(); // a latitude column gives it
    return {};
}

} // namespace vapomir::files
