#pragma once
// FAO modified Penman reference evapotranspiration.

namespace vapomir {

// ETo (mm/day) from P (kPa), Tmax, Tmin (deg C), ea (kPa), U (km/day),
// Rs and Rn as evaporation (mm/day).
float mod_penman_et(float p, float tmax, float tmin, float ea, float wind, float rs, float rn);

} // namespace vapomir
