// The hourly chain against published hours: FAO-56 Example 19 (Allen et al. 1998) to
// the digits the paper prints, and the ASCE-EWRI (2005) standardized hour of the Fallon,
// Nevada AgriMet station published with the refet library's tests (VALIDATION.md lists
// both).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/standard/fao56.h"
#include "core/standard/hourly.h"

namespace vapomir {
namespace {

struct printed {
    std::string what;
    double value;     // this program's figure
    double published; // the source's figure
    int decimals;     // digits the source prints
};

void expect_as_printed(const std::vector<printed>& rows)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const double half_unit = 0.5 * std::pow(10.0, -row.decimals);
        EXPECT_LE(std::fabs(row.value - row.published), half_unit + 1e-12)
            << row.value << " printed as " << row.published;
    }
}

// Example 19: N'Diaye, Senegal (16°13' N, 16°15' W, 8 m), 1 October, the stamps' time
// zone centred on 15° W; each stamp the end of its hour.
const hourly::place ndiaye{16 + 13 / 60.0, -(16 + 15 / 60.0), -1, 8};

hourly::result ndiaye_hour(int end_hour, double t, double rh, double u2, double rs)
{
    const hourly::period p{hourly::stamp_of(2025, 10, 1, end_hour, 0), 60, hourly::hour_label::end};
    const double ea = fao56::ea_of_rh_hourly(fao56::saturation_vapour_pressure(t), rh); // eq. 54
    hourly::cloudiness_carry carry; // no earlier hour: the night takes Rs/Rso 0.8, as the example does
    return hourly::period_et(m_fao56, ndiaye, p, {t, ea, rs, u2}, carry);
}

TEST(HourlyExamples, Fao56Example19NDiaye)
{
    const hourly::result day = ndiaye_hour(15, 38, 52, 3.3, 2.450);
    const hourly::result night = ndiaye_hour(3, 28, 90, 1.9, 0);
    expect_as_printed({
        {"14-15 h Ra", day.sun.ra, 3.543, 3},
        {"14-15 h Rso", day.rso, 2.658, 3},
        {"14-15 h ETo", day.eto, 0.63, 2},
        {"02-03 h Ra", night.sun.ra, 0, 3},
        {"02-03 h ETo", night.eto, 0.0, 1},
    });
    EXPECT_TRUE(day.day);
    EXPECT_EQ(day.fcd_from, hourly::cloudiness_from::measured);
    EXPECT_FALSE(night.day);
    EXPECT_EQ(night.fcd_from, hourly::cloudiness_from::assumed);
    EXPECT_DOUBLE_EQ(night.fcd, 1.35 * 0.8 - 0.35);
    EXPECT_DOUBLE_EQ(night.g, 0.5 * night.rn); // eq. 46
    EXPECT_DOUBLE_EQ(day.g, 0.1 * day.rn);     // eq. 45
}

// Fallon, Nevada (39.4575° N, 118.77388° W, 1208.5 m, wind at 3 m), 2015-07-01, the hour
// 18-19 UTC: mean 91.80 °F, dew point 49.36 °F, Rs 61.16 Ly/h, wind 3.33 mph.
TEST(HourlyExamples, AsceStandardizedFallonHour)
{
    const hourly::place fallon{39.4575, -118.77388, 0, 1208.5};
    const hourly::period p{hourly::stamp_of(2015, 7, 1, 19, 0), 60, hourly::hour_label::end};
    const double t = (91.80 - 32) * 5 / 9, tdew = (49.36 - 32) * 5 / 9;
    const double rs = 61.16 * 0.041868;     // Ly/h to MJ/m2/h
    const double uz = 3.33 * 0.44704;       // mph to m/s
    const double u2 = *fao56::wind_speed_2m(uz, 3);
    const hourly::inputs in{t, fao56::ea_from_tdew(tdew), rs, u2};
    hourly::cloudiness_carry short_carry, tall_carry;
    const hourly::result etos = hourly::period_et(m_asce_short, fallon, p, in, short_carry);
    const hourly::result etrs = hourly::period_et(m_asce_tall, fallon, p, in, tall_carry);
    expect_as_printed({
        {"ea", etos.ea, 1.1990, 4},
        {"es", etos.es, 5.0932, 4},
        {"u2", etos.u2, 1.3709, 4},
        {"ETos", etos.eto, 0.6064, 4},
        {"ETrs", etrs.eto, 0.7196, 4},
    });
    EXPECT_TRUE(etos.day);
    EXPECT_TRUE(etrs.day);
}

} // namespace
} // namespace vapomir
