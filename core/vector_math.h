#pragma once
// Exponentials, powers and angles over arrays of doubles, with the vector routines of
// the C library's vector math library where the processor has them. A value's result
// never depends on its neighbours or on how many are worked out at once: the one-value
// forms run the same routine on one padded lane, so a record gives the same bits
// whether it is calculated alone or in a block. Accurate to a few units in the last
// place, like the scalar functions; used by the standard methods only (the historical
// ones keep the scalar functions they were checked with).
#include <cstddef>

namespace vapomir::vmath {

// y[i] = f(x[i]) for i < n; x and y may be the same array.
void exp(const double* x, double* y, std::size_t n);
void sin(const double* x, double* y, std::size_t n);
void cos(const double* x, double* y, std::size_t n);
void acos(const double* x, double* y, std::size_t n);
// y[i] = x[i] to the power e.
void pow(const double* x, double e, double* y, std::size_t n);

double exp(double x);
double sin(double x);
double cos(double x);
double acos(double x);
double pow(double x, double e);

// The routines in use: "AVX2", "SSE" or "scalar", for benchmarks and reports.
const char* routines();

} // namespace vapomir::vmath
