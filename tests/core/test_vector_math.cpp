// The vector math routines: the same bits from every routine set, close to the C
// library's scalar functions, and a value's result the same whatever its neighbours and
// however many are worked out at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/vector/vector_math.h"
#include "core/vector/vector_math_routines.h"

using namespace vapomir::vmath;
using detail::routine_set;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_v = std::numeric_limits<double>::quiet_NaN();

std::vector<routine_set> runnable_sets()
{
    std::vector<routine_set> sets{detail::purec_routines()};
#if defined(VAPOMIR_VECTOR_MATH_X86)
    sets.push_back(detail::sse2_routines());
    if (detail::avx_available())
        sets.push_back(detail::avx_routines());
#endif
    return sets;
}

std::uint64_t bits(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Distance in units in the last place between two finite doubles of one sign.
double ulps(double a, double b)
{
    if (a == b)
        return 0;
    return std::abs(a - b) / (std::nextafter(std::abs(b), inf) - std::abs(b));
}

struct function_case {
    const char* name;
    detail::unary routine_set::*routine;
    double (*reference)(double);
    double low, high; // where the standard methods call it, and well beyond
};

double std_exp(double x) { return std::exp(x); }
double std_sin(double x) { return std::sin(x); }
double std_cos(double x) { return std::cos(x); }
double std_acos(double x) { return std::acos(x); }

const function_case functions[] = {
    {"exp", &routine_set::exp, std_exp, -700, 700},
    {"sin", &routine_set::sin, std_sin, -10, 10},
    {"cos", &routine_set::cos, std_cos, -10, 10},
    {"acos", &routine_set::acos, std_acos, -1, 1},
};

std::vector<double> inputs_for(const function_case& f, int count = 20000)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> any(f.low, f.high);
    std::vector<double> x{0.0, -0.0, 1.0, -1.0, f.low, f.high, nan_v, inf, -inf, 1e300, -1e300, 1e-310, 1.5};
    for (int i = 0; i < count; ++i)
        x.push_back(any(rng));
    return x;
}

// Arguments spread over every binade as well as over the range in use, where a
// different reduction or polynomial would show.
std::vector<double> wide_inputs_for(const function_case& f)
{
    std::vector<double> x = inputs_for(f, 400000);
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::uint64_t> any_bits;
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t b = any_bits(rng);
        double v;
        std::memcpy(&v, &b, sizeof v);
        x.push_back(v);
    }
    return x;
}

} // namespace

TEST(VectorMath, EveryRoutineSetGivesThePureCRoutinesBits)
{
    // The guarantee the standard methods rest on: whichever set a processor runs, every
    // argument gives the same bits (NaNs compared as NaNs, their payloads aside).
    const routine_set reference = detail::purec_routines();
    const std::vector<routine_set> sets = runnable_sets();
    ASSERT_GE(sets.size(), 1u);
    for (const routine_set& set : sets)
        for (const function_case& f : functions) {
            const std::vector<double> x = wide_inputs_for(f);
            std::vector<double> want(x.size()), got(x.size());
            (reference.*f.routine)(x.data(), want.data(), x.size());
            (set.*f.routine)(x.data(), got.data(), x.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (bits(got[i]) != bits(want[i]) && !(std::isnan(got[i]) && std::isnan(want[i])))
                    ++differing;
            EXPECT_EQ(differing, 0u) << set.name << " " << f.name << " over " << x.size() << " arguments";
        }
}

TEST(VectorMath, EveryRoutineSetGivesThePureCPowersBits)
{
    // Bases over the pressure law's range and beyond, with the exponents the methods use
    // and random ones.
    const routine_set reference = detail::purec_routines();
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> base(0.0, 4.0), exponent(-20.0, 20.0);
    std::vector<double> x(200000);
    for (double& v : x)
        v = base(rng);
    std::vector<double> exponents{5.26, 0.5, 2.0, -1.0};
    for (int i = 0; i < 8; ++i)
        exponents.push_back(exponent(rng));
    for (const routine_set& set : runnable_sets())
        for (const double e : exponents) {
            std::vector<double> want(x.size()), got(x.size());
            reference.pow(x.data(), e, want.data(), x.size());
            set.pow(x.data(), e, got.data(), x.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (bits(got[i]) != bits(want[i]))
                    ++differing;
            EXPECT_EQ(differing, 0u) << set.name << " pow(x, " << e << ")";
        }
}

TEST(VectorMath, EveryRoutineSetAgreesWithTheScalarFunctionsWithinFourUnitsInTheLastPlace)
{
    for (const routine_set& set : runnable_sets())
        for (const function_case& f : functions) {
            const std::vector<double> x = inputs_for(f);
            std::vector<double> y(x.size());
            (set.*f.routine)(x.data(), y.data(), x.size());
            double worst = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                const double want = f.reference(x[i]);
                if (std::isnan(want) || std::isinf(want)) {
                    EXPECT_EQ(std::isnan(y[i]), std::isnan(want)) << set.name << " " << f.name << "(" << x[i] << ")";
                    if (std::isinf(want)) {
                        EXPECT_EQ(y[i], want) << set.name << " " << f.name << "(" << x[i] << ")";
                    }
                    continue;
                }
                worst = std::max(worst, ulps(y[i], want));
            }
            EXPECT_LE(worst, 4) << set.name << " " << f.name;
        }
}

TEST(VectorMath, PowerAgreesWithTheScalarFunction)
{
    // The pressure's power law: (293 - 0.0065 z) / 293 to the 5.26 over the altitudes a station may have.
    for (const routine_set& set : runnable_sets()) {
        std::vector<double> x;
        for (double z = -500; z <= 9000; z += 0.5)
            x.push_back((293 - 0.0065 * z) / 293);
        x.insert(x.end(), {0.0, -1.0, nan_v, inf});
        std::vector<double> y(x.size());
        set.pow(x.data(), 5.26, y.data(), x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double want = std::pow(x[i], 5.26);
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(y[i])) << set.name << " " << x[i];
            } else {
                EXPECT_LE(ulps(y[i], want), 4) << set.name << " pow(" << x[i] << ", 5.26)";
            }
        }
    }
}

TEST(VectorMath, AValueGivesTheSameBitsAloneAndAtAnyPlaceOfABlockOfAnyLength)
{
    // A record must come out the same in a batch row and in an array: the lanes of a
    // vector, and the padding of a last partial vector, must not leak into each other.
    const double values[] = {0.3, -2.5, 17.0, 0.999, nan_v, 1e-5, 650.0};
    const double fillers[] = {-0.7, 1.5, 800.0, -inf};
    for (const routine_set& set : runnable_sets())
        for (const function_case& f : functions)
            for (const double v : values) {
                double alone;
                (set.*f.routine)(&v, &alone, 1);
                for (std::size_t n = 1; n <= 9; ++n)
                    for (std::size_t at = 0; at < n; ++at) {
                        std::vector<double> x(n), y(n);
                        for (std::size_t k = 0; k < n; ++k)
                            x[k] = fillers[k % 4];
                        x[at] = v;
                        (set.*f.routine)(x.data(), y.data(), n);
                        ASSERT_EQ(bits(y[at]), bits(alone))
                            << set.name << " " << f.name << "(" << v << ") at " << at << " of " << n;
                    }
            }
}

TEST(VectorMath, TheOneValueFormsRunTheChosenRoutines)
{
    const routine_set& chosen = detail::chosen_routines();
    const double x = 0.42;
    double y;
    chosen.exp(&x, &y, 1);
    EXPECT_EQ(bits(vapomir::vmath::exp(x)), bits(y));
    chosen.acos(&x, &y, 1);
    EXPECT_EQ(bits(vapomir::vmath::acos(x)), bits(y));
    chosen.pow(&x, 5.26, &y, 1);
    EXPECT_EQ(bits(vapomir::vmath::pow(x, 5.26)), bits(y));
    EXPECT_STREQ(routines(), chosen.name);
}
