#pragma once
// Penman evaporation in its classical units.

namespace vapomir {

// Every quantity held on the way, so a test can point at the step that went wrong.
struct penman_steps {
    float tmean, tk, lambda, miles, wind_fn, ed, es, aero, slope, gamma, eto;
};

// E (mm/day) from P (kPa), Tmax, Tmin (deg C), ea (kPa), U (km/day), Rn as evaporation (mm/day).
float penman_et(float p, float tmax, float tmin, float ea, float wind, float rn);
penman_steps penman_chain(float p, float tmax, float tmin, float ea, float wind, float rn);

} // namespace vapomir
