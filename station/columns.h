#pragma once
// How the columns of an input file become the station, date and readings of a
// calculation, row by row.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/historical/calc.h"
#include "core/record/record.h"
#include "core/standard/standard_record.h"
#include "core/schema/units.h"
#include "station/run_notice.h"

namespace vapomir::files {

// How the cells of a file are read: the decimal point, the texts of a missing reading,
// the date layout and the unit of each column.
struct cell_reading {
    char decimal_point = '.';
    std::vector<std::string> missing_codes{"NA", "NaN"}; // an empty cell is always missing
    std::string date_format;                            // empty: YYYY-MM-DD with an optional time
    std::array<const unit_info*, all_reading_count> units{}; // null: the core's own unit
    const unit_info* altitude_unit = nullptr;
};

// Station values of the options; a column of the same name overrides them row by row.
struct station {
    std::optional<std::string> latitude; // degrees as typed: signed, or with N or S, or with a hemisphere
    std::string altitude = "0";          // as typed, in cells.altitude_unit
    bool south = false;
    bool hemisphere_given = false;       // only a hemisphere given can contradict a signed latitude
    std::int16_t method = m_penman_monteith;
    bool all_methods = false;
    bool monthly = false;
    bool psychrometer = false;
    bool solarimeter = false;
    reading_options readings; // units, heights, coefficients and estimates of the standard readings
    cell_reading cells;
};

// A latitude as a file or an option gives it: its degrees without sign, and the
// hemisphere when its sign or an N or S after it says which.
struct latitude_reading {
    double degrees = 0;
    std::optional<bool> south;
};
// Signed decimal degrees ("-33.9"), or degrees with N or S after them ("33.9S", "33.9 S").
// Nothing when the text is neither; the range is not checked here.
std::optional<latitude_reading> read_latitude(std::string_view text, char decimal_point = '.');
// Why the station's options cannot be used (latitude, altitude, hemisphere), or an
// empty text: they are checked once, before any row.
std::string station_options_problem(const station& defaults);

// The readings every chosen method needs whatever a row holds, as reading bits; what
// one row's columns may change (method, instruments) is left to the row.
reading_mask readings_always_needed(const station& defaults, bool method_column, bool instrument_columns);

// N or S (also North, South): true for the southern hemisphere.
std::optional<bool> parse_south(std::string_view text);
// The comma-separated pieces of a text, empty ones kept ("a,,b" gives a, "" and b).
std::vector<std::string> comma_pieces(const std::string& text);
// daily or monthly: true for monthly.
std::optional<bool> parse_monthly(std::string_view text);
// 0 or 1.
std::optional<bool> parse_flag(std::string_view text);

inline constexpr int no_column = -1;

struct column_map {
    std::size_t count = 0;
    std::array<int, all_reading_count> reading = [] {
        std::array<int, all_reading_count> columns{};
        columns.fill(no_column);
        return columns;
    }();
    int day = no_column, month = no_column, date = no_column;
    int latitude = no_column, hemisphere = no_column, altitude = no_column;
    int method = no_column, mode = no_column, psychrometer = no_column, solarimeter = no_column;
};

// Why a header cannot be worked with: what kind of problem, and its text; an empty
// text when it can.
struct header_problem {
    notice_code code = notice_code::options_unusable;
    std::string text;
};

// Finds the known columns of a header row; names are compared without case and
// surrounding blanks. Gives the problem when the file cannot be worked with these
// station values.
header_problem map_columns(const std::vector<std::string_view>& header, const station& defaults,
                           column_map& map);

// One input row made ready for the record calculation; reused from row to row.
struct prepared_row {
    calc_inputs in; // the station and date as read (the method is set for each method run)
    bool all_methods = false;
    std::vector<std::string> refusals; // why the row cannot be calculated at all: cells it cannot read
    all_readings values{};             // every reading at file precision in the core's units, NaN when missing
    double latitude = 0, altitude = 0; // degrees without sign (in.south says which), metres
    // Readings whose cells hold something that is not a number: they refuse only the
    // methods that read them, each with its reason.
    reading_mask unreadable = 0;
    std::array<std::string, all_reading_count> unreadable_reasons;
    // A cell that shows the whole file is read with the wrong options (a decimal comma
    // without --decimal-comma): the run cannot go on.
    std::string fatal;
};

void prepare_row(const column_map& map, const std::vector<std::string_view>& cells,
                 const station& defaults, prepared_row& row);

// The record of a prepared row, with the station's reading options; the method is the
// caller's. Where the row refused a cell (no latitude, a date it cannot read), the
// record holds a placeholder so that it does not give a second reason for that cell.
void record_of(const prepared_row& row, const station& defaults, record& rec);

} // namespace vapomir::files
