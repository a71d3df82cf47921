#pragma once
// Net radiation in the three forms the methods expect. No soil heat flux.

namespace vapomir {

// Net radiation (MJ/m2/day) from Rs, Rso (MJ/m2/day), ea (kPa), Tmax, Tmin (deg C) and albedo.
float net_radiation(float rs, float rso, float ea, float tmax, float tmin, float albedo);
// Net radiation as evaporation (mm/day) for the FAO modified Penman method.
float net_rad_mod_penman(float rs, float sun_ratio, float ea, float tmax, float tmin);
// Net radiation as evaporation (mm/day) for the Penman method.
float net_rad_penman(float rs, float sun_ratio, float ea, float tmax, float tmin);

} // namespace vapomir
