/*
 * Takes net longwave from net shortwave radiation in three forms that differ in units and in their
 * humidity and cloud terms. Each chain function returns its steps together, and the plain function
 * beside it passes on only rn. All three send the vapour pressure through one guarded root, so a
 * negative pressure ends the calculation with an exception and no steps come back.
 */
#include "core/historical/net_radiation.h"

#include <cmath>

#include "core/historical/constants.h"
#include "core/historical/et_basic.h"
#include "core/historical/precision.h"

namespace vapomir {

namespace {

// A negative vapour pressure has no square root: a calculation error, never a NaN.
double vapour_root(double vapour_pressure)
{
    // Zero passes: with ea = 0 the humidity factor of net_radiation_chain is its full 0.34.
    if (vapour_pressure < 0)
        throw calc_error("negative vapour pressure", calc_fault::negative_vapour_pressure);
    return std::sqrt(vapour_pressure);
}

} // namespace

net_radiation_steps net_radiation_chain(float rs, float rso, float ea, float tmax, float tmin, float albedo)
{
    net_radiation_steps s{};
    s.rns = hold((1 - static_cast<double>(albedo)) * rs);
    const double tmax_k4 = kelvin_fourth(tmax);
    const double tmin_k4 = kelvin_fourth(tmin);
    const double humidity = vapour_root(ea) * -0.14 + 0.34;
    // Rs = Rso gives 1.35 - 0.35 = 1, Rs = 0.5 Rso gives 0.325. Rso is a divisor and must not be
    // zero.
    const double cloudiness = static_cast<double>(rs) * 1.35 / rso - 0.35;
    s.rnl = hold(k::stefan_boltzmann * ((tmax_k4 + tmin_k4) / 2) * humidity * cloudiness);
    s.rn = hold(static_cast<double>(s.rns) - s.rnl);
    return s;
}

net_radiation_steps net_rad_mod_penman_chain(float rs, float sun_ratio, float ea, float tmax, float tmin)
{
    net_radiation_steps s{};
    const float rs_mm = radiation_as_evaporation(rs);
    s.rns = hold(static_cast<double>(rs_mm) * 0.75); // albedo 0.25
    const float ed = to_mbar(ea);
    // The sunshine factor runs from 1 at sun_ratio 0 to 10 at 1. For 0.5 and ed = 16 mbar, kf =
    // 5.5 * 3.7273 * 8.7274e-12, about 1.32 mm/day at 20 deg C.
    const double kf = (static_cast<double>(sun_ratio) * 9 + 1) * ((7.7273 - vapour_root(ed)) * 8.7274e-12);
    const float tmean = mean_temperature(tmax, tmin);
    s.rnl = hold(kf * kelvin_fourth(tmean));
    s.rn = hold(static_cast<double>(s.rns) - s.rnl);
    return s;
}

net_radiation_steps net_rad_penman_chain(float rs, float sun_ratio, float ea, float tmax, float tmin)
{
    net_radiation_steps s{};
    const float tmean = mean_temperature(tmax, tmin);
    const float lambda_cal = latent_heat_cal(tmean);
    const float lambda_j = hold(static_cast<double>(lambda_cal) * 4.1868);
    const float ed = to_mbar(ea);
    // lambda_j is in J/g, hence the factor 1000 in all: at 20 deg C it is about 2453.5, so rs = 20
    // gives about 8.15 mm.
    const float rse = hold(static_cast<double>(rs) * 100 / lambda_j * 10);
    s.rns = hold(static_cast<double>(rse) * 0.75);
    const float f_t = hold(1.9885e-9 * kelvin_fourth(tmean));
    const float f_e = hold(0.47 - vapour_root(static_cast<double>(ed) * 0.75) * 0.075);
    const float f_n = hold(static_cast<double>(sun_ratio) * 0.83 + 0.17);
    s.rnl = hold(static_cast<double>(f_t) * f_e * f_n);
    s.rn = hold(static_cast<double>(s.rns) - s.rnl);
    return s;
}

float net_radiation(float rs, float rso, float ea, float tmax, float tmin, float albedo)
{
    return net_radiation_chain(rs, rso, ea, tmax, tmin, albedo).rn;
}

float net_rad_mod_penman(float rs, float sun_ratio, float ea, float tmax, float tmin)
{
    return net_rad_mod_penman_chain(rs, sun_ratio, ea, tmax, tmin).rn;
}

float net_rad_penman(float rs, float sun_ratio, float ea, float tmax, float tmin)
{
    return net_rad_penman_chain(rs, sun_ratio, ea, tmax, tmin).rn;
}

} // namespace vapomir
