// The SSE routines of the vector math library (two lanes). The AVX2 ones are in
// vector_math_avx2.cpp, which is built for AVX2.
#include <immintrin.h>

#include "core/vector_lanes.h"
#include "core/vector_math_routines.h"

extern "C" {
// The vector function ABI's names for the x86-64 SSE variants.
__m128d _ZGVbN2v_exp(__m128d);
__m128d _ZGVbN2v_sin(__m128d);
__m128d _ZGVbN2v_cos(__m128d);
__m128d _ZGVbN2v_acos(__m128d);
__m128d _ZGVbN2vv_pow(__m128d, __m128d);
}

namespace vapomir::vmath::detail {

namespace {

template <__m128d (*F)(__m128d)>
void apply(const double* x, double* y, std::size_t n)
{
    over_lanes<2>(x, y, n, [](const double* in, double* out) { _mm_storeu_pd(out, F(_mm_loadu_pd(in))); });
}

void pow_of(const double* x, double e, double* y, std::size_t n)
{
    const __m128d exponent = _mm_set1_pd(e);
    over_lanes<2>(x, y, n, [exponent](const double* in, double* out) {
        _mm_storeu_pd(out, _ZGVbN2vv_pow(_mm_loadu_pd(in), exponent));
    });
}

} // namespace

routine_set sse_routines()
{
    return {"SSE", apply<_ZGVbN2v_exp>, apply<_ZGVbN2v_sin>, apply<_ZGVbN2v_cos>, apply<_ZGVbN2v_acos>, pow_of};
}

bool avx2_available()
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

} // namespace vapomir::vmath::detail
