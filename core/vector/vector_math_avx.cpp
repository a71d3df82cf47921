// The AVX routines (four lanes). This file is built for AVX without fused multiply-add,
// so its results are the SSE2 and pure-C routines' bits; nothing here runs unless
// avx_available() said so.
#include <sleef.h>

#include "core/vector/vector_lanes.h"

namespace vapomir::vmath::detail {

namespace {

struct avx_ops {
    static __m256d load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, __m256d v) { _mm256_storeu_pd(p, v); }
    static __m256d broadcast(double x) { return _mm256_set1_pd(x); }
};

} // namespace

routine_set avx_routines()
{
    return lanes_of<4, avx_ops>::set<Sleef_cinz_expd4_u10avx, Sleef_cinz_sind4_u10avx, Sleef_cinz_cosd4_u10avx,
                                     Sleef_cinz_acosd4_u10avx, Sleef_cinz_powd4_u10avx>("AVX");
}

} // namespace vapomir::vmath::detail
