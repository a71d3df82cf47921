#pragma once
// Penman open-water evaporation.

namespace vapomir {

// E0 (mm/day) from P (kPa), Tmax, Tmin (deg C), ea (kPa), U (km/day), Rn (MJ/m2/day).
float open_water_et(float p, float tmax, float tmin, float ea, float wind, float rn);

} // namespace vapomir
