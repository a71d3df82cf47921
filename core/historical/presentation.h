#pragma once
// The texts of a completed result: the ETo caption and one details-table column.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/historical/calc.h"
#include "core/schema/details_rows.h"

namespace vapomir {

// Row labels (column 0) and units (column 1) of the details table, rows 0-25.
inline constexpr std::array<const char*, details_rows> details_labels = [] {
    std::array<const char*, details_rows> labels{};
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i] = details_row_table[i].label.data(); // each a whole string literal
    return labels;
}();
inline constexpr std::array<const char*, details_rows> details_units = [] {
    std::array<const char*, details_rows> units{};
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = details_row_table[i].unit.data();
    return units;
}();

// "4.3 mm/d" daily, or the month's total "132.1 mm/m" monthly.
std::string eto_caption(const calc_inputs& in, const calc_result& r);
// (row, text) pairs of a result column, in writing order. The Date row names the
// input's calendar date in daily mode when it has one, otherwise the day of a
// common year whose number is day_no.
std::vector<std::pair<int, std::string>> details_cells(const calc_inputs& in, const calc_result& r);
// The numbers of that column by row, each widened from the 32-bit value the text is
// written from; NaN in the rows the method leaves blank.
void historical_details_numbers(const calc_inputs& in, const calc_result& r, details_numbers& v);

} // namespace vapomir
