#include "core/historical/hargreaves.h"

#include <cmath>

#include "core/historical/et_basic.h"
#include "core/historical/precision.h"

namespace vapomir {

hargreaves_steps hargreaves_chain(float ra, float tmax, float tmin)
{
    hargreaves_steps s{};
    s.tmean = mean_temperature(tmax, tmin);
    s.lambda = latent_heat(s.tmean);
    // Dividing by the latent heat at Tmean (not 0.408 or 1/2.45) turns MJ/m2 into mm.
    s.eto = hold((static_cast<double>(s.tmean) + 17.8) * 0.0023 *
                 std::sqrt(std::fabs(static_cast<double>(tmax) - tmin)) * ra / s.lambda);
    return s;
}

float hargreaves_et(float ra, float tmax, float tmin)
{
    return hargreaves_chain(ra, tmax, tmin).eto;
}

} // namespace vapomir
