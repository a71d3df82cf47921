#pragma once
// Penman-Monteith reference evapotranspiration for short grass.

namespace vapomir {

// Every quantity held on the way, so a test can point at the step that went wrong.
struct penman_monteith_steps {
    float tmean, lambda, es, slope, u2, ra, gamma, gamma_star, tv, rho, aero, radiation, eto;
};

// ETo (mm/day) from P (kPa), Tmax, Tmin (deg C), ea (kPa), wind run U (km/day), Rn (MJ/m2/day).
float penman_monteith_et(float p, float tmax, float tmin, float ea, float wind, float rn);
penman_monteith_steps penman_monteith_chain(float p, float tmax, float tmin, float ea, float wind, float rn);

} // namespace vapomir
