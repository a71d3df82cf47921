#pragma once
// Penman evaporation in its classical units.

namespace vapomir {

// Every quantity held on the way, so a test can point at the step that went wrong.
struct penman_steps {
    float tmean, tk, lambda, miles, wind_fn, ed, es, aero, slope, gamma, eto;
};

// E (mm/day) from P (kPa), Tmax, Tmin (deg C), ea (kPa), U (km/day), Rn as evaporation (mm/day):
// Penman's combination equation (Shuttleworth 1993) in mbar, miles/day and cal/g. Historical:
// the wind function 0.26252156 (1 + 0.01 U) and 1.609334 km to the mile.
float penman_et(float p, float tmax, float tmin, float ea, float wind, float rn);
penman_steps penman_chain(float p, float tmax, float tmin, float ea, float wind, float rn);

} // namespace vapomir
