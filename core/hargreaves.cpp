#include "core/hargreaves.h"

#include <cmath>

#include "core/et_basic.h"
#include "core/precision.h"

namespace vapomir {

float hargreaves_et(float ra, float tmax, float tmin)
{
    const float tmean = hold((static_cast<double>(tmax) + tmin) / 2);
    const double lambda = latent_heat(tmean);
    // Dividing by the latent heat at Tmean (not 0.408 or 1/2.45) turns MJ/m2 into mm.
    return hold((static_cast<double>(tmean) + 17.8) * 0.0023 *
                std::sqrt(std::fabs(static_cast<double>(tmax) - tmin)) * ra / lambda);
}

} // namespace vapomir
