#pragma once
// Inside the core only: the chain both standard methods share, from a record's inputs to
// its ETo, with each method's own forms of the equations (method_forms, defined with the
// whole-chain functions in standard_chain.cpp). Every equation is computed in fao56.h or
// asce.h; the chain only calls them. The exponentials, the power and the angles of a
// record are worked out apart (its terms), so that a block of records can have them from
// vector routines and still give each record the bits it has alone.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/standard/fao56.h"
#include "core/vector/lanes.h"
#include "core/schema/methods.h"
#include "core/standard/standard_methods.h"
#include "core/vector/vector_math.h"

namespace vapomir::standard::detail {

using lanes::put_two;
using lanes::two_at;
using lanes::two_records;
using lanes::zero_when_finite;

// The exponential, power or arc-cosine of an equation (fao56.h: exp, pow, acos) worked out
// by a vector routine over a block's array, between two passes of the equation over the
// lanes. In the first, argument_to stores the function's argument in the array; the
// equation's result is not used, and the compiler drops what only it needed. In the
// second, known gives the routine's value; the argument is not used, and is dropped.
template <class Column>
auto argument_to(Column& column, std::size_t i)
{
    return [&column, i](two_records x, auto...) {
        put_two(column, i, x);
        return x;
    };
}
template <class T>
auto known(T value)
{
    return [value](auto...) { return value; };
}

// The terms of a day that do not depend on the latitude (FAO-56 eqs. 23 and 24, and the
// sine and cosine of the declination), worked out once for days 1-366 by the same
// expressions: a grid or a long record takes them from a table instead of again for
// every station.
struct day_terms {
    double dr, declination, sin_delta, cos_delta;
};
day_terms day_terms_for(int day);

// The forms that differ between the methods, for one record or two.
template <class T>
struct equation_forms {
    T (*slope)(T t, T exp_term); // exp_term: exp(17.27 T / (T + 237.3)), as in FAO-56 eq. 11
    T (*limit_relative_shortwave)(T rs_rso);
    T (*net_longwave)(T tmax, T tmin, T ea, T rs_rso);
    T (*reference_et)(T delta, T rn, T g, T gamma, T tmean, T u2, T es, T ea);
};

// What differs between the methods: the forms of their equations, for one record and
// for two side by side. The rest of what is known of a method is its row of method_table.
struct method_forms {
    equation_forms<double> one;
    equation_forms<two_records> two;
};

// The day of the year the record's solar terms are taken for; 1 when its own is not valid.
int solar_day_number(const inputs& in);

// What a record takes from the exponential, power and trigonometric functions.
struct terms {
    double es_tmax = 0, es_tmin = 0; // eq. 11 at Tmax and Tmin
    double exp_tmean = 0;            // the exponential of eq. 11 at Tmean, for the slope
    double pressure = 0;             // eq. 7
    fao56::solar_day sun{};          // eqs. 21-25 and 34
};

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
        const day_terms d = day_terms_for(solar_day_number(in));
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
    using two = two_records;
    // The arguments: of the exponentials of eq. 11 at Tmax, Tmin and Tmean (eq. 9), of eq. 7's
    // power, and of the sine and cosine of phi (eq. 22).
    for (std::size_t i = 0; i < lanes; i += 2) {
        const two t_max = two_at(tmax, i), t_min = two_at(tmin, i);
        fao56::saturation_vapour_pressure<two>(t_max, argument_to(tmax_exponent, i));
        fao56::saturation_vapour_pressure<two>(t_min, argument_to(tmin_exponent, i));
        fao56::saturation_vapour_pressure<two>(fao56::mean_temperature<two>(t_max, t_min),
                                               argument_to(tmean_exponent, i));
        fao56::atmospheric_pressure<two>(two_at(altitude, i), argument_to(pressure_base_of, i));
        put_two(phi, i, fao56::radians<two>(two_at(latitude, i)));
    }
    vmath::exp(tmax_exponent.data(), exp_tmax.data(), lanes);
    vmath::exp(tmin_exponent.data(), exp_tmin.data(), lanes);
    vmath::exp(tmean_exponent.data(), exp_tmean.data(), lanes);
    vmath::pow(pressure_base_of.data(), fao56::pressure_exponent, pressure_power.data(), lanes);
    vmath::sin(phi.data(), sin_phi.data(), lanes);
    vmath::cos(phi.data(), cos_phi.data(), lanes);
    // The argument of eq. 25's arc-cosine.
    for (std::size_t i = 0; i < lanes; i += 2)
        fao56::sunset_hour_angle<two>(two_at(sin_phi, i), two_at(cos_phi, i), two_at(sin_delta, i),
                                      two_at(cos_delta, i), argument_to(cos_ws, i));
    vmath::acos(cos_ws.data(), sunset_angle.data(), lanes);
    // Eqs. 11 and 7 with their exponentials and power, and eqs. 21 and 34.
    for (std::size_t i = 0; i < lanes; i += 2) {
        put_two(es_tmax, i, fao56::saturation_vapour_pressure<two>(two_at(tmax, i), known(two_at(exp_tmax, i))));
        put_two(es_tmin, i, fao56::saturation_vapour_pressure<two>(two_at(tmin, i), known(two_at(exp_tmin, i))));
        put_two(pressure, i,
                fao56::atmospheric_pressure<two>(two_at(altitude, i), known(two_at(pressure_power, i))));
        const two omega_s = two_at(sunset_angle, i);
        put_two(ra, i,
                fao56::extraterrestrial_radiation<two>(two_at(sin_phi, i), two_at(cos_phi, i), two_at(sin_delta, i),
                                                       two_at(cos_delta, i), two_at(dr, i), omega_s,
                                                       fao56::sine_of_sunset<two>(two_at(cos_ws, i))));
        put_two(daylight, i, fao56::daylight_hours<two>(omega_s));
    }
}

// What the energy balance takes: the readings as chosen, Rs and Rs/Rso (not yet
// limited), G, and the record's pressure and exponential terms.
template <class T>
struct energy_inputs {
    T tmax, tmin, ea, u2, rs, rs_rso, g, pressure, exp_tmean, es_tmax, es_tmin;
};
template <class T>
struct energy_terms {
    T tmean, gamma, delta, es, rs_rso, rns, rnl, rn, eto;
};

// Net radiation, the slope, the psychrometric constant and the reference equation, for
// one record (T = double) or two side by side (T = two_records).
template <class T>
energy_terms<T> energy_balance(const equation_forms<T>& forms, const energy_inputs<T>& in)
{
    energy_terms<T> e;
    e.tmean = fao56::mean_temperature<T>(in.tmax, in.tmin);
    e.gamma = fao56::psychrometric_constant<T>(in.pressure);
    e.delta = forms.slope(e.tmean, in.exp_tmean);
    e.es = fao56::mean_of_svp<T>(in.es_tmax, in.es_tmin);
    e.rs_rso = forms.limit_relative_shortwave(in.rs_rso);
    e.rns = fao56::net_shortwave_radiation<T>(in.rs);
    e.rnl = forms.net_longwave(in.tmax, in.tmin, in.ea, e.rs_rso);
    e.rn = fao56::net_radiation<T>(e.rns, e.rnl);
    e.eto = forms.reference_et(e.delta, e.rn, in.g, e.gamma, e.tmean, in.u2, e.es, in.ea);
    return e;
}

// 0 when the energy balance's values and inputs are all finite.
template <class T>
T energy_zero_when_finite(const energy_inputs<T>& in, const energy_terms<T>& e)
{
    return zero_when_finite(e.eto, e.tmean, in.pressure, e.gamma, e.delta, e.es, in.ea, in.u2, in.rs, e.rs_rso,
                            e.rns, e.rnl, e.rn, in.g);
}

// One record's terms.
terms terms_of(const inputs& in);

// The first refusal of the inputs, as prepare_chain gives it: a value out of its range
// (check_inputs), or a month for a method of days; ok when there is none.
status input_status(const inputs& in, const method_info& method);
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
