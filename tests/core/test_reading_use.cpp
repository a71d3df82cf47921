// Which readings a method and the instruments use: the one table the window, the
// batch tool and the details table all follow.
#include <gtest/gtest.h>

#include "core/historical/reading_use.h"

namespace vapomir {
namespace {

// Flags by parameter index: Tmax, Tmin, Tdry, Twet, RH, sunshine, radiation, wind.
reading_set set_of(const char* flags)
{
    reading_set s{};
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = flags[i] == '1';
    return s;
}

TEST(ReadingUse, EveryMethodWithEveryPairOfInstruments)
{
    struct use_case { std::int16_t method; bool psychrometer, radiation; const char* used; };
    const use_case cases[] = {
        {m_hargreaves, false, false, "11000000"},
        {m_hargreaves, true, true, "11000000"}, // the instruments change nothing
        {m_penman_monteith, false, false, "11001101"},
        {m_penman_monteith, true, false, "11110101"},
        {m_penman_monteith, false, true, "11001111"}, // sunshine still gives n/N
        {m_penman_monteith, true, true, "11110111"},
        {m_fao_penman, true, false, "11110101"},
        {m_penman, false, true, "11001111"},
        {m_open_water, false, false, "11001101"},
        {-1, true, true, "11000000"}, // no method chosen
        {method_count, false, false, "11000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readings_used(c.method, {c.psychrometer, c.radiation}), set_of(c.used))
            << "method " << c.method << ", psychrometer " << c.psychrometer << ", radiation " << c.radiation;
}

TEST(ReadingUse, RowsShownFollowTheMethodRowsEditableFollowTheInstruments)
{
    EXPECT_EQ(method_readings(m_hargreaves), set_of("11000000"));
    for (std::int16_t m = m_penman_monteith; m < method_count; ++m)
        EXPECT_EQ(method_readings(m), set_of("11111111")) << m;
    EXPECT_EQ(instrument_readings({false, false}), set_of("11001101"));
    EXPECT_EQ(instrument_readings({true, false}), set_of("11110101"));
    EXPECT_EQ(instrument_readings({false, true}), set_of("11001111"));
    EXPECT_EQ(instrument_readings({true, true}), set_of("11110111"));
}

// The window offers the standard methods the readings it has always taken, as the
// combination methods read them; for the historical methods it reads what they read.
TEST(ReadingUse, WindowGivesTheStandardMethodsItsWeather)
{
    for (std::int16_t m = 0; m < std::int16_t(all_method_count); ++m) {
        const std::int16_t like = is_standard_method(m) ? std::int16_t(m_penman_monteith) : m;
        EXPECT_EQ(window_method_readings(m), method_readings(like)) << m;
        for (const bool p : {false, true})
            for (const bool r : {false, true})
                EXPECT_EQ(window_readings_used(m, {p, r}), readings_used(like, {p, r})) << m << p << r;
    }
    EXPECT_EQ(window_method_readings(-1), set_of("11000000"));
}

TEST(ReadingUse, OnlyHargreavesLeavesTheWeatherOut)
{
    const method_weather none = weather_of(m_hargreaves);
    EXPECT_FALSE(none.humidity || none.sunshine || none.solar_radiation || none.wind);
    for (std::int16_t m = m_penman_monteith; m < method_count; ++m) {
        const method_weather w = weather_of(m);
        EXPECT_TRUE(w.humidity && w.sunshine && w.solar_radiation && w.wind) << m;
    }
}

} // namespace
} // namespace vapomir
