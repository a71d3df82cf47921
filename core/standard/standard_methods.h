#pragma once
// What the standard methods (FAO-56 and ASCE-EWRI 2005) take and give: plain double
// readings already in SI units, every intermediate of the chain, and a status instead
// of an exception, and the whole chain of each method from a record's inputs to its ETo.
// The equations themselves live in fao56.h and asce.h.
#include <optional>
#include <string_view>

namespace vapomir::standard {

enum class period { day, month };

// Where the day's solar radiation comes from.
enum class radiation_from {
    measured,    // rs as recorded
    sunshine,    // sunshine hours through the Angstrom formula (FAO-56 eq. 35)
    temperature, // the temperature range (FAO-56 eq. 50), an estimate
};

// One station-day or station-month. Each value is checked against its range in
// physical_ranges.h; anything outside (NaN included) gives a status naming the reading.
struct inputs {
    double latitude = 0;       // degrees, negative in the south
    double altitude = 0;       // m above sea level
    period step = period::day;
    int day_of_year = 1;       // 1-366, read for a day
    int month = 1;             // 1-12, read for a month: its 15th stands for it
    double tmax = 0;           // deg C
    double tmin = 0;           // deg C, not above tmax
    double ea = 0;             // actual vapour pressure, kPa
    double u2 = 0;             // wind speed at 2 m, m/s
    radiation_from radiation = radiation_from::measured;
    double rs = 0;             // MJ/m2/day, read when measured
    double sunshine = 0;       // hours, read for radiation_from::sunshine
    double angstrom_a = 0.25;  // eq. 35 coefficients
    double angstrom_b = 0.50;
    double krs = 0.16;         // eq. 50 coefficient (0.19 for coastal stations)
    std::optional<double> tmean_prev; // deg C, mean of the month before (monthly G)
    std::optional<double> tmean_next; // deg C, mean of the month after (monthly G)
};

enum class status {
    ok,
    latitude_out_of_range,
    altitude_out_of_range,
    day_out_of_range,
    month_out_of_range,
    temperature_out_of_range,
    tmin_above_tmax,
    vapour_pressure_out_of_range,
    wind_out_of_range,
    radiation_out_of_range,
    sunshine_out_of_range,
    coefficient_out_of_range,
    sunshine_without_daylight,      // sunshine recorded on a day the sun does not rise
    polar_night_measured_radiation, // Rso = 0: a measured Rs cannot give the cloudiness
    daily_only,                     // a monthly period asked of a daily-only method
    not_finite,                     // a result was NaN or infinite (a guard; not expected)
};

// The reason in plain words, for a refusal shown to the user.
std::string_view describe(status s);

// The first input out of its range, or ok.
status check_inputs(const inputs& in);

// ETo and every quantity on the way to it, so a details table can show them.
// When state is not ok, only state is meaningful.
struct result {
    status state = status::ok;
    double eto = 0;            // mm/day; for the ASCE tall reference this is ETr
    double tmean = 0;          // deg C, (Tmax + Tmin) / 2
    double pressure = 0;       // kPa
    double gamma = 0;          // psychrometric constant, kPa/deg C
    double delta = 0;          // slope of the vapour pressure curve at tmean, kPa/deg C
    double es = 0;             // mean saturation vapour pressure, kPa
    double ea = 0;             // actual vapour pressure, kPa
    double u2 = 0;             // wind speed at 2 m, m/s
    int day_of_year = 0;       // the day the solar terms were taken for
    double sunset_angle = 0;   // rad; 0 in polar night, pi in polar day
    double ra = 0;             // extraterrestrial radiation, MJ/m2/day
    double daylight = 0;       // N, maximum sunshine hours
    double rs = 0;             // solar radiation, MJ/m2/day
    double rso = 0;            // clear-sky radiation, MJ/m2/day
    double rs_rso = 0;         // relative shortwave radiation, as the longwave term limited it
    double rns = 0;            // net shortwave radiation, MJ/m2/day
    double rnl = 0;            // net longwave radiation, MJ/m2/day
    double rn = 0;             // net radiation, MJ/m2/day
    double g = 0;              // soil heat flux, MJ/m2/day
    std::optional<double> canopy_resistance;      // s/m (70 for the grass reference)
    std::optional<double> aerodynamic_resistance; // s/m, 208/u2; none on a calm day (u2 = 0)
};

} // namespace vapomir::standard

namespace vapomir::fao56 {

// The whole FAO-56 chain for a day (G = 0) or a month (G by eq. 43 with both
// neighbouring months, eq. 44 with the month before only, else 0), every
// latitude from 90 S to 90 N. In polar night (Rso = 0) the Rs/Rso of eq. 39 is the
// ratio of the fractions Rs/Ra and Rso/Ra, which eqs. 35 and 50 give whatever Ra is;
// a measured Rs gives no such fraction, so that day is refused.
standard::result reference_et(const standard::inputs& in);

} // namespace vapomir::fao56

namespace vapomir::asce {

enum class reference; // short_crop or tall_crop (asce.h)

// The whole daily chain (G = 0) for the short (ETos) or tall (ETrs) reference,
// every latitude from 90 S to 90 N, polar night handled as fao56::reference_et does.
// A monthly period is refused (status daily_only). The grass resistances (70 s/m and
// 208/u2) are reported for the short reference only: the tall reference's are folded
// into its Cn and Cd.
standard::result reference_et(const standard::inputs& in, reference crop);

} // namespace vapomir::asce
