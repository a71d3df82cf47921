// The standard chain's own pieces: the day terms' table, a record's terms, each method's
// forms of the equations (the method table's fao56_forms, asce_short_forms and
// asce_tall_forms) and the whole-chain functions of standard_methods.h.
#include "core/standard_chain.h"

#include <cmath>

#include "core/asce.h"
#include "core/dates.h"
#include "core/day_table.h"

namespace vapomir::standard::detail {

namespace {

// delta is worked out once, so the sine and cosine stored beside it are those of the very
// declination the table hands out.
day_terms terms_of_day(int day)
{
    const double delta = fao56::solar_declination(day);
    return {fao56::inverse_relative_distance(day), delta, std::sin(delta), std::cos(delta)};
}

// The slopes and the reference equations as equation_forms holds them.
template <class T>
T fao56_slope(T t, T exp_term)
{
    return fao56::slope_vapour_pressure_curve<T>(t, known(exp_term));
}
template <class T>
T asce_slope(T t, T exp_term)
{
    return asce::slope_vapour_pressure_curve<T>(t, known(exp_term));
}
// The reference_et pointer of equation_forms has no place for a surface, so this wrapper and
// asce_tall_et each fix one and leave the eight arguments the pointer takes.
template <class T>
T asce_short_et(T delta, T rn, T g, T gamma, T tmean, T u2, T es, T ea)
{
    return asce::standardized_et<T>(delta, rn, g, gamma, tmean, u2, es, ea, asce::short_reference);
}
template <class T>
T asce_tall_et(T delta, T rn, T g, T gamma, T tmean, T u2, T es, T ea)
{
    return asce::standardized_et<T>(delta, rn, g, gamma, tmean, u2, es, ea, asce::tall_reference);
}

template <class T>
constexpr equation_forms<T> fao56_equations()
{
    return {fao56_slope<T>, fao56::limit_relative_shortwave<T>, fao56::net_longwave_radiation<T>,
            fao56::penman_monteith_eto<T>};
}

template <class T>
constexpr equation_forms<T> asce_equations(bool tall)
{
    // Only the last form depends on tall; the slope, the Rs/Rso limit and the longwave form serve
    // both surfaces.
    return {asce_slope<T>, asce::limit_relative_shortwave<T>, asce::net_longwave_radiation<T>,
            tall ? asce_tall_et<T> : asce_short_et<T>};
}

} // namespace

day_terms day_terms_for(int day)
{
    return day_terms_of<day_terms, int, terms_of_day>(day);
}

const method_forms& fao56_forms()
{
    // Both widths must come from the same equations, or a record would get other bits in a pair
    // than alone. Being static, the table outlives the call, so the reference stays good.
    static constexpr method_forms forms{fao56_equations<double>(), fao56_equations<two_records>()};
    return forms;
}

const method_forms& asce_short_forms()
{
    static constexpr method_forms forms{asce_equations<double>(false), asce_equations<two_records>(false)};
    return forms;
}

const method_forms& asce_tall_forms()
{
    static constexpr method_forms forms{asce_equations<double>(true), asce_equations<two_records>(true)};
    return forms;
}

int solar_day_number(const inputs& in)
{
    const bool day_valid = in.step == period::day ? in.day_of_year >= 1 && in.day_of_year <= 366
                                                  : in.month >= 1 && in.month <= 12;
    // The terms are worked out before check_inputs has run, so a day such as 400 must still give a
    // number the day table holds. check_inputs judges the inputs themselves, not this number.
    if (!day_valid)
        return 1;
    return in.step == period::day ? in.day_of_year : mid_month_day(in.month);
}

terms terms_of(const inputs& in)
{
    term_lanes<2> lanes;
    lanes.set_record(0, in);
    lanes.set_record(1, in); // a twin, so that no lane is worked out from nothing
    lanes.work_out(2);
    return lanes.terms_at(0);
}

} // namespace vapomir::standard::detail

namespace vapomir::fao56 {

standard::result reference_et(const standard::inputs& in)
{
    // The terms are worked out even for a record that run_chain then refuses; solar_day_number
    // allows for that.
    return standard::detail::run_chain(in, method_of(m_fao56), standard::detail::terms_of(in));
}

} // namespace vapomir::fao56

namespace vapomir::asce {

standard::result reference_et(const standard::inputs& in, reference crop)
{
    // Any crop other than tall_crop takes the short reference.
    return standard::detail::run_chain(in, method_of(crop == reference::tall_crop ? m_asce_tall : m_asce_short),
                                       standard::detail::terms_of(in));
}

} // namespace vapomir::asce
