#pragma once
// The quantities calc_eto works out on the way to ETo, for a caller that wants to see
// them: validation against published examples, or a binding that reports them. The
// result keeps what the window shows; this record keeps the rest, each value exactly
// as the calculation held it. A step the calculation did not reach leaves its zeros.
#include <variant>

#include "core/historical/hargreaves.h"
#include "core/historical/mod_penman.h"
#include "core/historical/net_radiation.h"
#include "core/historical/open_water.h"
#include "core/historical/penman.h"
#include "core/historical/penman_monteith.h"

namespace vapomir {

// The chain of the method that ran; std::monostate until a method has run.
using method_steps = std::variant<std::monostate, hargreaves_steps, penman_monteith_steps, mod_penman_steps,
                                  penman_steps, open_water_steps>;

struct calc_steps {
    // Location.
    float latitude = 0;   // degrees, as read from the typed text
    // Humidity.
    float tdry = 0, twet = 0; // dry and wet bulb (deg C), as read
    float ea = 0;             // actual vapour pressure (kPa), from the psychrometer or RH
    // Radiation.
    float sunshine = 0;       // n (h), as read
    // Method.
    float pressure = 0;       // P (kPa) at the station's altitude
    float rso = 0;            // clear-sky radiation (MJ/m2/day), for net radiation in MJ/m2/day
    float rs_mm = 0;          // Rs as evaporation (mm/day), the FAO modified Penman input
    net_radiation_steps net_radiation{}; // in the method's own unit (MJ/m2/day or mm/day)
    method_steps method;
};

} // namespace vapomir
