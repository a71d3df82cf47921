/*
 * Formats numbers and dates as text from small patterns. A number is first written in decimal with
 * a fixed count of significant digits, then scaled_digits rounds that digit string to the decimals
 * the pattern asks for, and format_with puts in the point, sign and leading zero. Rounding on
 * decimal digits keeps binary representation error out of the result.
 */
#include "core/text/format.h"

#include <array>
#include <charconv>
#include <cmath>

namespace vapomir {

namespace {

struct pattern_shape {
    int decimals = 0;      // digits after the point
    bool lead_digit = true; // a "0" before the point forces one integer digit
};

pattern_shape parse_pattern(std::string_view pattern)
{
    pattern_shape shape;
    const auto point = pattern.find('.');
    const std::string_view whole = pattern.substr(0, point);
    // Only the part before the point counts: "0.00" forces the zero, "#.00" does not.
    shape.lead_digit = whole.find('0') != std::string_view::npos;
    if (point != std::string_view::npos)
        shape.decimals = static_cast<int>(pattern.size() - point - 1);
    return shape;
}

// |value| * 10^decimals rounded half away from zero, as a digit string, starting
// from the value's decimal form with `significant` digits.
std::string scaled_digits(double magnitude, int significant, int decimals)
{
    // to_chars gives the same correctly rounded form as printf's %.*e, without its cost.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                   significant - 1).ptr;
    std::string digits;
    const char* p = buf;
    for (; p != end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    int exponent = 0;
    // from_chars does not accept a leading "+", so it is stepped over.
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    const int kept = exponent + 1 + decimals;
    // No digit is kept, yet the first may still round up: 0.005 with 2 decimals gives "1", while
    // 0.0005 gives "0".
    if (kept <= 0)
        return (kept == 0 && digits[0] >= '5') ? "1" : "0";
    if (kept >= static_cast<int>(digits.size()))
        return digits + std::string(static_cast<std::size_t>(kept) - digits.size(), '0');
    std::string result = digits.substr(0, static_cast<std::size_t>(kept));
    if (digits[static_cast<std::size_t>(kept)] >= '5') {
        int i = kept - 1;
        for (; i >= 0 && result[static_cast<std::size_t>(i)] == '9'; --i)
            result[static_cast<std::size_t>(i)] = '0';
        // All kept digits were nines, so the number grows by one: 9.99 with 1 decimal goes from
        // "99" to "100".
        if (i < 0)
            result.insert(result.begin(), '1');
        else
            ++result[static_cast<std::size_t>(i)];
    }
    return result;
}

std::string format_with(double value, int significant, std::string_view pattern)
{
    if (!std::isfinite(value))
        return {}; // never reached by a calculation; an invalid value shows nothing
    const pattern_shape shape = parse_pattern(pattern);
    std::string digits = scaled_digits(std::fabs(value), significant, shape.decimals);
    const auto need = static_cast<std::size_t>(shape.decimals) + 1;
    // Guarantees a digit before the point, without which the substr lengths below would wrap
    // around: 0.05 with 2 decimals goes from "5" to "005".
    if (digits.size() < need)
        digits.insert(0, need - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(shape.decimals));
    if (whole == "0" && !shape.lead_digit)
        whole.clear();
    std::string text = value < 0 ? "-" : "";
    text += whole;
    if (shape.decimals > 0)
        text += '.' + digits.substr(digits.size() - static_cast<std::size_t>(shape.decimals));
    return text;
}

constexpr std::array<const char*, 12> month_names{
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December"};

std::string two_digits(unsigned n)
{
    return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

} // namespace

std::string format_number(float value, std::string_view pattern)
{
    // Seven digits hide the noise of widening: 0.1f becomes 0.10000000149 as a double but is still
    // formatted from 0.1000000.
    return format_with(static_cast<double>(value), 7, pattern);
}

std::string format_number(double value, std::string_view pattern)
{
    return format_with(value, 15, pattern);
}

std::string format_date(std::chrono::year_month_day d, std::string_view pattern)
{
    const unsigned m = static_cast<unsigned>(d.month());
    const std::string name = m >= 1 && m <= 12 ? month_names[m - 1] : "";
    if (pattern == "mmmm")
        return name;
    // Any pattern other than "mmmm" and "dd/mmm" gives the day, a blank and the short month, as in
    // "05 Mar".
    const char separator = pattern == "dd/mmm" ? '/' : ' ';
    return two_digits(static_cast<unsigned>(d.day())) + separator + name.substr(0, 3);
}

} // namespace vapomir
