// The number at the start of a typed text.
#include <clocale>
#include <cmath>
#include <locale>
#include <string>
#include <vector>

#include <optional>

#include <gtest/gtest.h>

#include "core/text/text_number.h"

namespace vapomir {
namespace {

// Checks two ways of reading a number from text. leading_number takes the longest number at the
// start and gives 0 when there is none, while full_number accepts the text only if all of it,
// apart from surrounding blanks, is one number with the given decimal point. Neither may depend on
// the locale or differ in the bits of a value both accept.
struct text_case { std::string text; double value; };

TEST(LeadingNumber, Forms)
{
    const std::vector<text_case> cases = {
        {"12.5", 12.5},
        {"57.9", 57.9},
        {"  \t 7", 7},      // leading blanks and tabs are skipped
        {"-3.5", -3.5},
        {"+2", 2},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1E3", 1000},
        {"1d3", 1000},
        {"1D3", 1000},
        {"2.5e-1", 0.25},
        {"1e+2", 100},
        {"1 2", 1},         // a blank ends the number
        {"12abc", 12},
        {"1.2.3", 1.2},
        {"1,5", 1},         // only "." is a decimal point
        {"1e", 1},          // an exponent needs a digit
        {"1e+", 1},
        {"1ex", 1},
        {"&H10", 0},        // no other number bases
        {"0x10", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leading_number(c.text), c.value) << '"' << c.text << '"';
}

TEST(LeadingNumber, HugeExponentsGiveInfinity)
{
    // Overflow gives a signed infinity and underflow gives zero; neither is treated as text
    // without a number.
    EXPECT_EQ(leading_number("1e999"), INFINITY);
    EXPECT_EQ(leading_number("-1e999"), -INFINITY);
    EXPECT_EQ(leading_number("1e39"), 1e39); // beyond a float, still a finite double
    EXPECT_EQ(leading_number("1e-999"), 0.0);
}

TEST(LeadingNumber, IgnoresTheLocale)
{
    struct comma_point : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The name of a German locale differs between systems, so several are tried. If none is
    // installed, the C++ locale set below still has a decimal comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"})
        if (std::setlocale(LC_ALL, name))
            break;
    // The locale takes ownership of the facet, so it needs no delete.
    std::locale::global(std::locale(std::locale::classic(), new comma_point));

    const double point = leading_number("1.5");
    const double comma = leading_number("1,5");

    // Both locales are global to the process. They are restored before the checks so that later
    // tests and the failure output do not see a decimal comma.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(point, 1.5);
    EXPECT_EQ(comma, 1.0);
}

TEST(FullNumber, WholeTextOrNothing)
{
    // An empty value means the text is refused. "1D2" is refused here although leading_number
    // reads a D exponent, and the point not asked for is refused in both directions.
    const struct {
        const char* text;
        char point;
        std::optional<double> value;
    } cases[] = {
        {"25.4", '.', 25.4},   {" -0.04 ", '.', -0.04}, {"+3", '.', 3.0},     {".5", '.', 0.5},
        {"5.", '.', 5.0},      {"1e2", '.', 100.0},     {"1E-1", '.', 0.1},   {"\t12\t", '.', 12.0},
        {"25,4", ',', 25.4},   {"-0,5", ',', -0.5},
        {"25x", '.', {}},      {"25.0°C", '.', {}},     {"abc", '.', {}},     {"", '.', {}},
        {" ", '.', {}},        {"-", '.', {}},          {".", '.', {}},       {"1e", '.', {}},
        {"1e+", '.', {}},      {"1D2", '.', {}},        {"inf", '.', {}},     {"nan", '.', {}},
        {"0x1A", '.', {}},     {"1 000", '.', {}},      {"1,5", '.', {}},     {"25.4", ',', {}},
        {"1.234,5", ',', {}},  {"--1", '.', {}},        {"1.2.3", '.', {}},   {"NA", '.', {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(full_number(c.text, c.point), c.value) << '"' << c.text << "\" with " << c.point;
}

TEST(FullNumber, SameBitsAsTheLeadingNumber)
{
    // The historical methods must see the very double the window's reading gives.
    for (const char* text : {"31.3", "0.1", "-17.35", "123456789012345678", "2.5e-3", "1e999", "0.000662"})
        EXPECT_EQ(full_number(text), leading_number(text)) << text;
    // Exact equality: the decimal comma may change how the text is read, not the double that
    // results.
    EXPECT_EQ(full_number("31,3", ','), leading_number("31.3"));
}

} // namespace
} // namespace vapomir
