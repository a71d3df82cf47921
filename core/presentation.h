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

// "4.3 mm/d" daily, or the month's total "132.1 mm/m" monthly.
std::string eto_caption(const calc_inputs& in, const calc_result& r);
// (row, text) pairs of a result column, in writing order.
std::vector<std::pair<int, std::string>> details_cells(const calc_inputs& in, const calc_result& r);

} // namespace vapomir
