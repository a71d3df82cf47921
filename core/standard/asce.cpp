/*
 * Evaluates the ASCE slope template for one double, with vector_math's exp.
 */
#include "core/standard/asce.h"

#include "core/vector/vector_math.h"

namespace vapomir::asce {

double slope_vapour_pressure_curve(double t)
{
    return slope_vapour_pressure_curve<double>(t, [](double x) { return vmath::exp(x); });
}

} // namespace vapomir::asce
