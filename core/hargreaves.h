#pragma once
// Hargreaves reference evapotranspiration.

namespace vapomir {

// Every quantity held on the way, so a test can point at the step that went wrong.
struct hargreaves_steps {
    float tmean, lambda, eto;
};

// ETo (mm/day) from Ra (MJ/m2/day) and the day's Tmax, Tmin (deg C).
float hargreaves_et(float ra, float tmax, float tmin);
hargreaves_steps hargreaves_chain(float ra, float tmax, float tmin);

} // namespace vapomir
