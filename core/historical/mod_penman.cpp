#include "core/historical/mod_penman.h"

#include <cmath>

#include "core/historical/et_basic.h"
#include "core/historical/precision.h"

namespace vapomir {

namespace {

// Maximum relative humidity (%) from ed (mbar) and the saturation pressure at Tmin (kPa),
// rounded half up and capped at 100.
float max_humidity(float ed, float es_tmin)
{
    const float rh = hold(std::floor(static_cast<double>(ed) / (static_cast<double>(es_tmin) * 10) * 100 + 0.5));
    return rh > 100 ? 100.0f : rh;
}

// Adjustment factor c of the modified Penman equation (day/night wind ratio 2).
float adjustment(float rh_max, float rs, float ud)
{
    const double h = rh_max, r = rs, u = ud;
    const double wind_term = u * 0.0097297;
    const double dry_term = h * 9.2118e-08 * r;
    const double c = h * 0.0027864 + 0.6817 + r * 0.0181768 - u * 0.0682501 + 0.0253028 +
                     (wind_term + wind_term) + h * 4.3025e-05 * r * u - (dry_term + dry_term);
    return hold(c);
}

} // namespace

mod_penman_steps mod_penman_chain(float p, float tmax, float tmin, float ea, float wind, float rs, float rn)
{
    return mod_penman_chain(p, tmax, tmin, sat_vap_press(tmin), ea, wind, rs, rn);
}

mod_penman_steps mod_penman_chain(float p, float tmax, float tmin, float es_tmin, float ea, float wind, float rs,
                                  float rn)
{
    const double u = wind;
    mod_penman_steps s{};
    s.tmean = mean_temperature(tmax, tmin);
    s.es = to_mbar(sat_vap_press(s.tmean));
    s.ed = to_mbar(ea);
    s.esn = es_tmin; // the maximum humidity is reached at the minimum temperature
    s.rh_max = max_humidity(s.ed, s.esn);
    s.wind_fn = hold((u / 100 + 1) * 0.27);
    s.gamma = hold(static_cast<double>(p) * 0.0006595 * 10);
    s.tk = hold(to_kelvin(s.tmean));
    s.slope = vapour_slope_mbar(s.es, s.tk);
    s.w = hold(static_cast<double>(s.slope) / (static_cast<double>(s.gamma) + s.slope));
    s.ud = hold(u / (1.0 / 2 + 1) / 43.2); // day wind twice the night wind
    s.c = adjustment(s.rh_max, rs, s.ud);
    const double wd = s.w;
    s.eto = hold(((1 - wd) * s.wind_fn * (static_cast<double>(s.es) - s.ed) + wd * rn) * s.c);
    return s;
}

float mod_penman_et(float p, float tmax, float tmin, float ea, float wind, float rs, float rn)
{
    return mod_penman_chain(p, tmax, tmin, ea, wind, rs, rn).eto;
}

} // namespace vapomir
