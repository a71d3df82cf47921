#include "core/asce.h"

#include <algorithm>
#include <cmath>

#include "core/fao56.h"
#include "core/standard_chain.h"
#include "core/vector_math.h"

namespace vapomir::asce {

namespace {

double slope_of(double t, double exp_term)
{
    const double d = t + 237.3;
    return 2503 * exp_term / (d * d);
}

} // namespace

double slope_vapour_pressure_curve(double t)
{
    return slope_of(t, vmath::exp(standard::detail::svp_exponent(t)));
}

double limit_relative_shortwave(double rs_rso)
{
    return std::clamp(rs_rso, min_relative_shortwave, 1.0);
}

double cloudiness_function(double rs_rso)
{
    return 1.35 * limit_relative_shortwave(rs_rso) - 0.35;
}

double net_longwave_radiation(double tmax, double tmin, double ea, double rs_rso)
{
    const double tmax_k = tmax + fao56::kelvin_offset; // the report also adds 273.16
    const double tmin_k = tmin + fao56::kelvin_offset;
    const double t4 = (tmax_k * tmax_k * tmax_k * tmax_k + tmin_k * tmin_k * tmin_k * tmin_k) / 2;
    return stefan_boltzmann * cloudiness_function(rs_rso) * (0.34 - 0.14 * std::sqrt(ea)) * t4;
}

double standardized_et(double delta, double rn, double g, double gamma, double tmean,
                       double u2, double es, double ea, reference_surface surface)
{
    const double radiation = 0.408 * delta * (rn - g);
    const double aerodynamic = gamma * surface.cn / (tmean + 273) * u2 * (es - ea);
    return (radiation + aerodynamic) / (delta + gamma * (1 + surface.cd * u2));
}

namespace {

double short_et(double delta, double rn, double g, double gamma, double tmean, double u2,
                double es, double ea)
{
    return standardized_et(delta, rn, g, gamma, tmean, u2, es, ea, short_reference);
}

double tall_et(double delta, double rn, double g, double gamma, double tmean, double u2,
               double es, double ea)
{
    return standardized_et(delta, rn, g, gamma, tmean, u2, es, ea, tall_reference);
}

} // namespace

standard::result reference_et(const standard::inputs& in, reference crop)
{
    return run_chain(in, standard::detail::asce_forms(crop == reference::tall_crop), standard::detail::terms_of(in));
}

} // namespace vapomir::asce

namespace vapomir::standard::detail {

const method_forms& asce_forms(bool tall)
{
    static constexpr method_forms short_forms{asce::slope_of, asce::limit_relative_shortwave,
                                              asce::net_longwave_radiation, asce::short_et,
                                              /*monthly=*/false, /*grass_resistances=*/true};
    static constexpr method_forms tall_forms{asce::slope_of, asce::limit_relative_shortwave,
                                             asce::net_longwave_radiation, asce::tall_et,
                                             /*monthly=*/false, /*grass_resistances=*/false};
    return tall ? tall_forms : short_forms;
}

} // namespace vapomir::standard::detail
