/*
 * Gathers accepted records in lanes and works out their ETo together, writing each answer through
 * the pointer given with the record. add fills a lane and flushes a full block; flush computes the
 * shared terms, prepares every waiting lane, then runs one energy balance per method present. Each
 * result pointer must stay valid until its record has been flushed.
 */
#include "core/record/eto_block.h"

#include "core/standard/standard_record_steps.h"

namespace vapomir {

namespace chain = standard::detail;
using chain::two_at;
using chain::two_records;

void eto_block::add(const record& rec, double* eto)
{
    const auto& s = rec.station;
    if (!is_standard_method(s.method)) {
        *eto = historical_.historical_eto(rec);
        return;
    }
    // The lane is claimed only when waiting_ goes up below, so a refused record leaves it free for
    // the next one to overwrite.
    lane& l = lanes_[waiting_];
    if (!station_accepted(s) || !accept_standard(standard_station_of(s), rec.readings, s.options, l.inputs)) {
        *eto = no_value; // refused
        return;
    }
    l.method = s.method;
    l.readings = rec.readings;
    l.options = s.options;
    l.eto = eto;
    terms_.set_record(waiting_, l.inputs);
    if (++waiting_ == capacity)
        flush();
}

void eto_block::flush()
{
    // Rounded up to a pair: 3 waiting records work out 4 lanes. An even capacity keeps this within
    // the arrays.
    const std::size_t lanes = waiting_ + waiting_ % 2;
    terms_.work_out(lanes);
    // Marking the methods first means one balance pass for each method present, not one per
    // record.
    std::array<bool, all_method_count> method_waits{};
    for (std::size_t i = 0; i < waiting_; ++i) {
        prepare(i);
        if (lanes_[i].prepared)
            method_waits[static_cast<std::size_t>(lanes_[i].method)] = true;
    }
    for (std::size_t m = 0; m < all_method_count; ++m)
        if (method_waits[m])
            balance(static_cast<std::int16_t>(m), lanes);
    waiting_ = 0;
}

// A lane's record up to its energy balance: its choices and radiation go to the arrays.
void eto_block::prepare(std::size_t i)
{
    const chain::terms t = terms_.terms_at(i);
    lane& l = lanes_[i];
    // The steps run in this order and stop at the first failure, since each works on what the one
    // before it produced.
    l.prepared = choose_standard(l.method, l.readings, l.options, t, l.inputs) &&
                 chain::prepare_chain(l.inputs, method_of(l.method), t, result_) &&
                 chain::prepared_values_finite(result_);
    if (!l.prepared) {
        *l.eto = no_value; // refused, or not completed
        return;
    }
    // result_ is shared by all lanes, so what the balance needs is copied out before the next lane
    // overwrites it.
    const chain::energy_inputs<double> e = chain::energy_inputs_of(l.inputs, t, result_);
    energy_.ea[i] = e.ea;
    energy_.u2[i] = e.u2;
    energy_.rs[i] = e.rs;
    energy_.rs_rso[i] = e.rs_rso;
    energy_.g[i] = e.g;
}

// The energy balance of every lane with one method's equations; the prepared records
// of that method take their ETo from it. The other lanes' results are left unread.
void eto_block::balance(std::int16_t method, std::size_t lanes)
{
    const chain::method_forms& forms = method_of(method).forms();
    const auto& t = terms_;
    auto& a = energy_;
    for (std::size_t i = 0; i < lanes; i += 2) {
        const chain::energy_inputs<two_records> in{
            two_at(t.tmax, i),      two_at(t.tmin, i),       two_at(a.ea, i),
            two_at(a.u2, i),        two_at(a.rs, i),         two_at(a.rs_rso, i),
            two_at(a.g, i),         two_at(t.pressure, i),   two_at(t.exp_tmean, i),
            two_at(t.es_tmax, i),   two_at(t.es_tmin, i)};
        const chain::energy_terms<two_records> e = chain::energy_balance(forms.two, in);
        chain::put_two(a.eto, i, e.eto);
        chain::put_two(a.zero_when_finite, i, chain::energy_zero_when_finite(in, e));
    }
    for (std::size_t i = 0; i < waiting_; ++i) {
        const lane& l = lanes_[i];
        // Besides any other non-zero value, NaN also fails the comparison with 0, so a balance
        // that did not stay finite gives no_value.
        if (l.prepared && l.method == method)
            *l.eto = a.zero_when_finite[i] == 0 ? a.eto[i] : no_value;
    }
}

} // namespace vapomir
