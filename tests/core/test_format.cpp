// Number and date texts: 7 or 15 significant digits first, then halves away from zero.
#include <chrono>
#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/format.h"

namespace vapomir {
namespace {

using namespace std::chrono;

struct float_case { float value; const char* pattern; const char* text; };
struct double_case { double value; const char* pattern; const char* text; };

TEST(FormatNumber, SinglePrecisionValues)
{
    const std::vector<float_case> cases = {
        {0.0f, "0.0", "0.0"},
        {-0.0f, "0.0", "0.0"},     // a zero never gets a sign
        {-0.04f, "0.0", "-0.0"},   // a negative value keeps it, even rounded to zero
        {-0.4f, "0", "-0"},
        {2.35f, "0.0", "2.4"},     // 2.3499999 is 2.350000 to 7 digits; printf says 2.3
        {-2.35f, "0.0", "-2.4"},
        {2.45f, "0.0", "2.5"},
        {0.125f, "0.00", "0.13"},  // an exact tie goes away from zero, not to even
        {14.995f, "0.00", "15.00"},
        {1.005f, "0.00", "1.01"},
        {63.5f, "0", "64"},
        {62.5f, "0", "63"},
        {-2.5f, "0", "-3"},
        {120.0f, "0", "120"},
        {31 * 4.26f, "##0.0", "132.1"},
        {4.26f, "#0.0", "4.3"},
        {-20.0f, "##0.0", "-20.0"},
        {1000.0f, "##0.0", "1000.0"},
        {0.5f, "##0.0", "0.5"},
        {0.0f, "###.0", ".0"},     // "#" places add no digit
        {0.5f, "###.0", ".5"},
        {-20.0f, "###.0", "-20.0"},
        {1000.0f, "###.0", "1000.0"},
        {0.0f, "0.00", "0.00"},
        {41.9322f, "0.00", "41.93"},
        {-1.3365f, "0.00", "-1.34"},
        {1234567.0f, "0", "1234567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_number(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST(FormatNumber, DoublePrecisionValuesUseFifteenDigits)
{
    const std::vector<double_case> cases = {
        {0.0499999996, "0.0", "0.0"}, // 7 digits would make it 0.05000000 and so 0.1
        {2.675, "0.00", "2.68"},      // 2.67499999999999982 is 2.67500000000000 to 15 digits
        {0.125, "0.00", "0.13"},
        {-0.04, "0.0", "-0.0"},
        {-0.0, "0.0", "0.0"},
        {51.500000037, "#0.0", "51.5"},
        {-10.0, "#0.0", "-10.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_number(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    EXPECT_EQ(format_number(0.0499999996f, "0.0"), "0.1");
}

TEST(FormatDate, EnglishMonthNames)
{
    const char* full[12] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    const char* abbr[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (unsigned m = 1; m <= 12; ++m) {
        const year_month_day d{year{1999}, month{m}, day{15}};
        EXPECT_EQ(format_date(d, "mmmm"), full[m - 1]);
        EXPECT_EQ(format_date(d, "dd mmm"), std::string("15 ") + abbr[m - 1]);
        EXPECT_EQ(format_date(d, "dd/mmm"), std::string("15/") + abbr[m - 1]);
    }
    EXPECT_EQ(format_date(year{2002} / March / 5, "dd mmm"), "05 Mar");
    EXPECT_EQ(format_date(year{2002} / February / 28, "dd/mmm"), "28/Feb");
}

// Installs a locale that writes "," as the decimal point, for C and C++ alike
// where the system has one, and puts the classic locale back afterwards.
class comma_locale : public testing::Test {
    struct comma_point : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

protected:
    void SetUp() override
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"})
            if (std::setlocale(LC_ALL, name))
                break;
        std::locale::global(std::locale(std::locale::classic(), new comma_point));
    }
    void TearDown() override
    {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
};

TEST_F(comma_locale, NumbersKeepThePoint)
{
    EXPECT_EQ(format_number(1234.5f, "##0.0"), "1234.5");
    EXPECT_EQ(format_number(2.675, "0.00"), "2.68");
    EXPECT_EQ(format_number(0.0f, "###.0"), ".0");
    EXPECT_EQ(format_date(year{2002} / March / 5, "dd mmm"), "05 Mar");
    EXPECT_EQ(format_date(year{1999} / May / 15, "mmmm"), "May");
}

} // namespace
} // namespace vapomir
