/*
 * Carries the day's weather into mbar, kelvin, miles and cal/g, then weights net radiation against
 * the drying power of the wind.
 */
#include "core/historical/penman.h"

#include "core/historical/constants.h"
#include "core/historical/et_basic.h"
#include "core/historical/precision.h"

namespace vapomir {

penman_steps penman_chain(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    penman_steps s{};
    s.tmean = mean_temperature(tmax, tmin);
    s.tk = hold(to_kelvin(s.tmean));
    s.lambda = latent_heat_cal(s.tmean); // cal/g, and used so
    s.miles = hold(static_cast<double>(wind) / k::km_per_mile_penman);
    s.wind_fn = hold((static_cast<double>(s.miles) * 0.01 + 1) * 0.26252156);
    s.ed = to_mbar(ea);
    s.es = to_mbar(sat_vap_press(s.tmean));
    s.aero = hold((static_cast<double>(s.es) - s.ed) * s.wind_fn);
    s.slope = vapour_slope_mbar(s.es, s.tk);
    // Per kelvin in mbar, like the slope, so the ratio has no unit: 101.3 kPa at 20 deg C gives
    // about 0.667.
    s.gamma = hold(static_cast<double>(p) * 0.24 * 10 / 0.62196 / s.lambda);
    const double ratio = static_cast<double>(s.slope) / s.gamma;
    // rn must arrive as mm/day; unlike open_water_chain, nothing here divides it by the latent
    // heat.
    s.eto = hold((ratio * rn + s.aero) / (ratio + 1));
    return s;
}

float penman_et(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    return penman_chain(p, tmax, tmin, ea, wind, rn).eto;
}

} // namespace vapomir
