/*
 * Sends array and one-value calls to one set of routines, either vector ones or plain loops over
 * the standard scalar functions. choose() runs once, on first use, and its result stays in a
 * static that later calls read. A one-value call is an array call with n = 1.
 */
#include "core/vector_math.h"

#include <cmath>

#include "core/vector_math_routines.h"

namespace vapomir::vmath {

namespace detail {

namespace {

// F is a template argument, so each instantiation is an ordinary function whose pointer fits the
// set. An element is read before its place is written, so x and y may be the same array.
template <double (*F)(double)>
void each(const double* x, double* y, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        y[i] = F(x[i]);
}

// The std functions are overloaded; these wrappers give each<> one definite double signature.
double exp_of(double x) { return std::exp(x); }
double sin_of(double x) { return std::sin(x); }
double cos_of(double x) { return std::cos(x); }
double acos_of(double x) { return std::acos(x); }

void pow_each(const double* x, double e, double* y, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        y[i] = std::pow(x[i], e);
}

routine_set choose()
{
#if defined(VAPOMIR_VECTOR_MATH_X86)
    // avx2_available() asks for FMA as well, so a processor with AVX2 alone gets the SSE set.
    return avx2_available() ? avx2_routines() : sse_routines();
#else
    return scalar_routines();
#endif
}

} // namespace

routine_set scalar_routines()
{
    // Filled by position: the four unary entries share one type, so a swapped pair would still
    // compile.
    return {"scalar", each<exp_of>, each<sin_of>, each<cos_of>, each<acos_of>, pow_each};
}

const routine_set& chosen_routines()
{
    static const routine_set chosen = choose();
    return chosen;
}

} // namespace detail

namespace {

const detail::routine_set& use()
{
    return detail::chosen_routines();
}

double one(detail::unary f, double x)
{
    double y;
    f(&x, &y, 1);
    return y;
}

} // namespace

void exp(const double* x, double* y, std::size_t n) { use().exp(x, y, n); }
void sin(const double* x, double* y, std::size_t n) { use().sin(x, y, n); }
void cos(const double* x, double* y, std::size_t n) { use().cos(x, y, n); }
void acos(const double* x, double* y, std::size_t n) { use().acos(x, y, n); }
void pow(const double* x, double e, double* y, std::size_t n) { use().pow(x, e, y, n); }

double exp(double x) { return one(use().exp, x); }
double sin(double x) { return one(use().sin, x); }
double cos(double x) { return one(use().cos, x); }
double acos(double x) { return one(use().acos, x); }

double pow(double x, double e)
{
    double y;
    use().pow(&x, e, &y, 1);
    return y;
}

const char* routines()
{
    return use().name;
}

} // namespace vapomir::vmath
