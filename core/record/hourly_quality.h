#pragma once
// The quality flags (quality_flags.h) of an hourly (or shorter) period's readings: the
// checks that hold for a period as for a day, against the period's own sky and mean
// temperature. docs/quality-flags.md lists which apply.
#include "core/standard/hourly.h"
#include "core/record/hourly_record.h"
#include "core/record/quality_flags.h"

namespace vapomir {

// The flags of one period, a bit per flag. The solar checks need a usable place and
// stamp; without them they are left out. rs>1.1rso is checked only with the sun at
// least 0.3 rad high at the period's middle: lower, the clear-sky Rso of eq. 37 says
// too little of what a pyranometer receives.
quality_mask hourly_quality_flags_of(const hourly::place& at, const hourly::period& p, const hourly_readings& r,
                                     wind_unit unit);

} // namespace vapomir
