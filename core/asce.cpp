/*
 * Offers the ASCE reference ET equations as plain functions of doubles and as tables of function
 * pointers for the shared calculation chain. Both draw on the same per_lane templates, so a change
 * to a formula there reaches single calls and chain runs alike. The short and tall crops share
 * every table entry but the final ET equation.
 */
#include "core/asce.h"

#include <algorithm>
#include <cmath>

#include "core/fao56.h"
#include "core/standard_chain.h"
#include "core/vector_math.h"

namespace vapomir::asce {

double slope_vapour_pressure_curve(double t)
{
    // The exponential is evaluated first and passed in, so per_lane::slope takes it ready-made
    // alongside t.
    return per_lane::slope(t, vmath::exp(standard::detail::svp_exponent(t)));
}

double limit_relative_shortwave(double rs_rso)
{
    return per_lane::limit_relative_shortwave(rs_rso);
}

double cloudiness_function(double rs_rso)
{
    return per_lane::cloudiness_function(rs_rso);
}

double net_longwave_radiation(double tmax, double tmin, double ea, double rs_rso)
{
    return per_lane::net_longwave_radiation(tmax, tmin, ea, rs_rso);
}

double standardized_et(double delta, double rn, double g, double gamma, double tmean,
                       double u2, double es, double ea, reference_surface surface)
{
    return per_lane::standardized_et(delta, rn, g, gamma, tmean, u2, es, ea, surface);
}

standard::result reference_et(const standard::inputs& in, reference crop)
{
    // Any crop other than tall_crop runs as the short one.
    return run_chain(in, method_of(crop == reference::tall_crop ? m_asce_tall : m_asce_short),
                     standard::detail::terms_of(in));
}

} // namespace vapomir::asce

namespace vapomir::standard::detail {

namespace {

template <class T>
constexpr equation_forms<T> equations_of(bool tall)
{
    namespace eq = asce::per_lane;
    // Entries are positional, so their order must follow the members of equation_forms.
    return {eq::slope<T>, eq::limit_relative_shortwave<T>, eq::net_longwave_radiation<T>,
            tall ? eq::tall_et<T> : eq::short_et<T>};
}

} // namespace

const method_forms& asce_short_forms()
{
    // Static storage keeps the returned reference valid after the call; the double table comes
    // before the two_records one.
    static constexpr method_forms forms{equations_of<double>(false), equations_of<two_records>(false)};
    return forms;
}

const method_forms& asce_tall_forms()
{
    static constexpr method_forms forms{equations_of<double>(true), equations_of<two_records>(true)};
    return forms;
}

} // namespace vapomir::standard::detail
