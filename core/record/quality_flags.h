#pragma once
// The quality flags of a record's readings, after the weather data checks of ASCE-EWRI
// (2005), Appendix D: where a station's readings look wrong. They only tell the user
// where to look and never change a result, for any method. docs/quality-flags.md gives
// each rule and its source.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/record/record.h"

namespace vapomir {

// The flags in the order they are listed, the checks between readings first, then a
// reading outside its plausible range, by reading index.
enum quality_flag : int {
    qf_tmax_below_tmin = 0, // tmax<tmin
    qf_rh_above_100,        // rh>100: rh, rhmax or rhmin
    qf_ea_above_es,         // ea>es: ea, or the dew point's, above saturation at tmax
    qf_rs_above_rso,        // rs>1.1rso: radiation above the clear-sky Rso by more than 10 %
    qf_rs_above_ra,         // rs>ra: radiation above the top of the atmosphere
    qf_sunshine_above_n,    // sunshine>n: sunshine above the day length N
    qf_wind_above_30,       // wind>30m/s
    qf_tdew_above_tmin,     // tdew>tmin+2
    qf_first_range,         // then <reading>-range for each reading, by reading index
    qf_tmean_range = qf_first_range + all_reading_count, // tmean-range: an hourly period's mean temperature
};
inline constexpr std::size_t quality_flag_count = qf_tmean_range + 1;
using quality_mask = std::uint32_t;
static_assert(quality_flag_count <= 32, "a bit per flag");

// The names of the flags as the qc column and Python's qc list them, by flag.
extern const std::array<std::string, quality_flag_count> quality_flag_names;

// A reading's plausible range, in the core's units (deg C, %, h, MJ/m2/d, kPa; wind in
// m/s): a value outside gets the reading's range flag. Where a check above covers one
// end (rh above 100, wind above 30 m/s, radiation above Ra, sunshine above N) that end
// is left open, so that a value is not flagged twice for one fault.
struct plausible_range {
    double low, high;
};
plausible_range plausible_range_of(int reading);
// The plausible range of an hourly period's mean temperature, deg C.
inline constexpr plausible_range tmean_plausible_range{-50, 55};

// The flags of one record, a bit per flag. The solar checks need the station and
// date: with a latitude, altitude or date that cannot be used, they are left out.
quality_mask quality_flags_of(const record& rec);
// The names of the flags, in flag order, joined with ";"; empty when none.
std::string quality_flag_text(quality_mask flags);

} // namespace vapomir
