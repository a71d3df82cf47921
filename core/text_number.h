#pragma once
// The numeric value at the start of a typed text, "." as the decimal point.
#include <string_view>

namespace vapomir {

// Leading blanks and tabs are skipped; then sign, digits, "." and digits, and an
// exponent (E, e, D or d). Anything else ends the number; no digit gives 0.
// Huge exponents give an infinity, which every range check rejects.
double leading_number(std::string_view text);

} // namespace vapomir
