#pragma once
// Hargreaves reference evapotranspiration.

namespace vapomir {

// ETo (mm/day) from Ra (MJ/m2/day) and the day's Tmax, Tmin (deg C).
float hargreaves_et(float ra, float tmax, float tmin);

} // namespace vapomir
