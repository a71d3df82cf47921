#pragma once
// Inside the core only: runs a vector routine of W lanes over n values, the last
// partial vector padded with the last value so each lane sees only valid input. Each
// instruction set's file instantiates it with its own vector type.
#include <algorithm>
#include <cstddef>

#include "core/vector/vector_math_routines.h"

namespace vapomir::vmath::detail {

template <std::size_t W, typename Step>
void over_lanes(const double* x, double* y, std::size_t n, Step step)
{
    std::size_t i = 0;
    for (; i + W <= n; i += W)
        step(x + i, y + i);
    if (i == n)
        return;
    alignas(64) double in[W], out[W];
    for (std::size_t k = 0; k < W; ++k)
        in[k] = x[i + std::min(k, n - i - 1)];
    step(in, out);
    std::copy_n(out, n - i, y + i);
}

// The routine set of one instruction set: Ops has its loads, stores and broadcast for
// vectors of W doubles; the functions are the vector functions of one or two arguments.
template <std::size_t W, typename Ops>
struct lanes_of {
    template <auto F>
    static void apply(const double* x, double* y, std::size_t n)
    {
        over_lanes<W>(x, y, n, [](const double* in, double* out) { Ops::store(out, F(Ops::load(in))); });
    }

    template <auto F>
    static void apply_power(const double* x, double e, double* y, std::size_t n)
    {
        const auto exponent = Ops::broadcast(e);
        over_lanes<W>(x, y, n, [exponent](const double* in, double* out) {
            Ops::store(out, F(Ops::load(in), exponent));
        });
    }

    template <auto Exp, auto Sin, auto Cos, auto Acos, auto Pow>
    static routine_set set(const char* name)
    {
        return {name, apply<Exp>, apply<Sin>, apply<Cos>, apply<Acos>, apply_power<Pow>};
    }
};

} // namespace vapomir::vmath::detail
