#include "core/open_water.h"

#include <cmath>

#include "core/et_basic.h"
#include "core/precision.h"

namespace vapomir {

float open_water_et(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    const float tmean = hold((static_cast<double>(tmax) + tmin) / 2);
    const float lambda = hold(2.501 - static_cast<double>(tmean) * 0.002361);
    const float es = sat_vap_press(tmean);
    const float slope = hold(static_cast<double>(es) * 4098 / std::pow(static_cast<double>(tmean) + 237.3, 2));
    const float gamma = hold(static_cast<double>(p) * 1.013 / (static_cast<double>(lambda) * 0.622) * 0.001);
    const float miles = hold(static_cast<double>(wind) * 0.621375);
    // 7.500638 turns the deficit from kPa into mmHg for the classical wind function.
    const float aero = hold((static_cast<double>(miles) / 100 + 0.5) * 0.35 * 7.500638 *
                            (static_cast<double>(es) - ea));
    const double ratio = static_cast<double>(slope) / gamma;
    const double rn_mm = static_cast<double>(rn) / lambda;
    return hold((ratio * rn_mm + aero) / (ratio + 1));
}

} // namespace vapomir
