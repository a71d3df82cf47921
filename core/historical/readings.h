#pragma once
// The reading rows: their ranges, how a value is shown and how a typed text is committed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/historical/calc.h"

namespace vapomir {

struct reading_range {
    std::int16_t min, max; // tenths
};
// By parameter index: -20.0..50.0 deg C (0-3), 0..100 % (4), 0..24 h (5),
// 0..30 MJ/m2/d (6), 0..1000 km/d (7).
inline constexpr std::array<reading_range, param_count> reading_ranges{{
    {-200, 500}, {-200, 500}, {-200, 500}, {-200, 500}, // temperatures, deg C
    {0, 1000},  // relative humidity, %
    {0, 240},   // sunshine, h
    {0, 300},   // solar radiation, MJ/m2/d
    {0, 10000}, // wind run, km/d
}};

// The text of a reading box for scroll value v (tenths): "##0.0" of v / 10.
std::string reading_text(std::int16_t tenths);

struct commit_result {
    bool accepted = false;
    std::int16_t value = 0;  // the new tenths value when accepted
    std::string message;     // "Value must be between ..." when refused
};
// Commits a typed text to a row with the given range.
commit_result commit_reading(std::string_view text, std::int16_t min, std::int16_t max);
// The refusal text for a range.
std::string range_message(std::int16_t min, std::int16_t max);

} // namespace vapomir
