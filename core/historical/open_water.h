#pragma once
// Penman open-water evaporation.

namespace vapomir {

// Every quantity held on the way (rn_mm is kept in double), so a test can point
// at the step that went wrong.
struct open_water_steps {
    float tmean, lambda, es, slope, gamma, miles, aero;
    double rn_mm;
    float eto;
};

// E0 (mm/day) from P (kPa), Tmax, Tmin (deg C), ea (kPa), U (km/day), Rn (MJ/m2/day):
// Penman's open-water equation (Shuttleworth 1993) with Penman's 1948 wind function
// 0.35 (0.5 + U/100), U in miles/day and the deficit in mmHg. Historical: 0.621375
// miles to the km, the deficit from es at Tmean.
float open_water_et(float p, float tmax, float tmin, float ea, float wind, float rn);
open_water_steps open_water_chain(float p, float tmax, float tmin, float ea, float wind, float rn);

} // namespace vapomir
