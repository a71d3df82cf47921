// The SSE routines of the vector math library (two lanes). The AVX2 ones are in
// vector_math_avx2.cpp, which is built for AVX2.
#include <immintrin.h>

#include "core/vector_lanes.h"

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

struct sse_ops {
    static __m128d load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, __m128d v) { _mm_storeu_pd(p, v); }
    static __m128d broadcast(double x) { return _mm_set1_pd(x); }
};

} // namespace

routine_set sse_routines()
{
    return lanes_of<2, sse_ops>::set<_ZGVbN2v_exp, _ZGVbN2v_sin, _ZGVbN2v_cos, _ZGVbN2v_acos,
                                 _ZGVbN2vv_pow>("SSE");
}

bool avx2_available()
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

} // namespace vapomir::vmath::detail
