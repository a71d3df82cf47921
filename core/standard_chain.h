#pragma once
// Inside the core only: the chain both standard methods share. Each method passes its
// own forms; every equation stays in standard_energy.h, fao56.cpp or asce.cpp. The
// exponentials, the power and the angles of a record are worked out apart (its terms),
// so that a block of records can have them from vector routines and still give each
// record the bits it has alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/fao56.h"
#include "core/methods.h"
#include "core/standard_energy.h"
#include "core/standard_methods.h"
#include "core/vector_math.h"

namespace vapomir::fao56 {

// The terms of a day that do not depend on the latitude (eqs. 23 and 24, and the sine
// and cosine of the declination), worked out once for days 1-366 by the same
// expressions: a grid or a long record takes them from a table instead of again for
// every station.
struct day_terms {
    double dr, declination, sin_delta, cos_delta;
};
day_terms day_terms_for(int day);

} // namespace vapomir::fao56

namespace vapomir::standard::detail {

// What differs between the methods: the forms of their equations, for one record and
// for two side by side. The rest of what is known of a method is its row of method_table.
struct method_forms {
    equation_forms<double> one;
    equation_forms<two_records> two;
};

inline constexpr double pressure_exponent = 5.26;

// The day of the year the record's solar terms are taken for; 1 when its own is not valid.
int solar_day_number(const inputs& in);

// What a record takes from the exponential, power and trigonometric functions.
struct terms {
    double es_tmax = 0, es_tmin = 0; // eq. 11 at Tmax and Tmin
    double exp_tmean = 0;            // exp(svp_exponent(Tmean)), for the slope
    double pressure = 0;             // eq. 7
    fao56::solar_day sun{};          // eqs. 21-25 and 34
};

// Loads and stores two lanes of an array at once.
template <class Column>
two_records two_at(const Column& column, std::size_t i)
{
    two_records v;
    std::memcpy(&v, &column[i], sizeof v);
    return v;
}
template <class Column>
void put_two(Column& column, std::size_t i, two_records v)
{
    std::memcpy(&column[i], &v, sizeof v);
}

// The terms of records side by side, one array per quantity and a lane per record: a
// block's exponentials, power and angles come from the vector routines at once and the
// arithmetic around them runs two lanes at a time. A record alone takes its terms the
// same way, in lanes of its own (terms_of), so it has the bits it has in a block: no
// lane reads another.
template <std::size_t N>
struct term_lanes {
    static_assert(N % 2 == 0, "lanes are worked out two at a time");
    using column = std::array<double, N>;
    // the record and its day
    column tmax{}, tmin{}, latitude{}, altitude{}, dr{}, declination{}, sin_delta{}, cos_delta{};
    // the arguments of the exponentials, power and angles, and their values
    column tmax_exponent{}, tmin_exponent{}, tmean_exponent{}, pressure_base_of{}, phi{}, cos_ws{};
    column exp_tmax{}, exp_tmin{}, exp_tmean{}, pressure_power{}, sin_phi{}, cos_phi{}, sunset_angle{};
    // the terms
    column es_tmax{}, es_tmin{}, pressure{}, ra{}, daylight{};

    // Lane i takes the record's temperatures, station and day.
    void set_record(std::size_t i, const inputs& in)
    {
        const fao56::day_terms d = fao56::day_terms_for(solar_day_number(in));
        tmax[i] = in.tmax;
        tmin[i] = in.tmin;
        latitude[i] = in.latitude;
        altitude[i] = in.altitude;
        dr[i] = d.dr;
        declination[i] = d.declination;
        sin_delta[i] = d.sin_delta;
        cos_delta[i] = d.cos_delta;
    }
    // Works out the first `lanes` lanes (an even count).
    void work_out(std::size_t lanes);
    terms terms_at(std::size_t i) const
    {
        return {es_tmax[i], es_tmin[i], exp_tmean[i], pressure[i],
                {dr[i], declination[i], sunset_angle[i], ra[i], daylight[i]}};
    }
};

template <std::size_t N>
void term_lanes<N>::work_out(std::size_t lanes)
{
    namespace eq = fao56::per_lane;
    for (std::size_t i = 0; i < lanes; i += 2) {
        const two_records t_max = two_at(tmax, i), t_min = two_at(tmin, i);
        put_two(tmax_exponent, i, svp_exponent(t_max));
        put_two(tmin_exponent, i, svp_exponent(t_min));
        put_two(tmean_exponent, i, svp_exponent((t_max + t_min) / 2));
        put_two(pressure_base_of, i, pressure_base(two_at(altitude, i)));
        put_two(phi, i, eq::radians(two_at(latitude, i)));
    }
    vmath::exp(tmax_exponent.data(), exp_tmax.data(), lanes);
    vmath::exp(tmin_exponent.data(), exp_tmin.data(), lanes);
    vmath::exp(tmean_exponent.data(), exp_tmean.data(), lanes);
    vmath::pow(pressure_base_of.data(), pressure_exponent, pressure_power.data(), lanes);
    vmath::sin(phi.data(), sin_phi.data(), lanes);
    vmath::cos(phi.data(), cos_phi.data(), lanes);
    for (std::size_t i = 0; i < lanes; i += 2)
        put_two(cos_ws, i,
                eq::cos_sunset(two_at(sin_phi, i), two_at(cos_phi, i), two_at(sin_delta, i), two_at(cos_delta, i)));
    vmath::acos(cos_ws.data(), sunset_angle.data(), lanes);
    for (std::size_t i = 0; i < lanes; i += 2) {
        put_two(es_tmax, i, svp_of(two_at(exp_tmax, i)));
        put_two(es_tmin, i, svp_of(two_at(exp_tmin, i)));
        put_two(pressure, i, pressure_of(two_at(pressure_power, i)));
        const two_records omega_s = two_at(sunset_angle, i);
        put_two(ra, i,
                eq::extraterrestrial_radiation(two_at(sin_phi, i), two_at(cos_phi, i), two_at(sin_delta, i),
                                               two_at(cos_delta, i), two_at(dr, i), omega_s,
                                               eq::sine_of_sunset(two_at(cos_ws, i))));
        put_two(daylight, i, eq::daylight_hours(omega_s));
    }
}

// One record's terms.
terms terms_of(const inputs& in);

// The first reading out of its range, or ok.
status check_inputs(const inputs& in);
// run_chain's steps before the energy balance, into r: the checks, the day's solar
// terms, the radiation and the soil heat flux. False when the record stops there
// (r.state says why). Of the rest of r, it sets nothing and reads nothing.
bool prepare_chain(const inputs& in, const method_info& method, const terms& t, result& r);
// The energy balance's inputs of a prepared record.
energy_inputs<double> energy_inputs_of(const inputs& in, const terms& t, const result& r);
// Whether the values prepare_chain gives are finite, as run_chain checks them.
bool prepared_values_finite(const result& r);

// ETo and its intermediates for in, with the method's equations and the record's terms.
result run_chain(const inputs& in, const method_info& method, const terms& t);
// The same into r, which it overwrites whole.
void run_chain(const inputs& in, const method_info& method, const terms& t, result& r);

} // namespace vapomir::standard::detail
