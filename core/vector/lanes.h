#pragma once
// Inside the core only: the lane type of the standard methods' equations. An equation is
// written once, for one record (T = double) and for two records side by side (T =
// two_records, a vector of two doubles). Every operation is the same, in the same order,
// in each lane, and no lane reads another, so a record taken two at a time keeps the
// bits it has alone. This header includes nothing of the project.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace vapomir::lanes {

using two_records = double __attribute__((vector_size(16)));

// The parameter type of an equation's values: T is never deduced from the arguments, so
// the default (double) takes ints and floats as a plain double function would, and two
// lanes name their type, f<two_records>(...).
template <class T>
using arg = std::type_identity_t<T>;

// std::sqrt(x), lane by lane.
inline double root(double x)
{
    return std::sqrt(x);
}
inline two_records root(two_records x)
{
#if defined(__SSE2__)
    return __builtin_ia32_sqrtpd(x); // correctly rounded, as std::sqrt is
#else
    return two_records{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}
// std::min(x, high), lane by lane.
inline double at_most(double x, double high)
{
    return std::min(x, high);
}
inline two_records at_most(two_records x, double high)
{
    const two_records h = two_records{} + high;
    return h < x ? h : x;
}
// std::clamp(x, low, high), lane by lane.
inline double clamped(double x, double low, double high)
{
    return std::clamp(x, low, high);
}
inline two_records clamped(two_records x, double low, double high)
{
    const two_records l = two_records{} + low, h = two_records{} + high;
    return x < l ? l : (h < x ? h : x);
}
// std::max(0.0, x), lane by lane.
inline double at_least_zero(double x)
{
    return std::max(0.0, x);
}
inline two_records at_least_zero(two_records x)
{
    const two_records zero{};
    return zero < x ? x : zero;
}

// 0 when every value is finite, NaN otherwise: x * 0 is 0 for a finite x and NaN for an
// infinite or NaN one, and a NaN carries through the sum, so one test and no branch.
template <class T, class... More>
T zero_when_finite(T first, More... more)
{
    return ((first * 0) + ... + (more * 0));
}

// Loads and stores two lanes of an array at once.
template <class Column>
two_records two_at(const Column& column, std::size_t i)
{
    two_records v;
    std::memcpy(&v, &column[i], sizeof v);
    return v;
}
template <class Column>
void put_two(Column& column, std::size_t i, two_records v)
{
    std::memcpy(&column[i], &v, sizeof v);
}

} // namespace vapomir::lanes
