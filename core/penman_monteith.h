#pragma once
// Penman-Monteith reference evapotranspiration for short grass.

namespace vapomir {

// ETo (mm/day) from P (kPa), Tmax, Tmin (deg C), ea (kPa), wind run U (km/day), Rn (MJ/m2/day).
float penman_monteith_et(float p, float tmax, float tmin, float ea, float wind, float rn);

} // namespace vapomir
