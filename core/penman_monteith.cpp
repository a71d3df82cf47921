/*
 * Sums an aerodynamic and a radiation term to get one day's reference evapotranspiration. Slope,
 * resistance, psychrometric terms and air density are worked out first, because both final terms
 * divide by the same slope_gamma. Intermediates such as es and ra are narrowed to float before
 * later steps read them, so merging or reordering steps can change the last digits.
 */
#include "core/penman_monteith.h"

#include <cmath>

#include "core/constants.h"
#include "core/et_basic.h"
#include "core/precision.h"

namespace vapomir {

namespace {

// Wind speed (m/s) from the wind run; a calm day keeps the resistance finite.
float wind_speed(float wind_run)
{
    // A run of 172.8 km/day is 172800 m over 86400 s, so 2 m/s. Zero, negative and NaN runs all
    // take the minimum.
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

float penman_monteith_et(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    const double pd = p;
    const float tmean = hold((static_cast<double>(tmax) + tmin) / 2);
    const float lambda = hold(2.501 - static_cast<double>(tmean) * 0.002361);
    const float es = hold((static_cast<double>(sat_vap_press(tmax)) + sat_vap_press(tmin)) / 2);
    const float slope = hold(static_cast<double>(es) * 4098 / std::pow(static_cast<double>(tmean) + 237.3, 2));
    const float ra = aero_resistance(wind_speed(wind));
    const float gamma = hold(pd * 1.013 / (static_cast<double>(lambda) * 0.622) * 0.001);
    const float gamma_star = hold((k::pm_surface_resistance / ra + 1) * gamma);
    const float tv = hold(to_kelvin(tmean) / (1 - static_cast<double>(ea) * 0.378 / pd));
    const float rho = hold(pd / (static_cast<double>(tv) * 287 / 1000));
    const double slope_gamma = static_cast<double>(slope) + gamma_star;
    // This term turns negative when ea exceeds es, and then lowers the total.
    const float aero = hold(86.4 / lambda / slope_gamma * rho * 1.013 / ra * (static_cast<double>(es) - ea));
    const float radiation = hold(static_cast<double>(slope) / slope_gamma * rn / lambda);
    return hold(static_cast<double>(radiation) + aero);
}

} // namespace vapomir
