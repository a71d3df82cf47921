#pragma once
// Exponentials, powers and angles over arrays of doubles, from SLEEF's deterministic
// routines without fused multiply-add: the AVX, SSE2 and pure-C forms give the same
// bits for every argument, so a result is the same on every processor and system that
// runs IEEE double arithmetic, whichever form this one is fast with. A value's result
// never depends on its neighbours or on how many are worked out at once: the one-value
// forms run the same routine on one padded lane, so a record gives the same bits
// whether it is calculated alone or in a block. Accurate to 1 unit in the last place;
// used by the standard methods only (the historical ones keep the scalar functions they
// were checked with).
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

// The routines in use: "AVX", "SSE2" or "pure C", for benchmarks and reports.
const char* routines();

} // namespace vapomir::vmath
