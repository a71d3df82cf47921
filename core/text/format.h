#pragma once
// Number and date texts, always with "." and English month names.
#include <chrono>
#include <string>
#include <string_view>

namespace vapomir {

// Number patterns "0", "0.0", "#0.0", "##0.0", "0.00", "###.0". The value is first
// written with 7 significant digits (32-bit) or 15 (64-bit), then rounded to the
// pattern's decimals with halves away from zero.
std::string format_number(float value, std::string_view pattern);
std::string format_number(double value, std::string_view pattern);

// Date patterns "dd mmm", "dd/mmm", "mmmm".
std::string format_date(std::chrono::year_month_day d, std::string_view pattern);

} // namespace vapomir
