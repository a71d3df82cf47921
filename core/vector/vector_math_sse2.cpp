// The SSE2 routines (two lanes): every x86-64 processor runs them. The AVX ones are in
// vector_math_avx.cpp, which is built for AVX.
#include <sleef.h>

#include "core/vector/vector_lanes.h"

namespace vapomir::vmath::detail {

namespace {

struct sse2_ops {
    static __m128d load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, __m128d v) { _mm_storeu_pd(p, v); }
    static __m128d broadcast(double x) { return _mm_set1_pd(x); }
};

} // namespace

routine_set sse2_routines()
{
    return lanes_of<2, sse2_ops>::set<Sleef_cinz_expd2_u10sse2, Sleef_cinz_sind2_u10sse2, Sleef_cinz_cosd2_u10sse2,
                                      Sleef_cinz_acosd2_u10sse2, Sleef_cinz_powd2_u10sse2>("SSE2");
}

bool avx_available()
{
    // The run-time check asks the operating system too: AVX registers are only usable
    // where it saves them on a task switch.
    return __builtin_cpu_supports("avx");
}

} // namespace vapomir::vmath::detail
