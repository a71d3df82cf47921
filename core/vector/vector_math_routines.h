#pragma once
// Inside the core only: the sets of routines vector_math.cpp chooses from, so a test can
// hold each set it can run to the same rules.
#include <cstddef>

namespace vapomir::vmath::detail {

using unary = void (*)(const double* x, double* y, std::size_t n);
using power = void (*)(const double* x, double e, double* y, std::size_t n);

struct routine_set {
    const char* name;
    unary exp, sin, cos, acos;
    power pow;
};

// One value at a time in plain C: every processor runs them.
routine_set purec_routines();
#if defined(VAPOMIR_VECTOR_MATH_X86)
// Two lanes in SSE2 registers: every x86-64 processor runs them.
routine_set sse2_routines();
// Four lanes in AVX registers: only where the processor and system have AVX.
routine_set avx_routines();
bool avx_available();
#endif

// The set vector_math.h uses on this processor.
const routine_set& chosen_routines();

} // namespace vapomir::vmath::detail
