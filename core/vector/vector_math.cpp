/*
 * Sends every array and one-value call to one set of SLEEF routines. The first call picks the set
 * through choose(), and a function-local static keeps it for the rest of the run, so all callers
 * share the same pointers. The one-value forms go through those pointers too, with n = 1.
 */
#include "core/vector/vector_math.h"

#include <sleef.h>

#include "core/vector/vector_lanes.h"

namespace vapomir::vmath {

namespace detail {

namespace {

struct purec_ops {
    static double load(const double* p) { return *p; }
    static void store(double* p, double v) { *p = v; }
    static double broadcast(double x) { return x; }
};

routine_set choose()
{
#if defined(VAPOMIR_VECTOR_MATH_X86)
    // avx_routines() is itself built for AVX, so the check must come before that call, not just
    // before its routines run.
    return avx_available() ? avx_routines() : sse2_routines();
#else
    return purec_routines();
#endif
}

} // namespace

routine_set purec_routines()
{
    // With W = 1 the loop in over_lanes takes every value, so its padding step is never reached.
    return lanes_of<1, purec_ops>::set<Sleef_cinz_expd1_u10purec, Sleef_cinz_sind1_u10purec, Sleef_cinz_cosd1_u10purec,
                                       Sleef_cinz_acosd1_u10purec, Sleef_cinz_powd1_u10purec>("pure C");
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

// With four lanes, x fills the whole padded vector and only the first result is copied to y.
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
