#include "core/historical/penman_monteith.h"

#include <cmath>

#include "core/historical/constants.h"
#include "core/historical/et_basic.h"
#include "core/historical/precision.h"

namespace vapomir {

namespace {

// Wind speed (m/s) from the wind run; a calm day keeps the resistance finite.
float wind_speed(float wind_run)
{
    if (wind_run > 0)
        return hold(static_cast<double>(wind_run) * 1000 / 86400);
    return static_cast<float>(k::pm_min_wind);
}

// Aerodynamic resistance (s/m); about 192.05 / u2, not the 208 / u2 of equal 2 m heights.
float aero_resistance(float u2)
{
    return hold(std::log(k::pm_height_humidity / k::pm_rough_heat) *
                std::log(k::pm_height_wind / k::pm_rough_momentum) /
                (std::pow(k::pm_von_karman, 2) * u2));
}

} // namespace

penman_monteith_steps penman_monteith_chain(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    return penman_monteith_chain(p, tmax, tmin, saturation_of(tmax, tmin), ea, wind, rn);
}

penman_monteith_steps penman_monteith_chain(float p, float tmax, float tmin, day_saturation sat, float ea, float wind,
                                            float rn)
{
    const double pd = p;
    penman_monteith_steps s{};
    s.tmean = mean_temperature(tmax, tmin);
    s.lambda = latent_heat(s.tmean);
    // The slope uses the mean of the two saturation pressures, not the one at Tmean.
    s.es = hold((static_cast<double>(sat.at_tmax) + sat.at_tmin) / 2);
    s.slope = vapour_slope(s.es, s.tmean);
    s.u2 = wind_speed(wind);
    s.ra = aero_resistance(s.u2);
    s.gamma = psychrometric_constant(p, s.lambda);
    s.gamma_star = hold((k::pm_surface_resistance / s.ra + 1) * s.gamma);
    s.tv = hold(to_kelvin(s.tmean) / (1 - static_cast<double>(ea) * 0.378 / pd));
    s.rho = hold(pd / (static_cast<double>(s.tv) * 287 / 1000));
    const double slope_gamma = static_cast<double>(s.slope) + s.gamma_star;
    s.aero = hold(86.4 / s.lambda / slope_gamma * s.rho * k::specific_heat_air / s.ra * (static_cast<double>(s.es) - ea));
    s.radiation = hold(static_cast<double>(s.slope) / slope_gamma * rn / s.lambda);
    s.eto = hold(static_cast<double>(s.radiation) + s.aero);
    return s;
}

float penman_monteith_et(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    return penman_monteith_chain(p, tmax, tmin, ea, wind, rn).eto;
}

} // namespace vapomir
