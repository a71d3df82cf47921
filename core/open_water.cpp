/*
 * Works out open-water evaporation as a chain of steps kept in one struct, where each step reads
 * the ones before it, so their order matters. open_water_et runs the same chain and hands back
 * only the final value.
 */
#include "core/open_water.h"

#include <cmath>

#include "core/et_basic.h"
#include "core/precision.h"

namespace vapomir {

open_water_steps open_water_chain(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    open_water_steps s{};
    s.tmean = hold((static_cast<double>(tmax) + tmin) / 2);
    s.lambda = hold(2.501 - static_cast<double>(s.tmean) * 0.002361);
    s.es = sat_vap_press(s.tmean);
    s.slope = hold(static_cast<double>(s.es) * 4098 / std::pow(static_cast<double>(s.tmean) + 237.3, 2));
    s.gamma = hold(static_cast<double>(p) * 1.013 / (static_cast<double>(s.lambda) * 0.622) * 0.001);
    s.miles = hold(static_cast<double>(wind) * 0.621375);
    // 7.500638 turns the deficit from kPa into mmHg for the classical wind function.
    s.aero = hold((static_cast<double>(s.miles) / 100 + 0.5) * 0.35 * 7.500638 *
                  (static_cast<double>(s.es) - ea));
    const double ratio = static_cast<double>(s.slope) / s.gamma;
    s.rn_mm = static_cast<double>(rn) / s.lambda;
    // A weighted mean of the radiation and wind terms: with ratio 2, rn_mm 5 and aero 2 it gives
    // (10 + 2) / 3 = 4 mm/day.
    s.eto = hold((ratio * s.rn_mm + s.aero) / (ratio + 1));
    return s;
}

float open_water_et(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    return open_water_chain(p, tmax, tmin, ea, wind, rn).eto;
}

} // namespace vapomir
