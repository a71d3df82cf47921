#pragma once
// Inside the core only: the chain both standard methods share. Each method passes its
// own forms; every equation stays in fao56.cpp or asce.cpp. The exponentials, the
// power and the angles of a record are worked out apart (its terms), so that a block
// of records can have them from vector routines and still give each record the bits
// it has alone.
#include <cstdint>

#include "core/fao56.h"
#include "core/standard_energy.h"
#include "core/standard_methods.h"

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
// for two side by side.
struct method_forms {
    equation_forms<double> one;
    equation_forms<two_records> two;
    bool monthly;              // whether a monthly period is offered
    bool grass_resistances;    // whether 70 s/m and 208/u2 describe the reference
};

const method_forms& fao56_forms();
const method_forms& asce_forms(bool tall);

inline constexpr double pressure_exponent = 5.26;

// The arguments of the record's exponentials, power and angles.
struct term_arguments {
    int day = 1;                // the day of the solar terms; 1 when the record's is not valid
    fao56::day_terms of_day{};  // and its terms
    double phi = 0;             // latitude in radians, eq. 22
    double tmax_exponent = 0, tmin_exponent = 0, tmean_exponent = 0; // svp_exponent of each
    double pressure_base = 1;
};
term_arguments arguments_of(const inputs& in);
// The day of the year the record's solar terms are taken for; 1 when its own is not valid.
int solar_day_number(const inputs& in);
// cos omega_s (eq. 25), limited to [-1, 1], from the sine and cosine of phi.
double cos_sunset(const term_arguments& a, double sin_phi, double cos_phi);

// What a record takes from the exponential, power and trigonometric functions.
struct terms {
    double es_tmax = 0, es_tmin = 0; // eq. 11 at Tmax and Tmin
    double exp_tmean = 0;            // exp(svp_exponent(Tmean)), for the slope
    double pressure = 0;             // eq. 7
    fao56::solar_day sun{};          // eqs. 21-25 and 34
};
// The values of the functions, given: exp of the three exponents, the power of the
// pressure base, sin and cos of phi, and omega_s = acos(cos_sunset).
struct function_values {
    double exp_tmax, exp_tmin, exp_tmean, pressure_power, sin_phi, cos_phi, cos_ws, sunset_angle;
};
terms terms_of(const term_arguments& a, const function_values& v);
// One record's terms, from the one-value vector math.
terms terms_of(const inputs& in);

// The first reading out of its range, or ok.
status check_inputs(const inputs& in);
// run_chain's steps before the energy balance, into r: the checks, the day's solar
// terms, the radiation and the soil heat flux. False when the record stops there
// (r.state says why). Of the rest of r, it sets nothing and reads nothing.
bool prepare_chain(const inputs& in, const method_forms& forms, const terms& t, result& r);
// The energy balance's inputs of a prepared record.
energy_inputs<double> energy_inputs_of(const inputs& in, const terms& t, const result& r);
// Whether the values prepare_chain gives are finite, as run_chain checks them.
bool prepared_values_finite(const result& r);

// ETo and its intermediates for in, with the given forms and the record's terms.
result run_chain(const inputs& in, const method_forms& forms, const terms& t);
// The same into r, which it overwrites whole.
void run_chain(const inputs& in, const method_forms& forms, const terms& t, result& r);

} // namespace vapomir::standard::detail
