/*
 * Turns the header and cells of a table into the station, date and readings of an
 * evapotranspiration record. map_columns() works on the header and notes where the known columns
 * are; prepare_row() reads a data row through that map, falling back on the station options where
 * a cell is empty; record_of() then copies the prepared row into the record. A problem with the
 * whole file comes back from map_columns() as a text. A bad cell only adds a refusal to its row,
 * and reading goes on, so one row can gather several reasons.
 */
#include "batch/columns.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <utility>

#include <cmath>
#include <limits>

#include "core/et_basic.h"
#include "core/text_number.h"

namespace vapomir::batch {

namespace {

// NaN keeps a missing reading apart from a measured 0.
constexpr double no_reading = std::numeric_limits<double>::quiet_NaN();

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// Returns a view into the given text, so it must not outlive that text. A text of blanks becomes
// empty.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The whole text must be the number: "7" gives 7, while "7.0" stops at the dot and gives nothing,
// as do "+7", an empty text and a value too large for int. A minus sign is accepted, so callers
// check the range.
std::optional<int> whole_number(std::string_view text)
{
    text = trim(text);
    int value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// YYYY-MM-DD, a real calendar date.
std::optional<std::chrono::year_month_day> iso_date(std::string_view text)
{
    text = trim(text);
    // The length is tested first, so positions 4 and 7 exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // The digits are tested before whole_number(), which would trim blanks and take a minus:
    // "2024- 7-01" would otherwise pass as July.
    const auto part = [&](std::size_t pos, std::size_t len) -> std::optional<int> {
        const auto piece = text.substr(pos, len);
        if (!std::ranges::all_of(piece, [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        return whole_number(piece);
    };
    const auto y = part(0, 4), m = part(5, 2), d = part(8, 2);
    if (!y || !m || !d)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(*m)},
                                           std::chrono::day{static_cast<unsigned>(*d)}};
    // Three good numbers need not make a date: 2023-02-29 is refused here.
    if (!date.ok())
        return std::nullopt;
    return date;
}

// A text with no digit in its leading number: the window would read it as 0, but
// in a data file it marks a missing value ("NA", "-", "n/a").
bool holds_number(std::string_view text)
{
    // One sign and then one dot may stand before the first digit: "-.5" and "12abc" hold a number,
    // "-", "." and "NA" do not.
    text = trim(text);
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    if (!text.empty() && text[0] == '.')
        text.remove_prefix(1);
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// The slot is a pointer to a member, not to a variable, so one constant table serves whichever map
// is being filled.
struct named_column {
    std::string_view name;
    int column_map::*slot;
};
// A new column needs the count raised with it. Too large a count would leave spare entries with an
// empty name and a null slot.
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

// Gives the place in the caller's map where the column's position belongs, or null for an unknown
// name. A reading has the same index here as in reading_names.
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
    // A day or month column wins over a date column when the file has both.
    const int own = monthly ? map.month : map.day;
    return own != no_column ? own : map.date;
}

std::string date_column_missing(bool monthly)
{
    return monthly ? "monthly mode needs a month or date column" : "daily mode needs a day or date column";
}

// An absent column and an empty cell look the same to callers. The index is not checked, so a row
// needs at least as many cells as the header.
std::string_view cell_of(const std::vector<std::string_view>& cells, int column)
{
    return column == no_column ? std::string_view{} : trim(cells[static_cast<std::size_t>(column)]);
}

// A station value from the row's own column, or from the options when the cell is empty.
template <typename T, typename Parse>
T station_value(const std::vector<std::string_view>& cells, int column, T fallback, Parse parse,
                std::string_view bad_text, std::vector<std::string>& refusals)
{
    // An empty cell takes the fallback silently. An unreadable one takes it too but adds a
    // refusal, so the remaining cells can still be read and reported.
    const auto text = cell_of(cells, column);
    if (text.empty())
        return fallback;
    if (const auto value = parse(text))
        return *value;
    refusals.emplace_back(bad_text);
    return fallback;
}

void set_date(const column_map& map, const std::vector<std::string_view>& cells, prepared_row& row)
{
    // The mode must already be in the row, since it decides the column and the range.
    const bool monthly = row.in.monthly;
    row.in.calendar_date.reset();
    row.in.date_value = 1; // stays when the date is refused: the row gives the reason
    // A column can be missing even though map_columns() accepted the file: with day and mode
    // columns but no month or date, only the monthly rows are refused.
    const int column = date_column(map, monthly);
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
        const auto date = iso_date(text);
        if (!date) {
            row.refusals.emplace_back("date must be a calendar date written YYYY-MM-DD");
        } else if (monthly) {
            // 2024-07-01 gives 7; the year and the day play no part, and calendar_date stays
            // empty.
            row.in.date_value = static_cast<std::int16_t>(static_cast<unsigned>(date->month()));
        } else {
            // The true day of the year for the sun (183 is 1 July in a leap year), and
            // the date itself for the details, which would name 2 July from 183 alone.
            row.in.date_value = day_of_year(*date);
            row.in.calendar_date = *date;
        }
        return;
    }
    // Day 366 is accepted in any case, as a bare day number does not tell the year.
    const auto value = whole_number(text);
    const int high = monthly ? 12 : 366;
    if (!value || *value < 1 || *value > high)
        row.refusals.emplace_back(monthly ? "month must be a whole number from 1 to 12"
                                          : "day must be a whole number from 1 to 366");
    else
        row.in.date_value = static_cast<std::int16_t>(*value);
}

// Every reading at the precision of the file, NaN where the cell holds no number.
void set_readings(const column_map& map, const std::vector<std::string_view>& cells, prepared_row& row)
{
    for (std::size_t i = 0; i < all_reading_count; ++i) {
        const auto text = cell_of(cells, map.reading[i]);
        row.values[i] = holds_number(text) ? leading_number(text) : no_reading;
    }
}

} // namespace

// Names are tried before numbers. An index counts from 0, so -1 and all_method_count itself are
// refused.
std::optional<std::int16_t> parse_method(std::string_view text)
{
    text = trim(text);
    if (const auto method = method_by_name(text))
        return method;
    const auto index = whole_number(text);
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < all_method_count)
        return static_cast<std::int16_t>(*index);
    return std::nullopt;
}

std::optional<bool> parse_south(std::string_view text)
{
    text = trim(text);
    if (same_name(text, "N") || same_name(text, "north"))
        return false;
    if (same_name(text, "S") || same_name(text, "south"))
        return true;
    return std::nullopt;
}

std::optional<bool> parse_monthly(std::string_view text)
{
    text = trim(text);
    if (same_name(text, "daily"))
        return false;
    if (same_name(text, "monthly"))
        return true;
    return std::nullopt;
}

// Compared as text, so "1.0", "01" and "true" are refused.
std::optional<bool> parse_flag(std::string_view text)
{
    text = trim(text);
    if (text == "0")
        return false;
    if (text == "1")
        return true;
    return std::nullopt;
}

std::string map_columns(const std::vector<std::string_view>& header, const station& defaults,
                        column_map& map)
{
    // Starts from an empty map, or positions from an earlier header would look like duplicates.
    map = column_map{};
    map.count = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        const auto name = trim(header[i]);
        // An unknown column is passed over and may even appear twice; it plays no part in the
        // calculation.
        int* slot = known_slot(map, name);
        if (!slot)
            continue;
        // Two columns for one value leave no way to choose between them, so the file is refused.
        if (*slot != no_column)
            return "column " + std::string(name) + " appears twice";
        *slot = static_cast<int>(i);
    }
    if (map.day == no_column && map.month == no_column && map.date == no_column)
        return "no day, month or date column";
    // Without a mode column the rows all share the default mode, so one message for the file will
    // do. With one, set_date() decides row by row.
    if (map.mode == no_column && date_column(map, defaults.monthly) == no_column)
        return date_column_missing(defaults.monthly);
    if (!defaults.latitude && map.latitude == no_column)
        return "no latitude: give --latitude or a latitude column";
    // A method column asks for one method per row, which contradicts running them all.
    if (defaults.all_methods && map.method != no_column)
        return "--method all cannot be used with a method column";
    return {};
}

void prepare_row(const column_map& map, const std::vector<std::string_view>& cells, const station& defaults,
                 prepared_row& row)
{
    // The row object is reused, and old refusals would otherwise be blamed on this row.
    row.refusals.clear();
    auto& in = row.in;
    in.south = station_value(cells, map.hemisphere, defaults.south, parse_south, "hemisphere must be N or S",
                             row.refusals);
    // Has to come before set_date(), which reads in.monthly.
    in.monthly = station_value(cells, map.mode, defaults.monthly, parse_monthly, "mode must be daily or monthly",
                               row.refusals);
    in.method = station_value(cells, map.method, defaults.method, parse_method,
                              method_refusal,
                              row.refusals);
    row.all_methods = defaults.all_methods;
    in.psychrometer = station_value(cells, map.psychrometer, defaults.psychrometer, parse_flag,
                                    "psychrometer must be 0 or 1", row.refusals);
    // The solarimeter flag travels as in.radiation; record_of() puts it back under its own name.
    in.radiation = station_value(cells, map.solarimeter, defaults.solarimeter, parse_flag,
                                 "solarimeter must be 0 or 1", row.refusals);

    // Latitude and altitude go to the calculation as typed texts; it reads and checks them.
    if (const auto latitude = cell_of(cells, map.latitude); !latitude.empty()) {
        in.latitude_text.assign(latitude);
    } else if (defaults.latitude) {
        in.latitude_text.assign(*defaults.latitude);
    } else {
        // Without this the previous row's latitude would stay in the reused text. record_of()
        // turns the empty text into 0.
        in.latitude_text.clear();
        row.refusals.emplace_back("No value for latitude");
    }
    if (const auto altitude = cell_of(cells, map.altitude); !altitude.empty())
        in.altitude_text.assign(altitude);
    else
        in.altitude_text.assign(defaults.altitude);

    set_date(map, cells, row);
    set_readings(map, cells, row);
}

void record_of(const prepared_row& row, const station& defaults, record& rec)
{
    auto& s = rec.station;
    // Latitude and altitude at the precision of the file: the historical methods take
    // them as float, as the window reads the typed text, the standard ones as read.
    s.latitude = row.in.latitude_text.empty() ? 0 : leading_number(row.in.latitude_text);
    s.south = row.in.south;
    s.altitude = leading_number(row.in.altitude_text);
    s.monthly = row.in.monthly;
    // A refused date arrives here as 1, the value set_date() starts from.
    s.date_value = row.in.date_value;
    s.psychrometer = row.in.psychrometer;
    s.solarimeter = row.in.radiation;
    s.options = defaults.readings;
    rec.readings = row.values;
}

} // namespace vapomir::batch
