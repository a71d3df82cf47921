// Faults found by fuzzing, each named after what went wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/historical/calc.h"
#include "core/historical/presentation.h"

namespace {

using namespace vapomir;

// Readings far outside the window's ranges gave a daily ETo near -1.7e37, whose
// monthly total (31 days) lies beyond the float range: eto_caption threw out of a
// completed result. Neither the window nor the batch tool can send such readings
// (both commit them within the same ranges); a fuzzer or a program calling
// calc_eto directly can.
TEST(Regression, MonthlyTotalBeyondFloatRangeIsACalculationError)
{
    calc_inputs in;
    in.latitude_text = "0";
    in.altitude_text = "0";
    in.method = m_penman_monteith;
    in.par_tenths = {24000, -3000, 0, 0, 500, 0, 0, 30000};
    in.date_value = 15; // daily: the same day as January in monthly mode
    const calc_result daily = calc_eto(in);
    ASSERT_EQ(daily.outcome, calc_outcome::completed);
    ASSERT_GT(std::fabs(31.0 * daily.eto), std::numeric_limits<float>::max());
    EXPECT_NO_THROW(eto_caption(in, daily));

    in.monthly = true;
    in.date_value = 1;
    const calc_result monthly = calc_eto(in);
    EXPECT_EQ(monthly.outcome, calc_outcome::error);
    EXPECT_FALSE(monthly.error_text.empty());
    EXPECT_EQ(monthly.day_no, 15);
}

} // namespace
