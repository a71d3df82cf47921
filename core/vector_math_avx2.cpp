// The AVX2 routines of the vector math library (four lanes). This file is built for
// AVX2; nothing here runs unless avx2_available() said so.
#include <immintrin.h>

#include "core/vector_lanes.h"
#include "core/vector_math_routines.h"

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

template <__m256d (*F)(__m256d)>
void apply(const double* x, double* y, std::size_t n)
{
    over_lanes<4>(x, y, n, [](const double* in, double* out) { _mm256_storeu_pd(out, F(_mm256_loadu_pd(in))); });
}

void pow_of(const double* x, double e, double* y, std::size_t n)
{
    const __m256d exponent = _mm256_set1_pd(e);
    over_lanes<4>(x, y, n, [exponent](const double* in, double* out) {
        _mm256_storeu_pd(out, _ZGVdN4vv_pow(_mm256_loadu_pd(in), exponent));
    });
}

} // namespace

routine_set avx2_routines()
{
    return {"AVX2", apply<_ZGVdN4v_exp>, apply<_ZGVdN4v_sin>, apply<_ZGVdN4v_cos>, apply<_ZGVdN4v_acos>, pow_of};
}

} // namespace vapomir::vmath::detail
