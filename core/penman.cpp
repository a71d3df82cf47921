#include "core/penman.h"

#include "core/et_basic.h"
#include "core/precision.h"

namespace vapomir {

float penman_et(float p, float tmax, float tmin, float ea, float wind, float rn)
{
    const float tmean = hold((static_cast<double>(tmax) + tmin) / 2);
    const float tk = hold(to_kelvin(tmean));
    const float lambda = hold(597.31 - static_cast<double>(tmean) * 0.565); // cal/g, kept so
    const float miles = hold(static_cast<double>(wind) / 1.609334);
    const float wind_fn = hold((static_cast<double>(miles) * 0.01 + 1) * 0.26252156);
    const float ed = hold(static_cast<double>(ea) * 10);
    const float es = hold(static_cast<double>(sat_vap_press(tmean)) * 10);
    const float aero = hold((static_cast<double>(es) - ed) * wind_fn);
    const double tkd = tk;
    const float slope = hold((6790 / tkd - 5.028) * (static_cast<double>(es) / tkd));
    const float gamma = hold(static_cast<double>(p) * 0.24 * 10 / 0.62196 / lambda);
    const double ratio = static_cast<double>(slope) / gamma;
    return hold((ratio * rn + aero) / (ratio + 1));
}

} // namespace vapomir
