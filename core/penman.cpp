/*
 * Works out Penman evapotranspiration as a chain of dependent steps, with vapour pressures in
 * mbar. Rn is not divided by lambda here, so it must arrive as evaporation in mm/day.
 */
#include "core/penman.h"

#include "core/et_basic.h"
#include "core/precision.h"

namespace vapomir {

penman_steps penman_chain(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    penman_steps s{};
    s.tmean = hold((static_cast<double>(tmax) + tmin) / 2);
    s.tk = hold(to_kelvin(s.tmean));
    s.lambda = hold(597.31 - static_cast<double>(s.tmean) * 0.565); // cal/g, and used so
    s.miles = hold(static_cast<double>(wind) / 1.609334);
    s.wind_fn = hold((static_cast<double>(s.miles) * 0.01 + 1) * 0.26252156);
    s.ed = hold(static_cast<double>(ea) * 10);
    s.es = hold(static_cast<double>(sat_vap_press(s.tmean)) * 10);
    s.aero = hold((static_cast<double>(s.es) - s.ed) * s.wind_fn);
    const double tkd = s.tk;
    // Slope of the saturation curve in mbar per kelvin: at 293.15 K with es 23.38 it is about
    // 1.45. gamma's factor 10 puts p in mbar too, so the units cancel in the ratio.
    s.slope = hold((6790 / tkd - 5.028) * (static_cast<double>(s.es) / tkd));
    s.gamma = hold(static_cast<double>(p) * 0.24 * 10 / 0.62196 / s.lambda);
    const double ratio = static_cast<double>(s.slope) / s.gamma;
    s.eto = hold((ratio * rn + s.aero) / (ratio + 1));
    return s;
}

float penman_et(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    return penman_chain(p, tmax, tmin, ea, wind, rn).eto;
}

} // namespace vapomir
