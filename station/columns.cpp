/*
 * Turns the text cells of a table row into the typed station values and readings of a calculation.
 * map_columns goes over the header and fills a column_map of cell indexes; prepare_row takes each
 * row through that map into a prepared_row, with the station options standing in for empty cells;
 * record_of then copies the result into a record. The map has to be built before a row is
 * prepared, since the cells are found by its indexes alone. Trouble is kept as text instead of
 * thrown: a header_problem for the header, refusals for a row, a fatal message for a file read
 * with the wrong decimal sign, and a reason per unreadable reading.
 */
#include "station/columns.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <utility>

#include <cmath>
#include <limits>

#include "core/text/dates.h"
#include "core/historical/et_basic.h"
#include "core/schema/methods.h"
#include "core/schema/physical_ranges.h"
#include "core/historical/reading_use.h"
#include "core/text/text_number.h"

namespace vapomir::files {

namespace {

// NaN stands for "no reading" and is not equal even to itself, so it has to be tested with
// std::isnan and not with ==.
constexpr double no_reading = std::numeric_limits<double>::quiet_NaN();

// The number must fill the whole trimmed text: " 07 " gives 7, while "7.0", "+7", an empty text
// and a value too large for int give nothing.
std::optional<int> whole_number(std::string_view text)
{
    text = trimmed(text);
    int value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Ties a header name to the column_map member that holds its index, so that one loop can serve all
// the station columns.
struct named_column {
    std::string_view name;
    int column_map::*slot;
};
constexpr std::array<named_column, 10> station_columns{{
    {"day", &column_map::day},
    {"month", &column_map::month},
    {"date", &column_map::date},
    {"latitude", &column_map::latitude},
    {"hemisphere", &column_map::hemisphere},
    {"altitude", &column_map::altitude},
    {"method", &column_map::method},
    {"mode", &column_map::mode},
    {"psychrometer", &column_map::psychrometer},
    {"solarimeter", &column_map::solarimeter},
}};

// The result points into `map`, so writing through it records the column; null means the name is
// not known. Station names are tried before reading names.
int* known_slot(column_map& map, std::string_view name)
{
    for (const auto& col : station_columns)
        if (same_name(name, col.name))
            return &(map.*col.slot);
    for (std::size_t i = 0; i < reading_names.size(); ++i)
        if (same_name(name, reading_names[i]))
            return &map.reading[i];
    return nullptr;
}

// The date column that a row of the given mode reads.
int date_column(const column_map& map, bool monthly)
{
    // The mode's own column wins over a date column when the file has both.
    const int own = monthly ? map.month : map.day;
    return own != no_column ? own : map.date;
}

std::string date_column_missing(bool monthly)
{
    return monthly ? "monthly mode needs a month or date column" : "daily mode needs a day or date column";
}

// A column the file lacks and a blank cell both come back as an empty view, so callers treat them
// alike. The index is not checked here: a row must have at least as many cells as the header. The
// view points into the row's text and lives no longer than it.
std::string_view cell_of(const std::vector<std::string_view>& cells, int column)
{
    return column == no_column ? std::string_view{} : trimmed(cells[static_cast<std::size_t>(column)]);
}

// A station value from the row's own column, or from the options when the cell is empty.
template <typename T, typename Parse>
T station_value(const std::vector<std::string_view>& cells, int column, T fallback, Parse parse,
                std::string_view bad_text, std::vector<std::string>& refusals)
{
    // `parse` returns an optional. A cell it cannot read adds `bad_text` to the refusals and still
    // yields the fallback, so the rest of the row is prepared and can report its own problems too.
    const auto text = cell_of(cells, column);
    if (text.empty())
        return fallback;
    if (const auto value = parse(text))
        return *value;
    refusals.emplace_back(bad_text);
    return fallback;
}

// Reads row.in.monthly, so the mode must already be set. The value stored is a month from 1 to 12
// in monthly mode and a day of the year in daily mode.
void set_date(const column_map& map, const std::vector<std::string_view>& cells, const std::string& cells_format,
              prepared_row& row)
{
    const bool monthly = row.in.monthly;
    // The row object may still hold the date of an earlier row, and only a daily row with a date
    // column sets it again.
    row.in.calendar_date.reset();
    row.in.date_value = 1; // stays when the date is refused: the row gives the reason
    const int column = date_column(map, monthly);
    // Reached when a mode column picks a mode the file has no column for: with only mode and day
    // columns, map_columns accepts the header and a monthly row is refused here.
    if (column == no_column) {
        row.refusals.push_back(date_column_missing(monthly));
        return;
    }
    const auto text = cell_of(cells, column);
    if (text.empty()) {
        row.refusals.push_back("No value for " + std::string(column == map.date ? "date" : monthly ? "month" : "day"));
        return;
    }
    if (column == map.date) {
        // Only the date is kept of what was read; a time of day beside it has no effect here.
        const auto read = read_date_time(text, cells_format);
        const auto date = read ? std::optional(read->date) : std::nullopt;
        if (!date) {
            row.refusals.push_back(cells_format.empty()
                                       ? "date must be a calendar date written YYYY-MM-DD"
                                       : "date: \"" + std::string(text) + "\" is not a date in " + cells_format);
        } else if (monthly) {
            // Only the month counts in monthly mode: 2024-07-15 gives 7, whatever the day.
            row.in.date_value = static_cast<std::int16_t>(static_cast<unsigned>(date->month()));
        } else {
            // The true day of the year for the sun (183 is 1 July in a leap year), and
            // the date itself for the details, which would name 2 July from 183 alone.
            row.in.date_value = day_of_year(*date);
            row.in.calendar_date = *date;
        }
        return;
    }
    const auto value = whole_number(text);
    // A bare day number carries no year, so 366 is accepted for any row. The bounds also keep the
    // cast to int16_t below from losing anything.
    const int high = monthly ? 12 : 366;
    if (!value || *value < 1 || *value > high)
        row.refusals.emplace_back(monthly ? "month must be a whole number from 1 to 12"
                                          : "day must be a whole number from 1 to 366");
    else
        row.in.date_value = static_cast<std::int16_t>(*value);
}

// An option's number: "." always (it is typed, not read from the file), "," as well
// when the file's numbers have a decimal comma.
template <typename Read>
auto read_option(std::string_view text, char decimal_point, Read read) -> decltype(read(text, '.'))
{
    // The point is tried first, so in a file with decimal commas an option may be typed as 45.5 or
    // as 45,5.
    auto value = read(text, '.');
    if (!value && decimal_point != '.')
        value = read(text, decimal_point);
    return value;
}

std::optional<latitude_reading> latitude_option(std::string_view text, char decimal_point)
{
    return read_option(text, decimal_point, [](std::string_view t, char p) { return read_latitude(t, p); });
}

std::optional<double> altitude_option(std::string_view text, char decimal_point)
{
    return read_option(text, decimal_point, [](std::string_view t, char p) { return full_number(t, p); });
}

// Codes are compared as text, not as numbers: a code of -999 does not match a cell of -999.0.
bool is_missing(std::string_view text, const cell_reading& how)
{
    return text.empty() || std::ranges::find(how.missing_codes, text) != how.missing_codes.end();
}

// "tmax: \"25x\" is not a number".
std::string not_a_number(std::string_view column, std::string_view text)
{
    return std::string(column) + ": \"" + std::string(text) + "\" is not a number";
}

// A number written with a decimal comma where the point is expected: the file needs
// other options, and no row of it can be trusted.
bool has_decimal_comma(std::string_view text, const cell_reading& how)
{
    // True only if the text reads as a number once the comma is taken as the decimal sign, so 12,5
    // counts and a stray word with a comma does not.
    return how.decimal_point == '.' && text.find(',') != std::string_view::npos && full_number(text, ',');
}

std::string decimal_comma_problem(std::string_view column, std::string_view text)
{
    return std::string(column) + ": \"" + std::string(text) +
           "\" has a decimal comma: add --decimal-comma (with a delimiter other than the comma)";
}

// Every reading at the precision of the file in the core's units, NaN where the cell
// is empty or holds a missing-value code. A cell that is not a number is no reading
// either, and the reason is kept for the methods that read it.
void set_readings(const column_map& map, const std::vector<std::string_view>& cells, const cell_reading& how,
                  prepared_row& row)
{
    // Clearing the mask is enough to reset the row: an old text left in unreadable_reasons means
    // nothing unless its bit is set.
    row.unreadable = 0;
    for (std::size_t i = 0; i < all_reading_count; ++i) {
        const auto text = cell_of(cells, map.reading[i]);
        row.values[i] = no_reading;
        if (is_missing(text, how))
            continue;
        const auto value = full_number(text, how.decimal_point);
        if (value) {
            // Without a unit for the column the number is taken to be in the core's unit already.
            row.values[i] = how.units[i] ? to_base(*how.units[i], *value) : *value;
            continue;
        }
        // The first such message is kept, so the text names the earliest cell that showed the
        // problem.
        if (has_decimal_comma(text, how) && row.fatal.empty())
            row.fatal = decimal_comma_problem(reading_names[i], text);
        // The value stays NaN, so the bit is what tells an unreadable cell from an empty one.
        row.unreadable |= reading_bit(static_cast<int>(i));
        row.unreadable_reasons[i] = not_a_number(reading_names[i], text);
    }
}

// The latitude of the row's cell, else of the option, in degrees without sign and the
// hemisphere: a sign or N/S of the latitude and a hemisphere given must agree.
void set_latitude(const column_map& map, const std::vector<std::string_view>& cells, const station& defaults,
                  prepared_row& row)
{
    // in.south must already hold the row's hemisphere, from its cell or the option, because the
    // sign or letter of the latitude is compared with it below.
    auto& in = row.in;
    std::string_view text = cell_of(cells, map.latitude);
    const bool from_option = is_missing(text, defaults.cells);
    if (from_option)
        text = defaults.latitude ? std::string_view(*defaults.latitude) : std::string_view{};
    // Stored before any check, so a refused row still has the text it was given.
    in.latitude_text.assign(text);
    row.latitude = 0;
    if (text.empty()) {
        row.refusals.emplace_back("No value for latitude");
        return;
    }
    const char point = defaults.cells.decimal_point;
    const auto latitude = from_option ? latitude_option(text, point) : read_latitude(text, point);
    if (!latitude) {
        if (has_decimal_comma(text, defaults.cells) && row.fatal.empty())
            row.fatal = decimal_comma_problem("latitude", text);
        row.refusals.push_back("latitude: \"" + std::string(text) +
                               "\" is not a latitude (signed degrees, or degrees with N or S)");
        return;
    }
    // read_latitude does not check the range, so it is done here. The degrees have already lost
    // their sign, so one upper limit serves both hemispheres.
    if (!physical::latitude_unsigned.holds(latitude->degrees)) {
        row.refusals.emplace_back(latitude_beyond_poles);
        return;
    }
    const bool hemisphere_given = defaults.hemisphere_given || !cell_of(cells, map.hemisphere).empty();
    // A conflict needs both sides stated: -33.9 with hemisphere N is refused, but with no
    // hemisphere given it simply sets south. At 0 degrees the side makes no difference and a
    // mismatch is let through.
    if (latitude->south && hemisphere_given && *latitude->south != in.south && latitude->degrees != 0)
        row.refusals.push_back(latitude_side_conflict(text, *latitude->south, in.south));
    // A latitude that names its side overrides the default hemisphere; a plain 33.9 leaves
    // in.south as it was.
    if (latitude->south)
        in.south = *latitude->south;
    row.latitude = latitude->degrees;
}

void set_altitude(const column_map& map, const std::vector<std::string_view>& cells, const station& defaults,
                  prepared_row& row)
{
    auto& in = row.in;
    std::string_view text = cell_of(cells, map.altitude);
    const bool from_option = is_missing(text, defaults.cells);
    // Unlike the latitude, the altitude option is always there as text, so there is no "No value"
    // case.
    if (from_option)
        text = defaults.altitude;
    in.altitude_text.assign(text);
    const char point = defaults.cells.decimal_point;
    const auto value = from_option ? altitude_option(text, point) : full_number(text, point);
    if (!value) {
        if (has_decimal_comma(text, defaults.cells) && row.fatal.empty())
            row.fatal = decimal_comma_problem("altitude", text);
        row.refusals.push_back(not_a_number("altitude", text));
        row.altitude = 0;
        return;
    }
    const unit_info* unit = defaults.cells.altitude_unit;
    // The unit applies to the option's altitude as well as to the file's column, so both must be
    // given in the same unit.
    row.altitude = unit ? to_base(*unit, *value) : *value;
}

} // namespace

// True means south. Other texts, the empty one included, give nothing, so the caller must deal
// with empty cells first.
std::optional<bool> parse_south(std::string_view text)
{
    text = trimmed(text);
    if (same_name(text, "N") || same_name(text, "north"))
        return false;
    if (same_name(text, "S") || same_name(text, "south"))
        return true;
    return std::nullopt;
}

std::optional<bool> parse_monthly(std::string_view text)
{
    text = trimmed(text);
    if (same_name(text, "daily"))
        return false;
    if (same_name(text, "monthly"))
        return true;
    return std::nullopt;
}

// Only the single characters 0 and 1 are taken; "true", "yes" or "01" give nothing.
std::optional<bool> parse_flag(std::string_view text)
{
    text = trimmed(text);
    if (text == "0")
        return false;
    if (text == "1")
        return true;
    return std::nullopt;
}

// A default header_problem means the header can be used. After any other result the map may be
// only partly filled and should not be used.
header_problem map_columns(const std::vector<std::string_view>& header, const station& defaults,
                           column_map& map)
{
    map = column_map{};
    map.count = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        const auto name = trimmed(header[i]);
        int* slot = known_slot(map, name);
        // Columns with unknown names are passed over, so a file may carry extra ones.
        if (!slot)
            continue;
        if (*slot != no_column)
            return {notice_code::duplicate_column, "column " + std::string(name) + " appears twice"};
        *slot = static_cast<int>(i);
    }
    if (map.day == no_column && map.month == no_column && map.date == no_column)
        return {notice_code::no_date_column, "no day, month or date column"};
    // With a mode column the mode is known only row by row, so this check is then left to
    // set_date.
    if (map.mode == no_column && date_column(map, defaults.monthly) == no_column)
        return {notice_code::no_date_column, date_column_missing(defaults.monthly)};
    if (!defaults.latitude && map.latitude == no_column)
        return {notice_code::no_latitude, "no latitude: give --latitude or a latitude column"};
    if (defaults.all_methods && map.method != no_column)
        return {notice_code::method_column_with_all, "--method all cannot be used with a method column"};
    return {};
}

// The same prepared_row can be passed again for the next row, as what the last one left is cleared
// or overwritten. The order matters: the hemisphere comes before set_latitude, which compares with
// it, and the mode before set_date, which chooses its column by it.
void prepare_row(const column_map& map, const std::vector<std::string_view>& cells, const station& defaults,
                 prepared_row& row)
{
    row.refusals.clear();
    row.fatal.clear();
    auto& in = row.in;
    in.south = station_value(cells, map.hemisphere, defaults.south, parse_south, "hemisphere must be N or S",
                             row.refusals);
    in.monthly = station_value(cells, map.mode, defaults.monthly, parse_monthly, "mode must be daily or monthly",
                               row.refusals);
    in.method = station_value(cells, map.method, defaults.method, method_of_text,
                              method_refusal,
                              row.refusals);
    row.all_methods = defaults.all_methods;
    in.psychrometer = station_value(cells, map.psychrometer, defaults.psychrometer, parse_flag,
                                    "psychrometer must be 0 or 1", row.refusals);
    in.radiation = station_value(cells, map.solarimeter, defaults.solarimeter, parse_flag,
                                 "solarimeter must be 0 or 1", row.refusals);

    set_latitude(map, cells, defaults, row);
    set_altitude(map, cells, defaults, row);
    set_date(map, cells, defaults.cells.date_format, row);
    set_readings(map, cells, defaults.cells, row);
}

// Splits a latitude into degrees without sign and a side: "33.9S" and "-33.9" both give 33.9 and
// south, while "33.9" leaves the side empty so that the hemisphere can decide. The range is left
// to the callers.
std::optional<latitude_reading> read_latitude(std::string_view text, char decimal_point)
{
    text = trimmed(text);
    std::optional<bool> south;
    if (!text.empty() && (same_name(text.substr(text.size() - 1), "N") || same_name(text.substr(text.size() - 1), "S"))) {
        south = same_name(text.substr(text.size() - 1), "S");
        text = trimmed(text.substr(0, text.size() - 1));
        if (!text.empty() && (text[0] == '-' || text[0] == '+'))
            return std::nullopt; // "-33.9S" says it twice
    } else if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        south = text[0] == '-';
    }
    const auto value = full_number(text, decimal_point);
    if (!value)
        return std::nullopt;
    // The sign was left in the text for full_number; std::abs drops it because `south` already
    // carries it.
    return latitude_reading{std::abs(*value), south};
}

// Gives an empty string when the options can be used. The latitude checks are those set_latitude
// makes on a row, so the two should be changed together.
std::string station_options_problem(const station& defaults)
{
    const char point = defaults.cells.decimal_point;
    if (defaults.latitude) {
        const auto latitude = latitude_option(*defaults.latitude, point);
        if (!latitude)
            return "--latitude \"" + *defaults.latitude + "\" is not a latitude (signed degrees, or degrees with N or S)";
        if (!physical::latitude_unsigned.holds(latitude->degrees))
            return "--latitude must be between -90 and 90";
        if (latitude->south && defaults.hemisphere_given && *latitude->south != defaults.south &&
            latitude->degrees != 0)
            return "--latitude " + *defaults.latitude + " is in the " + (*latitude->south ? "south" : "north") +
                   " but --hemisphere is " + (defaults.south ? "S" : "N");
    }
    if (!altitude_option(defaults.altitude, point))
        return "--altitude \"" + defaults.altitude + "\" is not a number";
    return {};
}

// A mask of the readings needed whatever a row says. A reading that only some methods or
// instruments use is left out, since a file without it can still give results.
reading_mask readings_always_needed(const station& defaults, bool method_column, bool instrument_columns)
{
    reading_mask needed = reading_bit(p_tmax) | reading_bit(p_tmin); // by every method
    // The method is not fixed here, so only what all methods share can be demanded.
    if (defaults.all_methods || method_column)
        return needed;
    if (is_standard_method(defaults.method)) {
        // Wind is asked for only when missing readings are not to be estimated.
        if (!defaults.readings.estimate_missing)
            needed |= reading_bit(p_wind);
        return needed;
    }
    // With instrument columns, only what the method reads with any instruments.
    for (int i = 0; i < param_count; ++i) {
        // Ands the method's use of reading i over the instrument pairs that can occur: all four
        // with instrument columns, otherwise just the pair in the options. A reading used only
        // with a psychrometer is thus needed when the option is set and there are no instrument
        // columns, but not when a row may switch it off.
        bool always = true;
        for (const bool psychrometer : {false, true})
            for (const bool solarimeter : {false, true}) {
                const bool as_given = psychrometer == defaults.psychrometer && solarimeter == defaults.solarimeter;
                if (instrument_columns || as_given)
                    always &= readings_used(defaults.method, {psychrometer, solarimeter})[static_cast<std::size_t>(i)];
            }
        if (always)
            needed |= reading_bit(i);
    }
    return needed;
}

// Expects a row filled by prepare_row. Refusals, the fatal message and the method are not carried
// over, so the caller has to look at them in the row itself.
void record_of(const prepared_row& row, const station& defaults, record& rec)
{
    auto& s = rec.station;
    // Latitude and altitude at the precision of the file: the historical methods take
    // them as float, as the window reads the typed text, the standard ones as read.
    s.latitude = row.latitude;
    s.south = row.in.south;
    s.altitude = row.altitude;
    s.monthly = row.in.monthly;
    s.date_value = row.in.date_value;
    s.psychrometer = row.in.psychrometer;
    s.solarimeter = row.in.radiation;
    s.options = defaults.readings;
    rec.readings = row.values;
    // A cell that is not a number refuses the methods that read it with its own reason;
    // the placeholder keeps them from adding "No value" for it, and the others do not read it.
    for (std::size_t i = 0; i < all_reading_count; ++i)
        if (row.unreadable & reading_bit(static_cast<int>(i)))
            rec.readings[i] = 0;
}

// Always gives at least one piece and keeps empty ones: "a,,b" gives "a", "" and "b", "a," ends
// with an empty piece, and an empty text gives one empty piece. Spaces around a piece are not
// trimmed.
std::vector<std::string> comma_pieces(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const auto cut = text.find(',', at);
        out.push_back(text.substr(at, cut == std::string::npos ? std::string::npos : cut - at));
        if (cut == std::string::npos)
            return out;
        at = cut + 1;
    }
}

} // namespace vapomir::files
