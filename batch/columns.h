#pragma once
// How the columns of an input file become the station, date and readings of a
// calculation, row by row.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calc.h"
#include "core/record.h"
#include "core/standard_record.h"

namespace vapomir::batch {

// Station values of the options; a column of the same name overrides them row by row.
struct station {
    std::optional<std::string> latitude; // degrees as typed, without sign
    std::string altitude = "0";          // metres as typed
    bool south = false;
    std::int16_t method = m_penman_monteith;
    bool all_methods = false;
    bool monthly = false;
    bool psychrometer = false;
    bool solarimeter = false;
    reading_options readings; // units, heights, coefficients and estimates of the standard readings
};

// Method key, list name or index, without regard to case.
std::optional<std::int16_t> parse_method(std::string_view text);
// N or S (also North, South): true for the southern hemisphere.
std::optional<bool> parse_south(std::string_view text);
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

// Finds the known columns of a header row; names are compared without case and
// surrounding blanks. Gives the reason when the file cannot be worked with these
// station values, or an empty text.
std::string map_columns(const std::vector<std::string_view>& header, const station& defaults,
                        column_map& map);

// One input row made ready for the record calculation; reused from row to row.
struct prepared_row {
    calc_inputs in; // the station and date as read (the method is set for each method run)
    bool all_methods = false;
    std::vector<std::string> refusals; // why the row cannot be calculated at all: cells it cannot read
    all_readings values{};             // every reading at file precision, NaN when missing
};

void prepare_row(const column_map& map, const std::vector<std::string_view>& cells,
                 const station& defaults, prepared_row& row);

// The record of a prepared row, with the station's reading options; the method is the
// caller's. Where the row refused a cell (no latitude, a date it cannot read), the
// record holds a placeholder so that it does not give a second reason for that cell.
void record_of(const prepared_row& row, const station& defaults, record& rec);

} // namespace vapomir::batch
