#pragma once
// Penman evaporation in its classical units.

namespace vapomir {

// E (mm/day) from P (kPa), Tmax, Tmin (deg C), ea (kPa), U (km/day), Rn as evaporation (mm/day).
float penman_et(float p, float tmax, float tmin, float ea, float wind, float rn);

} // namespace vapomir
