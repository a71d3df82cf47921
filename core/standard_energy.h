#pragma once
// Inside the core only: the standard methods' energy balance (net radiation, the
// slope, the psychrometric constant and the reference equation), written once for
// one record (T = double) and for two records side by side (T = two_records). Every
// operation is the same, in the same order, in each lane, and no lane reads another,
// so a record taken two at a time keeps the bits it has alone. The public double
// functions of fao56.h and asce.h call these.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/asce.h"
#include "core/fao56.h"

namespace vapomir::standard::detail {

using two_records = double __attribute__((vector_size(16)));

inline double root(double x)
{
    return std::sqrt(x);
}
inline two_records root(two_records x)
{
#if defined(__SSE2__)
    return __builtin_ia32_sqrtpd(x); // correctly rounded, as std::sqrt is
#else
    return two_records{std::sqrt(x[0]), std::sqrt(x[1])};
#endif
}
// std::min(x, high), lane by lane.
inline double at_most(double x, double high)
{
    return std::min(x, high);
}
inline two_records at_most(two_records x, double high)
{
    const two_records h = two_records{} + high;
    return h < x ? h : x;
}
// std::clamp(x, low, high), lane by lane.
inline double clamped(double x, double low, double high)
{
    return std::clamp(x, low, high);
}
inline two_records clamped(two_records x, double low, double high)
{
    const two_records l = two_records{} + low, h = two_records{} + high;
    return x < l ? l : (h < x ? h : x);
}

// 0 when every value is finite, NaN otherwise: x * 0 is 0 for a finite x and NaN for an
// infinite or NaN one, and a NaN carries through the sum, so one test and no branch.
template <class T, class... More>
T zero_when_finite(T first, More... more)
{
    return ((first * 0) + ... + (more * 0));
}

// std::max(0.0, x), lane by lane.
inline double at_least_zero(double x)
{
    return std::max(0.0, x);
}
inline two_records at_least_zero(two_records x)
{
    const two_records zero{};
    return zero < x ? x : zero;
}

// 17.27 T / (T + 237.3), the exponent of FAO-56 eqs. 11 and 13.
template <class T>
T svp_exponent(T t)
{
    return 17.27 * t / (t + 237.3);
}
// Eq. 11 from its exponential.
template <class T>
T svp_of(T exp_term)
{
    return 0.6108 * exp_term;
}
// (293 - 0.0065 z) / 293, the base of eq. 7's power.
template <class T>
T pressure_base(T z)
{
    return (293 - 0.0065 * z) / 293;
}
// Eq. 7 from its power.
template <class T>
T pressure_of(T power)
{
    return 101.3 * power;
}

} // namespace vapomir::standard::detail

namespace vapomir::fao56::per_lane {

using standard::detail::root;

// Eq. 22.
template <class T>
T radians(T latitude_deg)
{
    return std::numbers::pi / 180 * latitude_deg;
}
// cos omega_s of eq. 25, -tan phi tan delta written with sines and cosines, limited to
// [-1, 1]: beyond, the sun does not set or does not rise.
template <class T>
T cos_sunset(T sin_phi, T cos_phi, T sin_delta, T cos_delta)
{
    return standard::detail::clamped(-(sin_phi * sin_delta) / (cos_phi * cos_delta), -1.0, 1.0);
}
// sin omega_s from cos omega_s: sin(acos x).
template <class T>
T sine_of_sunset(T cos_ws)
{
    return root(1 - cos_ws * cos_ws);
}
// Eq. 21. The bracket is never negative; rounding at the edge of polar night could make it so.
template <class T>
T extraterrestrial_radiation(T sin_phi, T cos_phi, T sin_delta, T cos_delta, T dr, T omega_s, T sin_omega_s)
{
    const T sun = omega_s * sin_phi * sin_delta + cos_phi * cos_delta * sin_omega_s;
    return standard::detail::at_least_zero(24 * 60 / std::numbers::pi * solar_constant * dr * sun);
}
// Eq. 34.
template <class T>
T daylight_hours(T omega_s)
{
    return 24 / std::numbers::pi * omega_s;
}
// Eq. 8.
template <class T>
T psychrometric_constant(T p)
{
    return 0.665e-3 * p;
}
// Eq. 12.
template <class T>
T mean_of_svp(T es_tmax, T es_tmin)
{
    return (es_tmax + es_tmin) / 2;
}
// Eq. 13 from exp(17.27 T / (T + 237.3)).
template <class T>
T slope(T t, T exp_term)
{
    const T d = t + 237.3;
    return 4098 * standard::detail::svp_of(exp_term) / (d * d);
}
// Eq. 38.
template <class T>
T net_shortwave_radiation(T rs, double albedo = grass_albedo)
{
    return (1 - albedo) * rs;
}
// Rs/Rso as eq. 39 uses it: limited to 1.
template <class T>
T limit_relative_shortwave(T rs_rso)
{
    return standard::detail::at_most(rs_rso, 1.0);
}
// Eq. 39.
template <class T>
T net_longwave_radiation(T tmax, T tmin, T ea, T rs_rso)
{
    const T tmax_k = tmax + kelvin_offset;
    const T tmin_k = tmin + kelvin_offset;
    const T t4 = (tmax_k * tmax_k * tmax_k * tmax_k + tmin_k * tmin_k * tmin_k * tmin_k) / 2;
    const T cloudiness = 1.35 * limit_relative_shortwave(rs_rso) - 0.35;
    return stefan_boltzmann * t4 * (0.34 - 0.14 * root(ea)) * cloudiness;
}
// Eq. 40.
template <class T>
T net_radiation(T rns, T rnl)
{
    return rns - rnl;
}
// Eq. 6.
template <class T>
T penman_monteith_eto(T delta, T rn, T g, T gamma, T tmean, T u2, T es, T ea)
{
    const T radiation = 0.408 * delta * (rn - g);
    const T aerodynamic = gamma * 900 / (tmean + 273) * u2 * (es - ea);
    return (radiation + aerodynamic) / (delta + gamma * (1 + 0.34 * u2));
}

} // namespace vapomir::fao56::per_lane

namespace vapomir::asce::per_lane {

using standard::detail::root;

// Eq. 5 from exp(17.27 T / (T + 237.3)).
template <class T>
T slope(T t, T exp_term)
{
    const T d = t + 237.3;
    return 2503 * exp_term / (d * d);
}
// Rs/Rso limited to 0.3-1.0, as eq. 18 uses it.
template <class T>
T limit_relative_shortwave(T rs_rso)
{
    return standard::detail::clamped(rs_rso, min_relative_shortwave, 1.0);
}
// Eq. 18.
template <class T>
T cloudiness_function(T rs_rso)
{
    return 1.35 * limit_relative_shortwave(rs_rso) - 0.35;
}
// Eq. 17.
template <class T>
T net_longwave_radiation(T tmax, T tmin, T ea, T rs_rso)
{
    const T tmax_k = tmax + fao56::kelvin_offset; // the report also adds 273.16
    const T tmin_k = tmin + fao56::kelvin_offset;
    const T t4 = (tmax_k * tmax_k * tmax_k * tmax_k + tmin_k * tmin_k * tmin_k * tmin_k) / 2;
    return stefan_boltzmann * cloudiness_function(rs_rso) * (0.34 - 0.14 * root(ea)) * t4;
}
// Eq. 1.
template <class T>
T standardized_et(T delta, T rn, T g, T gamma, T tmean, T u2, T es, T ea, reference_surface surface)
{
    const T radiation = 0.408 * delta * (rn - g);
    const T aerodynamic = gamma * surface.cn / (tmean + 273) * u2 * (es - ea);
    return (radiation + aerodynamic) / (delta + gamma * (1 + surface.cd * u2));
}
template <class T>
T short_et(T delta, T rn, T g, T gamma, T tmean, T u2, T es, T ea)
{
    return standardized_et(delta, rn, g, gamma, tmean, u2, es, ea, short_reference);
}
template <class T>
T tall_et(T delta, T rn, T g, T gamma, T tmean, T u2, T es, T ea)
{
    return standardized_et(delta, rn, g, gamma, tmean, u2, es, ea, tall_reference);
}

} // namespace vapomir::asce::per_lane

namespace vapomir::standard::detail {

// The forms that differ between the methods, for one record or two.
template <class T>
struct equation_forms {
    T (*slope)(T t, T exp_term); // exp_term: exp(svp_exponent(t))
    T (*limit_relative_shortwave)(T rs_rso);
    T (*net_longwave)(T tmax, T tmin, T ea, T rs_rso);
    T (*reference_et)(T delta, T rn, T g, T gamma, T tmean, T u2, T es, T ea);
};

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

template <class T>
energy_terms<T> energy_balance(const equation_forms<T>& forms, const energy_inputs<T>& in)
{
    namespace eq = fao56::per_lane;
    energy_terms<T> e;
    e.tmean = (in.tmax + in.tmin) / 2;
    e.gamma = eq::psychrometric_constant(in.pressure);
    e.delta = forms.slope(e.tmean, in.exp_tmean);
    e.es = eq::mean_of_svp(in.es_tmax, in.es_tmin);
    e.rs_rso = forms.limit_relative_shortwave(in.rs_rso);
    e.rns = eq::net_shortwave_radiation(in.rs);
    e.rnl = forms.net_longwave(in.tmax, in.tmin, in.ea, e.rs_rso);
    e.rn = eq::net_radiation(e.rns, e.rnl);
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

} // namespace vapomir::standard::detail
