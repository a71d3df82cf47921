// The lane-by-lane forms of min, clamp, max and the finite test must give, in each of
// two lanes, the very bits the scalar forms give: NaN, infinities, signed zeros and the
// limits themselves included, whatever the other lane holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/vector/lanes.h"

using namespace vapomir::lanes;

namespace {

std::uint64_t bits(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

const double inf = std::numeric_limits<double>::infinity();
const double nan_value = std::numeric_limits<double>::quiet_NaN();
const std::vector<double> values{nan_value, -inf, -2, -1, -0.0, 0.0, 1e-300, 0.3, 0.7, 1, 1.5, 1e300, inf};

// f over two lanes against f over one value, for every pair of values.
template <class Lanes, class One>
void expect_lanes_as_one(Lanes lanes, One one)
{
    for (const double a : values)
        for (const double b : values) {
            const two_records both = lanes(two_records{a, b});
            EXPECT_EQ(bits(both[0]), bits(one(a))) << "lane 0 of " << a << ", " << b;
            EXPECT_EQ(bits(both[1]), bits(one(b))) << "lane 1 of " << a << ", " << b;
        }
}

} // namespace

TEST(StandardEnergyLanes, GiveEachLaneTheScalarBits)
{
    expect_lanes_as_one([](two_records x) { return at_most(x, 1.0); }, [](double x) { return at_most(x, 1.0); });
    expect_lanes_as_one([](two_records x) { return clamped(x, 0.3, 1.0); },
                        [](double x) { return clamped(x, 0.3, 1.0); });
    expect_lanes_as_one([](two_records x) { return clamped(x, -1.0, 1.0); },
                        [](double x) { return clamped(x, -1.0, 1.0); });
    expect_lanes_as_one([](two_records x) { return at_least_zero(x); }, [](double x) { return at_least_zero(x); });
    expect_lanes_as_one([](two_records x) { return root(x); }, [](double x) { return root(x); });
    expect_lanes_as_one([](two_records x) { return zero_when_finite(x, two_records{1, 2}); },
                        [](double x) { return zero_when_finite(x, 1.0); });
}

TEST(StandardEnergyLanes, ZeroWhenFiniteTellsFiniteFromNot)
{
    for (const double x : values)
        EXPECT_EQ(zero_when_finite(2.0, x, -3.0) == 0, std::isfinite(x)) << x;
}
