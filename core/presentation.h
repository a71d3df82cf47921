#pragma once
// The texts of a completed result: the ETo caption and one details-table column.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "calc.h"

namespace vapomir {

inline constexpr int details_rows = 26;
// Row labels (column 0) and units (column 1) of the details table, rows 0-25.
extern const std::array<const char*, details_rows> details_labels;
extern const std::array<const char*, details_rows> details_units;
// The rows that can hold a value of a calculation, in table order; row 0 holds the
// method's name and the rows left out stay blank in every column.
inline constexpr std::array<int, 12> details_value_rows{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 15, 25};

// "4.3 mm/d" daily, or the month's total "132.1 mm/m" monthly.
std::string eto_caption(const calc_inputs& in, const calc_result& r);
// (row, text) pairs of a result column, in writing order. The Date row names the
// input's calendar date in daily mode when it has one, otherwise the day of a
// common year whose number is day_no.
std::vector<std::pair<int, std::string>> details_cells(const calc_inputs& in, const calc_result& r);

} // namespace vapomir
