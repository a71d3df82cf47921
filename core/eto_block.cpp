/*
 * Calculates evapotranspiration for many records by gathering those of the standard methods into
 * lanes of parallel arrays. add checks a record and stores it in the next lane; flush works out
 * the exponentials, powers and angles for the whole block, lets prepare settle each record's
 * inputs, and runs balance once per method in use. Index i means the same record in lanes_ and in
 * the columns of a_. Results go out through the pointer kept in the lane, which must stay valid
 * until the flush.
 */
#include "core/eto_block.h"

#include <cstring>

#include "core/standard_energy.h"
#include "core/standard_record_steps.h"
#include "core/vector_math.h"

namespace vapomir {

namespace chain = standard::detail;
namespace eq = fao56::per_lane;
using chain::two_records;

namespace {

// Copies elements i and i + 1 with memcpy, which needs no particular alignment. Both must lie
// inside the column, hence the even lane counts in flush.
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

} // namespace

void eto_block::add(const record& rec, double* eto)
{
    const auto& s = rec.station;
    if (!is_standard_method(s.method)) {
        *eto = historical_.run(rec).eto;
        return;
    }
    // A refused record may leave this lane partly filled, but waiting_ does not move then, so the
    // next record overwrites it.
    lane& l = lanes_[waiting_];
    if (!station_accepted(s) || !accept_standard(standard_station_of(s), rec.readings, s.options, l.inputs)) {
        *eto = no_value; // refused
        return;
    }
    l.method = s.method;
    l.readings = rec.readings;
    l.options = s.options;
    l.eto = eto;
    add_terms_of_day(waiting_, l.inputs);
    // Flushing as soon as the block fills puts waiting_ back to 0, so the next add finds a lane
    // inside the arrays.
    if (++waiting_ == capacity)
        flush();
}

void eto_block::add_terms_of_day(std::size_t i, const standard::inputs& in)
{
    const fao56::day_terms d = fao56::day_terms_for(chain::solar_day_number(in));
    a_.tmax[i] = in.tmax;
    a_.tmin[i] = in.tmin;
    a_.latitude[i] = in.latitude;
    a_.altitude[i] = in.altitude;
    a_.dr[i] = d.dr;
    a_.declination[i] = d.declination;
    a_.sin_delta[i] = d.sin_delta;
    a_.cos_delta[i] = d.cos_delta;
}

void eto_block::flush()
{
    // Pairs need an even count: 5 waiting records run as 6 lanes. The spare lane's results go
    // unused, as the loops over records stop at waiting_.
    const std::size_t lanes = waiting_ + waiting_ % 2;
    work_out_terms(lanes);
    bool method_waits[3] = {};
    for (std::size_t i = 0; i < waiting_; ++i) {
        prepare(i);
        // The index relies on the standard methods being numbered in a row from m_fao56. A method
        // without a prepared record costs no balance pass.
        if (lanes_[i].prepared)
            method_waits[lanes_[i].method - m_fao56] = true;
    }
    for (std::int16_t m = 0; m < 3; ++m)
        if (method_waits[m])
            balance(static_cast<std::int16_t>(m_fao56 + m), lanes);
    // Reset last, since balance reads waiting_ to hand out results.
    waiting_ = 0;
}

// What standard::detail::terms_of gives a record, for every lane.
void eto_block::work_out_terms(std::size_t lanes)
{
    for (std::size_t i = 0; i < lanes; i += 2) {
        const two_records tmax = two_at(a_.tmax, i), tmin = two_at(a_.tmin, i);
        put_two(a_.tmax_exponent, i, chain::svp_exponent(tmax));
        put_two(a_.tmin_exponent, i, chain::svp_exponent(tmin));
        put_two(a_.tmean_exponent, i, chain::svp_exponent((tmax + tmin) / 2));
        put_two(a_.pressure_base, i, chain::pressure_base(two_at(a_.altitude, i)));
        put_two(a_.phi, i, eq::radians(two_at(a_.latitude, i)));
    }
    vmath::exp(a_.tmax_exponent.data(), a_.exp_tmax.data(), lanes);
    vmath::exp(a_.tmin_exponent.data(), a_.exp_tmin.data(), lanes);
    vmath::exp(a_.tmean_exponent.data(), a_.exp_tmean.data(), lanes);
    vmath::pow(a_.pressure_base.data(), chain::pressure_exponent, a_.pressure_power.data(), lanes);
    vmath::sin(a_.phi.data(), a_.sin_phi.data(), lanes);
    vmath::cos(a_.phi.data(), a_.cos_phi.data(), lanes);
    // The sunset cosine needs the sines and cosines of latitude from the passes above, and the
    // radiation loop below needs its arc-cosine, so these passes cannot be merged or swapped.
    for (std::size_t i = 0; i < lanes; i += 2)
        put_two(a_.cos_ws, i,
                eq::cos_sunset(two_at(a_.sin_phi, i), two_at(a_.cos_phi, i), two_at(a_.sin_delta, i),
                               two_at(a_.cos_delta, i)));
    vmath::acos(a_.cos_ws.data(), a_.sunset_angle.data(), lanes);
    for (std::size_t i = 0; i < lanes; i += 2) {
        put_two(a_.es_tmax, i, chain::svp_of(two_at(a_.exp_tmax, i)));
        put_two(a_.es_tmin, i, chain::svp_of(two_at(a_.exp_tmin, i)));
        put_two(a_.pressure, i, chain::pressure_of(two_at(a_.pressure_power, i)));
        const two_records omega_s = two_at(a_.sunset_angle, i);
        put_two(a_.ra, i,
                eq::extraterrestrial_radiation(two_at(a_.sin_phi, i), two_at(a_.cos_phi, i), two_at(a_.sin_delta, i),
                                               two_at(a_.cos_delta, i), two_at(a_.dr, i), omega_s,
                                               eq::sine_of_sunset(two_at(a_.cos_ws, i))));
        put_two(a_.daylight, i, eq::daylight_hours(omega_s));
    }
}

// A lane's record up to its energy balance: its choices and radiation go to the arrays.
void eto_block::prepare(std::size_t i)
{
    chain::terms t;
    t.es_tmax = a_.es_tmax[i];
    t.es_tmin = a_.es_tmin[i];
    t.exp_tmean = a_.exp_tmean[i];
    t.pressure = a_.pressure[i];
    t.sun = {a_.dr[i], a_.declination[i], a_.sunset_angle[i], a_.ra[i], a_.daylight[i]};
    lane& l = lanes_[i];
    // Evaluation stops at the first refusal, and the order matters: the finite check reads the
    // result_ that prepare_chain has just filled.
    l.prepared = choose_standard(l.readings, l.options, t, l.inputs) &&
                 chain::prepare_chain(l.inputs, forms_of(l.method), t, result_) &&
                 chain::prepared_values_finite(result_);
    if (!l.prepared) {
        *l.eto = no_value; // refused, or not completed
        return;
    }
    // result_ is shared by the lanes and reused for the next record, so what balance needs is
    // copied into the columns now.
    const chain::energy_inputs<double> e = chain::energy_inputs_of(l.inputs, t, result_);
    a_.ea[i] = e.ea;
    a_.u2[i] = e.u2;
    a_.rs[i] = e.rs;
    a_.rs_rso[i] = e.rs_rso;
    a_.g[i] = e.g;
}

// The energy balance of every lane with one method's equations; the prepared records
// of that method take their ETo from it. The other lanes' results are left unread.
void eto_block::balance(std::int16_t method, std::size_t lanes)
{
    const chain::method_forms& forms = forms_of(method);
    for (std::size_t i = 0; i < lanes; i += 2) {
        const chain::energy_inputs<two_records> in{
            two_at(a_.tmax, i),     two_at(a_.tmin, i),      two_at(a_.ea, i),
            two_at(a_.u2, i),       two_at(a_.rs, i),        two_at(a_.rs_rso, i),
            two_at(a_.g, i),        two_at(a_.pressure, i),  two_at(a_.exp_tmean, i),
            two_at(a_.es_tmax, i),  two_at(a_.es_tmin, i)};
        const chain::energy_terms<two_records> e = chain::energy_balance(forms.two, in);
        put_two(a_.eto, i, e.eto);
        put_two(a_.zero_when_finite, i, chain::energy_zero_when_finite(in, e));
    }
    for (std::size_t i = 0; i < waiting_; ++i) {
        const lane& l = lanes_[i];
        // Results are taken at once, because the next method's pass overwrites the eto column.
        // Comparing with 0 also turns away NaN, which equals nothing, so such a lane gives
        // no_value.
        if (l.prepared && l.method == method)
            *l.eto = a_.zero_when_finite[i] == 0 ? a_.eto[i] : no_value;
    }
}

} // namespace vapomir
