#include "core/text/text_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <cstdint>
#include <string>
#include <system_error>

namespace vapomir {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t skip_digits(std::string_view s, std::size_t i)
{
    while (i < s.size() && is_digit(s[i]))
        ++i;
    return i;
}

// from_chars ignores the user's locale, so "." is always the decimal point. It
// refuses values beyond the double range; strtod in the "C" locale then gives
// the infinity (or zero) that the range checks expect.
double parse_c_locale(const std::string& number)
{
    const char* first = number.data();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [end, error] = std::from_chars(first, number.data() + number.size(), value);
    if (error == std::errc{} && end == number.data() + number.size())
        return value;
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(number.c_str(), nullptr, c_locale);
}

// A short decimal without exponent ("31.3", "-0.04"): its digits as a whole number
// divided by a power of ten. Both are exact doubles and one division rounds
// correctly, so this is the very value from_chars gives, only cheaper.
std::optional<double> plain_decimal(std::string_view number)
{
    static constexpr double powers_of_ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                               1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !number.empty() && number[0] == '-';
    if (!number.empty() && (number[0] == '-' || number[0] == '+'))
        number.remove_prefix(1);
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool after_point = false;
    for (const char c : number) {
        if (c == '.') {
            after_point = true;
            continue;
        }
        if (++count > 15)
            return std::nullopt; // beyond 15 digits the whole number may not be exact
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        decimals += after_point;
    }
    const double value = static_cast<double>(digits) / powers_of_ten[decimals];
    return negative ? -value : value;
}

} // namespace

double leading_number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    const std::size_t begin = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t int_begin = i;
    i = skip_digits(text, i);
    bool any_digit = i > int_begin;
    if (i < text.size() && text[i] == '.') {
        const std::size_t frac_end = skip_digits(text, i + 1);
        any_digit = any_digit || frac_end > i + 1;
        i = frac_end;
    }
    if (!any_digit)
        return 0;
    if (i == text.size() || std::string_view("EeDd").find(text[i]) == std::string_view::npos) {
        if (const auto quick = plain_decimal(text.substr(begin, i - begin)))
            return *quick;
    }
    std::size_t end = i;
    if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t exp_end = skip_digits(text, j);
        if (exp_end > j) // an exponent needs at least one digit, else it is not part of the number
            end = exp_end;
    }
    std::string number(text.substr(begin, end - begin));
    if (end > i)
        number[i - begin] = 'e'; // the D form of an exponent reads as E
    return parse_c_locale(number);
}

namespace {

// Where the number at `i` ends: sign, digits with one decimal point, an exponent; `i`
// itself when no digit is found there.
std::size_t number_end(std::string_view s, std::size_t i, char decimal_point)
{
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const std::size_t int_begin = i;
    i = skip_digits(s, i);
    bool any_digit = i > int_begin;
    if (i < s.size() && s[i] == decimal_point) {
        const std::size_t frac_end = skip_digits(s, i + 1);
        any_digit = any_digit || frac_end > i + 1;
        i = frac_end;
    }
    if (!any_digit)
        return start;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t exp_end = skip_digits(s, j);
        if (exp_end == j)
            return start; // "1e" is no number
        i = exp_end;
    }
    return i;
}


} // namespace

std::optional<double> full_number(std::string_view text, char decimal_point)
{
    text = trimmed(text);
    if (text.empty() || number_end(text, 0, decimal_point) != text.size())
        return std::nullopt;
    if (decimal_point == '.')
        return leading_number(text);
    std::string with_point(text);
    std::ranges::replace(with_point, decimal_point, '.');
    return leading_number(with_point);
}

bool same_name(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace vapomir
