#pragma once
// Inside the core only: applies a vector routine of W lanes to n values, the last
// partial vector padded with the last value so each lane sees only valid input.
#include <algorithm>
#include <cstddef>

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

} // namespace vapomir::vmath::detail
