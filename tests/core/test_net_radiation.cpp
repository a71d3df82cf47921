// Net radiation in MJ/m2/d and as evaporation for the two Penman forms.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/historical/net_radiation.h"
#include "core/historical/precision.h"

namespace vapomir {
namespace {

// Compares three net radiation functions with fixed expected numbers. net_radiation takes Rs, Rso,
// ea, two temperatures and the factor 0.23, while the two Penman forms take a sunshine ratio in
// place of Rso. The rows are independent calls, and the last test gives all three functions a
// vapour pressure below zero.
TEST(NetRadiation, WorkedValues)
{
    struct rn_case { std::string what; float rs, rso, ea, tmax, tmin; double rn; };
    const std::vector<rn_case> cases = {
        {"base", 22, 30, 1.8f, 30, 18, 13.2075},
        {"temperatures exchanged", 22, 30, 1.8f, 18, 30, 13.2075},
        {"clear sky", 22, 22, 1.8f, 30, 18, 11.1080},
        {"Rs above Rso is not limited", 33, 30, 1.8f, 30, 18, 18.7907},
        {"no vapour", 22, 30, 0, 30, 18, 8.6004},
        {"negative, not clipped", 5, 7.5f, 0, 5, -3, -1.3365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(net_radiation(c.rs, c.rso, c.ea, c.tmax, c.tmin, 0.23f), c.rn, 5e-5);
    }
}

TEST(NetRadiation, AsEvaporationForBothPenmanForms)
{
    struct ev_case { float sun_ratio; double mod_penman, penman; };
    const std::vector<ev_case> cases = {
        {0.6f, 5.2170, 4.7372},
        {0.0f, 6.4976, 6.2386},
        {1.0f, 4.3633, 3.7363},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sun_ratio);
        // The other arguments stay fixed, so the ratio alone moves the results: from 0 to 1 this
        // one falls from 6.4976 to 4.3633.
        EXPECT_NEAR(net_rad_mod_penman(22, c.sun_ratio, 1.8f, 30, 18), c.mod_penman, 5e-5);
        EXPECT_NEAR(net_rad_penman(22, c.sun_ratio, 1.8f, 30, 18), c.penman, 5e-5);
    }
}

TEST(NetRadiation, NegativeVapourPressureIsACalculationError)
{
    // Zero itself is accepted, as the "no vapour" row shows; the throw is for values below it.
    EXPECT_THROW(net_radiation(22, 30, -0.1f, 30, 18, 0.23f), calc_error);
    EXPECT_THROW(net_rad_mod_penman(22, 0.6f, -0.1f, 30, 18), calc_error);
    EXPECT_THROW(net_rad_penman(22, 0.6f, -0.1f, 30, 18), calc_error);
}

} // namespace
} // namespace vapomir
