/*
 * Combines a radiation term and a wind-driven drying term, both in mm/day, into one evaporation
 * rate weighted by the vapour pressure slope and the psychrometric constant.
 */
#include "core/historical/open_water.h"

#include "core/historical/constants.h"
#include "core/historical/et_basic.h"
#include "core/historical/precision.h"

namespace vapomir {

open_water_steps open_water_chain(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    open_water_steps s{};
    s.tmean = mean_temperature(tmax, tmin);
    s.lambda = latent_heat(s.tmean);
    s.es = sat_vap_press(s.tmean);
    s.slope = vapour_slope(s.es, s.tmean);
    s.gamma = psychrometric_constant(p, s.lambda);
    s.miles = hold(static_cast<double>(wind) * k::miles_per_km_open_water);
    // 7.500638 turns the deficit from kPa into mmHg for the classical wind function.
    s.aero = hold((static_cast<double>(s.miles) / 100 + 0.5) * 0.35 * 7.500638 *
                  (static_cast<double>(s.es) - ea));
    const double ratio = static_cast<double>(s.slope) / s.gamma;
    // Left in double, unlike the other steps: holding it at 32 bits could change the last digits
    // of eto.
    s.rn_mm = static_cast<double>(rn) / s.lambda;
    // A weighted mean: with ratio = 2, radiation counts two thirds and aero one third.
    s.eto = hold((ratio * s.rn_mm + s.aero) / (ratio + 1));
    return s;
}

float open_water_et(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    return open_water_chain(p, tmax, tmin, ea, wind, rn).eto;
}

} // namespace vapomir
