// Holding a value at 32 bits and rounding a reading to its tenths: what passes, what
// throws, and the cause a throw carries.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/historical/precision.h"

namespace vapomir {
namespace {

// Runs tables of doubles through the conversions to float and to whole tenths, and a sweep of
// floats through nearest_even_small. Rows that may throw go through fault_of, which turns a
// calc_error into its cause and a normal return into nothing, so one table holds both outcomes.
// Accepted rows then call the conversion again for its value. Where hold throws,
// to_float_saturating gives an infinity or passes NaN on.
constexpr double float_max = std::numeric_limits<float>::max();
constexpr double inf = std::numeric_limits<double>::infinity();
const double nan_value = std::nan("");

// The cause of the calc_error `work` throws, or nothing when it returns.
template <typename Work>
std::optional<calc_fault> fault_of(Work work)
{
    // An exception of another type is not caught here: it leaves fault_of and fails the test.
    try {
        (void)work();
    } catch (const calc_error& e) {
        return e.cause();
    }
    return std::nullopt;
}

TEST(Hold, KeepsEveryFloatAndRefusesWhatNoFloatHolds)
{
    struct hold_case {
        double x;
        bool held;
    };
    // The double next above float_max. A plain cast, rounding to nearest, would bring it back to
    // float_max, so this row shows that the limit applies to the double before it is narrowed.
    const double just_above = std::nextafter(float_max, inf);
    for (const hold_case c : {hold_case{0, true}, {-0.0, true}, {1e-45, true}, {float_max, true}, {-float_max, true},
                              {just_above, false}, {-just_above, false}, {1e39, false}, {inf, false},
                              {-inf, false}, {nan_value, false}}) {
        SCOPED_TRACE(c.x);
        const auto fault = fault_of([&] { return hold(c.x); });
        if (c.held) {
            EXPECT_FALSE(fault);
            EXPECT_EQ(hold(c.x), static_cast<float>(c.x));
        } else {
            EXPECT_EQ(fault, calc_fault::invalid_operation);
        }
    }
}

TEST(ToFloatSaturating, KeepsWhatAFloatHoldsAndSaturatesTheRest)
{
    const float float_inf = std::numeric_limits<float>::infinity();
    const double just_above = std::nextafter(float_max, inf);
    struct saturate_case {
        double x;
        float expected;
    };
    for (const saturate_case c : {saturate_case{0, 0.0f}, {-0.0, -0.0f}, {0.1, 0.1f}, {-1e-300, -0.0f},
                                  {float_max, std::numeric_limits<float>::max()},
                                  {-float_max, -std::numeric_limits<float>::max()}, {just_above, float_inf},
                                  {-just_above, -float_inf}, {1e300, float_inf}, {inf, float_inf},
                                  {-inf, -float_inf}}) {
        SCOPED_TRACE(c.x);
        const float f = to_float_saturating(c.x);
        EXPECT_EQ(f, c.expected);
        // -0.0f == 0.0f, so the comparison above cannot tell them apart; -1e-300 must come out as
        // -0.0f, its sign kept.
        EXPECT_EQ(std::signbit(f), std::signbit(c.expected));
    }
    // NaN equals nothing, itself included, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(to_float_saturating(nan_value)));
}

TEST(ToInt16Even, TiesToEvenWithinTheRangeOfAReading)
{
    struct round_case {
        double x;
        std::optional<std::int16_t> tenths; // nothing: out of range
    };
    // The range applies to the rounded value: 32767.5 ties to 32768 and is refused, -32768.5 ties
    // to -32768 and fits. Adding 0.5 and taking the floor would turn 0.49999999999999994 into 1.
    // Rounding by adding 1.5 x 2^52 = 6755399441055744 would bring the two large negatives to 0
    // and 1, which look in range.
    for (const round_case c : {round_case{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {32767, 32767},
                               {32767.4, 32767}, {32767.5, std::nullopt}, {-32768.5, -32768}, {-32768.6, std::nullopt},
                               {inf, std::nullopt}, {-inf, std::nullopt}, {nan_value, std::nullopt},
                               {-0.5, 0}, {0.49999999999999994, 0}, {-32768.49999999999, -32768},
                               {4503599627370497.0, std::nullopt}, {-6755399441055744.0, std::nullopt},
                               {-6755399441055743.0, std::nullopt}, {1e300, std::nullopt}, {-1e300, std::nullopt}}) {
        SCOPED_TRACE(c.x);
        const auto fault = fault_of([&] { return to_int16_even(c.x); });
        if (c.tenths) {
            EXPECT_FALSE(fault);
            EXPECT_EQ(to_int16_even(c.x), *c.tenths);
        } else {
            EXPECT_EQ(fault, calc_fault::reading_out_of_range);
        }
    }
}

// Every float a committed reading can be (and every one beside a half) up to 2^22.
TEST(NearestEvenSmall, RoundsAsNearbyintUpToTwoToTheTwentySecond)
{
    std::vector<float> xs{0.0f, -0.0f, 0.5f, -0.5f, 1.5f, 2.5f, -2.5f, 0.49999997f, 4194303.5f, 4194304.0f,
                          -4194304.0f, 1e-30f};
    for (int tenths = -2000; tenths <= 100000; ++tenths) {
        const float x = static_cast<float>(tenths / 10.0 * 10); // a reading times ten, as committed
        // For tenths = 2 this adds 2, the tie 2.5 and its neighbours 2.4999998 and 2.5000002.
        xs.insert(xs.end(), {x, static_cast<float>(tenths) + 0.5f, std::nextafter(static_cast<float>(tenths) + 0.5f, 0.0f),
                             std::nextafter(static_cast<float>(tenths) + 0.5f, 1e9f)});
    }
    for (const float x : xs) {
        // Adding 0.0f turns -0 into +0, so the sign of a zero result does not count while other
        // results must match bit for bit. nearbyint ties to even in the default rounding mode.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(nearest_even_small(x) + 0.0f),
                  std::bit_cast<std::uint32_t>(std::nearbyint(x) + 0.0f))
            << x;
    }
}

} // namespace
} // namespace vapomir
