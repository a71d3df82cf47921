#pragma once
// Reading typed texts: the numeric value at the start of one, "." as the decimal point,
// and names compared without regard to case.
#include <string_view>

namespace vapomir {

// Leading blanks and tabs are skipped; then sign, digits, "." and digits, and an
// exponent (E, e, D or d). Anything else ends the number; no digit gives 0.
// Huge exponents give an infinity, which every range check rejects.
double leading_number(std::string_view text);

// Whether two names are the same but for the case of their ASCII letters.
bool same_name(std::string_view a, std::string_view b);

} // namespace vapomir
