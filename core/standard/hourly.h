#pragma once
// Reference ET of an hour or a shorter period for the standard methods: FAO-56 eq. 53
// (fao56) and the ASCE-EWRI (2005) standardized hourly equation (asce-short, asce-tall).
// The equations are in fao56.h and asce.h; this is the chain from a period's readings,
// place and time stamp to its ETo in mm per period, with every intermediate kept.
//
// Time: a stamp is read on the clock of its time zone (utc_offset hours ahead of UTC,
// its zone centred on 15 degrees per hour) and names the end or the start of its period.
// The period's middle gives the day of the year and the solar time of eqs. 28-33.
//
// Night: with the sun lower than 0.3 rad at the period's middle, Rs/Rso says little of
// the clouds, so the cloudiness factor (fcd) of the last period of the same station
// with the sun higher is carried on (a cloudiness_carry kept along its records in time
// order); before any such period, fcd comes from a night Rs/Rso (0.8 by default, FAO-56
// Example 19's value). Every exponential, sine, cosine and arc-cosine comes from
// vector_math's deterministic routines, as for the daily chain.
#include <cmath>
#include <cstdint>
#include <span>

#include "core/schema/methods.h"

namespace vapomir::hourly {

enum class hour_label : std::uint8_t {
    end,   // the stamp is the end of its period (most loggers, and the ASCE-EWRI appendix)
    start, // the stamp is the start of its period
};

// The station's place and the clock its stamps are written on.
struct place {
    double latitude = 0;   // degrees, negative in the south
    double longitude = 0;  // degrees, east positive, -180 to 180
    double utc_offset = 0; // hours the stamps' clock is ahead of UTC
    double altitude = 0;   // m above sea level
};

// Which period a record is: its stamp, what the stamp marks and the period's length.
struct period {
    std::int64_t stamp = 0; // minutes since 1970-01-01 00:00 on the stamps' clock
    int minutes = 60;       // the period's length: 60, 30 or 15 (any whole divisor of a day)
    hour_label label = hour_label::end;
};

// Minutes since 1970-01-01 00:00 of a calendar date and a clock time (hour 24 is the next
// midnight).
std::int64_t stamp_of(int year, int month, int day, int hour, int minute);

// The middle of a period on the stamps' clock.
struct clock_middle {
    std::int64_t day = 0;   // days since 1970-01-01: the calendar day the period belongs to
    int year = 1970, month = 1, day_of_month = 1;
    int day_of_year = 1;    // J, 1-366
    double hour = 0;        // clock time of the middle, h (0 to 24)
};
clock_middle middle_of(const period& p);

// The sun over a period.
struct sun_terms {
    int day_of_year = 1;
    double sunset_angle = 0; // omega_s, rad (FAO-56 eq. 25)
    double omega = 0;        // solar time angle of the middle, rad, -pi to pi (eq. 31)
    double ra = 0;           // MJ/m2 per period (eq. 28)
    double sun_angle = 0;    // beta, rad above the horizon at the middle (ASCE-EWRI eq. 62)
};

// What the periods of one station share, worked out once: the sine and cosine of its
// latitude, its pressure, and the sunset angle of the last day asked for. The values are
// those each period would work out alone, bit for bit.
class station_terms {
public:
    explicit station_terms(const place& at);
    double sin_phi() const { return sin_phi_; }
    double cos_phi() const { return cos_phi_; }
    double pressure() const { return pressure_; }
    // omega_s (rad, FAO-56 eq. 25) of day J with its declination's sine and cosine.
    double sunset_angle(int day, double sin_delta, double cos_delta);

private:
    double sin_phi_, cos_phi_, pressure_;
    int day_ = 0;
    double sunset_angle_ = 0;
};

// Ra and the sun angle of a period at a place.
sun_terms sun_of(const place& at, const period& p);
// The same for several periods of one station at once (the sines and arc-cosines of them
// all from the vector routines together), each period's bits those it has alone.
void sun_of_periods(const place& at, station_terms& shared, std::span<const period> periods,
                    std::span<sun_terms> out);

// The readings of a period as the chain takes them.
struct inputs {
    double tmean = 0; // the period's mean air temperature, deg C
    double ea = 0;    // actual vapour pressure, kPa; NaN to take it from rh
    double rs = 0;    // solar radiation, the period's mean in MJ/m2/h
    double u2 = 0;    // wind speed at 2 m, m/s
    double rh = 0;    // the period's mean relative humidity, %, read when ea is NaN (FAO-56 eq. 54)
};

// Where a period's fcd came from.
enum class cloudiness_from : std::uint8_t {
    measured, // its own Rs/Rso, the sun at least 0.3 rad high
    carried,  // from the last period of the station with the sun that high
    assumed,  // the night Rs/Rso, before any such period
};

// The cloudiness carried along one station's periods, in time order, for one method.
struct cloudiness_carry {
    double night_rs_rso = 0.8; // Rs/Rso taken before any period with the sun 0.3 rad high
    double fcd = std::nan(""); // of the last such period; NaN before the first
};

// ETo of a period and every quantity on the way to it, amounts per period.
struct result {
    bool finite = true;     // false when a value came out NaN or infinite (a guard)
    double eto = 0;         // mm per period; ETr for the tall reference
    sun_terms sun;
    double rso = 0;         // MJ/m2 per period
    double rs = 0;          // MJ/m2 per period
    double rs_rso = 0;      // the period's own Rs/Rso, NaN when its fcd was not measured
    double fcd = 0;         // the cloudiness factor used (1.35 Rs/Rso - 0.35, limited)
    cloudiness_from fcd_from = cloudiness_from::measured;
    double rns = 0, rnl = 0, rn = 0, g = 0; // MJ/m2 per period
    bool day = false;       // whether the period counted as day for G (and Cd)
    double tmean = 0, pressure = 0, gamma = 0, delta = 0, es = 0, ea = 0, u2 = 0;
};

// The chain of one period for m_fao56, m_asce_short or m_asce_tall, with the station's
// carry updated when the period's sun is high enough to measure the cloudiness.
result period_et(std::int16_t method, const place& at, const period& p, const inputs& in,
                 cloudiness_carry& carry);
// The argument of the exponential of e°(T) (FAO-56 eq. 11) that period_et takes.
inline double temperature_exponent(double t)
{
    return 17.27 * t / (t + 237.3);
}
// The chain of a period whose sun (sun_of) and exp(temperature_exponent(tmean)) are known.
result period_et(std::int16_t method, const place& at, const period& p, const inputs& in,
                 cloudiness_carry& carry, const station_terms& shared, const sun_terms& sun, double exp_t);
// The same into r, for a caller that keeps its results in place.
void period_et(std::int16_t method, const place& at, const period& p, const inputs& in, cloudiness_carry& carry,
               const station_terms& shared, const sun_terms& sun, double exp_t, result& r);

} // namespace vapomir::hourly
