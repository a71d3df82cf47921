#pragma once
// Hargreaves reference evapotranspiration.

namespace vapomir {

// Every quantity held on the way, so a test can point at the step that went wrong.
struct hargreaves_steps {
    float tmean, lambda, eto;
};

// ETo (mm/day) from Ra (MJ/m2/day) and the day's Tmax, Tmin (deg C): Hargreaves' equation
// (FAO-56 Eq. 52), Ra turned into evaporation by the latent heat at Tmean rather than
// FAO-56's 0.408 (the program's historical form).
float hargreaves_et(float ra, float tmax, float tmin);
hargreaves_steps hargreaves_chain(float ra, float tmax, float tmin);

} // namespace vapomir
