// The AVX2 routines of the vector math library (four lanes). This file is built for
// AVX2; nothing here runs unless avx2_available() said so.
#include <immintrin.h>

#include "core/vector_lanes.h"

extern "C" {
// The vector function ABI's names for the x86-64 AVX2 variants.
__m256d _ZGVdN4v_exp(__m256d);
__m256d _ZGVdN4v_sin(__m256d);
__m256d _ZGVdN4v_cos(__m256d);
__m256d _ZGVdN4v_acos(__m256d);
__m256d _ZGVdN4vv_pow(__m256d, __m256d);
}

namespace vapomir::vmath::detail {

namespace {

struct avx2_ops {
    static __m256d load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, __m256d v) { _mm256_storeu_pd(p, v); }
    static __m256d broadcast(double x) { return _mm256_set1_pd(x); }
};

} // namespace

routine_set avx2_routines()
{
    return lanes_of<4, avx2_ops>::set<_ZGVdN4v_exp, _ZGVdN4v_sin, _ZGVdN4v_cos, _ZGVdN4v_acos,
                                  _ZGVdN4vv_pow>("AVX2");
}

} // namespace vapomir::vmath::detail
