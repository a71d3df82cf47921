// Short decimals take a quick path in leading_number; it must give the very
// double that a full conversion gives, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "core/text/text_number.h"

namespace {

double full_conversion(const std::string& text)
{
    double value = 0;
    // from_chars does not take a leading plus, so it is stepped over; a minus is left for it to
    // read.
    const char* first = text.data() + (text[0] == '+');
    std::from_chars(first, text.data() + text.size(), value);
    return value;
}

TEST(LeadingNumberExact, ShortDecimalsMatchAFullConversion)
{
    // The fixed seed makes every run draw the same numbers, so a failure can be repeated.
    std::mt19937_64 random(20261216);
    std::uniform_int_distribution<int> length(1, 17), digit(0, 9), sign(0, 3);
    for (int n = 0; n < 200000; ++n) {
        std::string text = sign(random) == 0 ? "-" : sign(random) == 0 ? "+" : "";
        const int digits = length(random);
        // A point drawn at 0 or at digits is never written, which leaves a whole number: with 3
        // digits, 1 gives d.dd, while 0 and 3 give ddd.
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int i = 0; i < digits; ++i) {
            if (i == point && i > 0)
                text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        const double expected = full_conversion(text);
        // Comparing the bits tells -0 from 0, which == on doubles would call equal.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(vapomir::leading_number(text)), std::bit_cast<std::uint64_t>(expected))
            << text;
    }
}

TEST(LeadingNumberExact, EdgesOfTheQuickPath)
{
    // Fifteen nines lie below 2^53 (9007199254740992) and are held exactly; sixteen nines lie
    // above it and must be rounded.
    for (const char* text : {"0", "-0", "-0.0", ".5", "5.", "999999999999999", "9999999999999999",
                             "0.000000000000001", "123456789.012345", "-12345678901234.5", "1.05", "0.1"}) {
        const std::string s = text[0] == '.' ? std::string("0") + text : text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(vapomir::leading_number(text)),
                  std::bit_cast<std::uint64_t>(full_conversion(s)))
            << text;
    }
}

} // namespace
