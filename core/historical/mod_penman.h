#pragma once
// FAO modified Penman reference evapotranspiration.

namespace vapomir {

// Every quantity held on the way, so a test can point at the step that went wrong.
struct mod_penman_steps {
    float tmean, es, ed, esn, rh_max, wind_fn, gamma, tk, slope, w, ud, c, eto;
};

// ETo (mm/day) from P (kPa), Tmax, Tmin (deg C), ea (kPa), U (km/day),
// Rs and Rn as evaporation (mm/day): the modified Penman equation with its adjustment
// factor c by regression, as FAO (1988) gives it for computers; day/night wind ratio 2.
float mod_penman_et(float p, float tmax, float tmin, float ea, float wind, float rs, float rn);
mod_penman_steps mod_penman_chain(float p, float tmax, float tmin, float ea, float wind, float rs, float rn);
// The same with the saturation pressure at Tmin (kPa) the caller already has.
mod_penman_steps mod_penman_chain(float p, float tmax, float tmin, float es_tmin, float ea, float wind, float rs,
                                  float rn);

} // namespace vapomir
