#include "core/eto_block.h"

#include "core/standard_record_steps.h"
#include "core/vector_math.h"

namespace vapomir {

void eto_block::add(const record& rec, double* eto)
{
    const auto& s = rec.station;
    if (!is_standard_method(s.method)) {
        *eto = historical_.run(rec).eto;
        return;
    }
    lane& l = lanes_[waiting_];
    if (!station_accepted(s) || !accept_standard(standard_station_of(s), rec.readings, s.options, l.inputs)) {
        *eto = no_value; // refused
        return;
    }
    l.method = s.method;
    l.readings = rec.readings;
    l.options = s.options;
    l.eto = eto;
    if (++waiting_ == capacity)
        flush();
}

void eto_block::flush()
{
    const std::size_t n = waiting_;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = arguments_[i] = standard::detail::arguments_of(lanes_[i].inputs);
        in_.tmax[i] = a.tmax_exponent;
        in_.tmin[i] = a.tmin_exponent;
        in_.tmean[i] = a.tmean_exponent;
        in_.pressure_base[i] = a.pressure_base;
        in_.phi[i] = a.phi;
    }
    vmath::exp(in_.tmax.data(), out_.exp_tmax.data(), n);
    vmath::exp(in_.tmin.data(), out_.exp_tmin.data(), n);
    vmath::exp(in_.tmean.data(), out_.exp_tmean.data(), n);
    vmath::pow(in_.pressure_base.data(), standard::detail::pressure_exponent, out_.pressure_power.data(), n);
    vmath::sin(in_.phi.data(), out_.sin_phi.data(), n);
    vmath::cos(in_.phi.data(), out_.cos_phi.data(), n);
    for (std::size_t i = 0; i < n; ++i)
        in_.cos_ws[i] = standard::detail::cos_sunset(arguments_[i], out_.sin_phi[i], out_.cos_phi[i]);
    vmath::acos(in_.cos_ws.data(), out_.sunset_angle.data(), n);
    for (std::size_t i = 0; i < n; ++i)
        finish(i);
    waiting_ = 0;
}

void eto_block::finish(std::size_t i)
{
    const standard::detail::function_values v{out_.exp_tmax[i],  out_.exp_tmin[i],       out_.exp_tmean[i],
                                              out_.pressure_power[i], out_.sin_phi[i], out_.cos_phi[i],
                                              in_.cos_ws[i],     out_.sunset_angle[i]};
    lane& l = lanes_[i];
    *l.eto = standard_eto(l.method, l.readings, l.options, standard::detail::terms_of(arguments_[i], v), l.inputs,
                          result_);
}

} // namespace vapomir
