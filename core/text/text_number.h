#pragma once
// Reading typed texts: the numeric value at the start of one, "." as the decimal point,
// and names compared without regard to case.
#include <optional>
#include <string_view>

namespace vapomir {

// Leading blanks and tabs are skipped; then sign, digits, "." and digits, and an
// exponent (E, e, D or d). Anything else ends the number; no digit gives 0.
// Huge exponents give an infinity, which every range check rejects.
double leading_number(std::string_view text);

// The number a whole text holds, or nothing: blanks and tabs around it, a sign, digits
// with at most one decimal point (`decimal_point`, "." or ","), an exponent E or e.
// "25x", "25.0°C", "1,5" (with "."), "inf" and "" are not numbers. A text it accepts has
// the value leading_number gives it, bit for bit.
std::optional<double> full_number(std::string_view text, char decimal_point = '.');

// The text without the blanks and tabs around it.
std::string_view trimmed(std::string_view text);

// Whether two names are the same but for the case of their ASCII letters.
bool same_name(std::string_view a, std::string_view b);

} // namespace vapomir
