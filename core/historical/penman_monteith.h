#pragma once
// Penman-Monteith reference evapotranspiration for short grass.
#include "core/historical/et_basic.h"

namespace vapomir {

// Every quantity held on the way, so a test can point at the step that went wrong.
struct penman_monteith_steps {
    float tmean, lambda, es, slope, u2, ra, gamma, gamma_star, tv, rho, aero, radiation, eto;
};

// ETo (mm/day) from P (kPa), Tmax, Tmin (deg C), ea (kPa), wind run U (km/day), Rn (MJ/m2/day):
// the Penman-Monteith equation with its resistances written out (FAO-56 Eqs. 3-5, air
// density from FAO-56 Annex 3). Historical: heights 1.92 and 1.12 m, surface resistance
// 69.44 s/m, es for the slope from Tmax and Tmin, no soil heat flux.
float penman_monteith_et(float p, float tmax, float tmin, float ea, float wind, float rn);
penman_monteith_steps penman_monteith_chain(float p, float tmax, float tmin, float ea, float wind, float rn);
// The same with the saturation pressures at Tmax and Tmin the caller already has.
penman_monteith_steps penman_monteith_chain(float p, float tmax, float tmin, day_saturation sat, float ea, float wind,
                                            float rn);

} // namespace vapomir
