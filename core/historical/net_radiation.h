#pragma once
// Net radiation in the three forms the methods expect. No soil heat flux.

namespace vapomir {

// Net shortwave, net longwave and net radiation as each function holds them, in its own
// unit (MJ/m2/day or mm/day), so a test can point at the step that went wrong.
struct net_radiation_steps {
    float rns, rnl, rn;
};

// Net radiation (MJ/m2/day) from Rs, Rso (MJ/m2/day), ea (kPa), Tmax, Tmin (deg C) and albedo
// (FAO-56 Eqs. 38-40; Rs/Rso is not limited to 1).
float net_radiation(float rs, float rso, float ea, float tmax, float tmin, float albedo);
net_radiation_steps net_radiation_chain(float rs, float rso, float ea, float tmax, float tmin, float albedo);
// Net radiation as evaporation (mm/day) for the FAO modified Penman method (FAO 1988:
// Rs / 2.45, albedo 0.25, longwave from the fourth power of the mean temperature).
float net_rad_mod_penman(float rs, float sun_ratio, float ea, float tmax, float tmin);
net_radiation_steps net_rad_mod_penman_chain(float rs, float sun_ratio, float ea, float tmax, float tmin);
// Net radiation as evaporation (mm/day) for the Penman method (Shuttleworth 1993; albedo
// 0.25 and the longwave factors of temperature, vapour pressure in mmHg and sunshine, with
// the program's historical coefficients).
float net_rad_penman(float rs, float sun_ratio, float ea, float tmax, float tmin);
net_radiation_steps net_rad_penman_chain(float rs, float sun_ratio, float ea, float tmax, float tmin);

} // namespace vapomir
