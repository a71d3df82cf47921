#include "core/historical/calc.h"

#include <utility>

#include "core/historical/calc_steps.h"
#include "core/historical/constants.h"
#include "core/text/dates.h"
#include "core/historical/et_basic.h"
#include "core/text/format.h"
#include "core/historical/hargreaves.h"
#include "core/historical/mod_penman.h"
#include "core/historical/net_radiation.h"
#include "core/historical/open_water.h"
#include "core/historical/penman.h"
#include "core/historical/penman_monteith.h"
#include "core/historical/precision.h"
#include "core/text/text_number.h"

namespace vapomir {

std::optional<param> reading_of(quantity q)
{
    switch (q) {
    case quantity::minimum_temperature: return p_tmin;
    case quantity::wet_bulb: return p_twet;
    case quantity::sunshine: return p_sunshine;
    case quantity::latitude:
    case quantity::altitude: break;
    }
    return std::nullopt;
}

std::optional<calc_warning> check_location(float latitude, float altitude)
{
    // Above 58 degrees the day length can reach zero and the sunshine ratio is undefined.
    if (latitude < 0 || latitude >= 58)
        return calc_warning{warning_kind::location, "Value for latitude must be between 0 - 58°",
                            quantity::latitude};
    if (altitude < 0 || altitude > 5000)
        return calc_warning{warning_kind::location, "Value for altitude must be between 0 - 5000m",
                            quantity::altitude};
    return std::nullopt;
}

std::string range_warning(const std::string& name, float low, float high)
{
    return "The value for " + name + "\n\r" + "should be between " + format_number(low, "0.0") +
           " and " + format_number(high, "0.0");
}

namespace {

// A reading is its tenths value divided by 10, held at 32 bits.
float reading(const calc_inputs& in, param p)
{
    return hold(in.par_tenths[static_cast<std::size_t>(p)] / 10.0);
}

std::string error_text(const calc_error& e, const calc_inputs& in)
{
    // Only the psychrometer can give a negative vapour pressure from readings in range.
    if (e.cause() == calc_fault::negative_vapour_pressure && in.psychrometer)
        return "The vapour pressure worked out from the psychrometer readings is negative: "
               "the wet bulb is too far below the dry bulb for this method.\n"
               "Check the dry-bulb and wet-bulb readings.";
    return "The calculation could not be completed (" + std::string(e.what()) + ").\n"
           "Check the readings and the station's latitude and altitude.";
}

// One calculation, step by step: location, temperatures, humidity, radiation, method.
// Each step adds to the result (and to the steps record when the caller asked for one);
// a step that raises a warning ends the calculation, keeping what the earlier steps
// put into the result.
class pipeline {
public:
    pipeline(const calc_inputs& in, float latitude, float altitude, calc_result& r, calc_steps* steps,
             place_memo* place)
        : in_(in), r_(r), steps_(steps), place_(place), latitude_(latitude), altitude_(altitude)
    {
    }

    void run()
    {
        if (locate() && check_temperatures()) {
            humidity();
            if (radiation())
                method();
        }
    }

    void fail(const calc_error& e)
    {
        r_.outcome = calc_outcome::error;
        r_.fault = e.cause();
        r_.error_text = error_text(e, in_);
    }

private:
    bool stop(calc_warning w)
    {
        r_.outcome = calc_outcome::warning;
        r_.warning = std::move(w);
        return false;
    }

    bool stop(const std::string& name, float low, float high, quantity at_fault)
    {
        return stop({warning_kind::range, range_warning(name, low, high), at_fault});
    }

    // Latitude, altitude and the day number.
    bool locate()
    {
        const float lat = latitude_;
        if (auto w = check_location(lat, altitude_))
            return stop(std::move(*w));
        phi_ = latitude_radians(lat);
        if (in_.south)
            phi_ = -phi_;
        day_no_ = in_.monthly ? mid_month_day(in_.date_value) : in_.date_value;
        r_.day_no = day_no_;
        if (steps_)
            steps_->latitude = lat;
        return true;
    }

    bool check_temperatures()
    {
        tmax_ = reading(in_, p_tmax);
        tmin_ = reading(in_, p_tmin);
        if (tmin_ > tmax_)
            return stop("Minimum Temperature", -20, tmax_, quantity::minimum_temperature);
        twet_ = reading(in_, p_twet);
        tdry_ = reading(in_, p_tdry);
        if (steps_) {
            steps_->twet = twet_;
            steps_->tdry = tdry_;
        }
        // Checked even without a psychrometer: a stale wet bulb above the dry bulb still stops.
        if (twet_ > tdry_)
            return stop("Wet Bulb Temperature", -20, tdry_, quantity::wet_bulb);
        return true;
    }

    // Actual vapour pressure and relative humidity.
    void humidity()
    {
        if (in_.psychrometer) {
            ea_ = hold(psychro_vap_press(twet_, tdry_, pressure()));
            rh_ = hold(static_cast<double>(ea_) / sat_vap_press(tdry_) * 100);
            // A wet bulb far below the dry bulb gives a negative ea. The humidity shown
            // stops at 0 %, but ea keeps its sign: the methods that take humidity then
            // meet an error the user is told about, while Hargreaves still completes.
            if (rh_ < 0)
                rh_ = 0;
            r_.rh_tenths = to_int16_even(static_cast<double>(rh_) * 10);
        } else {
            rh_ = reading(in_, p_rh);
            const day_saturation sat = saturation();
            ea_ = hold((static_cast<double>(sat.at_tmax) + sat.at_tmin) * (static_cast<double>(rh_) / 100) / 2);
        }
        if (steps_)
            steps_->ea = ea_;
    }

    // The saturation pressures at Tmax and Tmin: worked out where a step first takes
    // them, then handed on, so no step works them out again.
    day_saturation saturation()
    {
        if (!saturation_)
            saturation_ = saturation_of(tmax_, tmin_);
        return *saturation_;
    }

    // The FAO modified Penman takes the one at Tmin alone: with a psychrometer nothing
    // before it needed the one at Tmax, and it is not worked out for it.
    float saturation_at_tmin() { return saturation_ ? saturation_->at_tmin : sat_vap_press(tmin_); }

    // Ra, day length, relative sunshine and solar radiation.
    bool radiation()
    {
        const float sunshine = reading(in_, p_sunshine);
        if (steps_)
            steps_->sunshine = sunshine;
        if (place_)
            place_->radiation(day_no_, phi_, ra_, max_sun_);
        else
            extra_radiation(day_no_, phi_, ra_, max_sun_);
        sun_ratio_ = hold(static_cast<double>(sunshine) / max_sun_);
        if (sun_ratio_ > 1)
            return stop("Sunshine hours", 0, max_sun_, quantity::sunshine);
        if (in_.radiation) {
            rs_ = reading(in_, p_radiation);
        } else {
            rs_ = angstrom_radiation(sun_ratio_, ra_, static_cast<float>(k::angstrom_a),
                                     static_cast<float>(k::angstrom_b));
            r_.rs_tenths = to_int16_even(static_cast<double>(rs_) * 10);
        }
        return true;
    }

    // Net radiation with the clear-sky radiation of the Angstrom coefficients and the
    // albedo 0.23, as Penman-Monteith and open water both take it.
    float grass_net_radiation(float pressure)
    {
        const float rso = clear_sky_radiation(static_cast<float>(k::angstrom_a), static_cast<float>(k::angstrom_b), ra_);
        const net_radiation_steps net = net_radiation_chain(rs_, rso, ea_, tmax_, tmin_, static_cast<float>(k::albedo));
        if (steps_) {
            steps_->pressure = pressure;
            steps_->rso = rso;
            steps_->net_radiation = net;
        }
        return net.rn;
    }

    float mm_net_radiation(const net_radiation_steps& net, float pressure)
    {
        if (steps_) {
            steps_->pressure = pressure;
            steps_->net_radiation = net;
        }
        return net.rn;
    }

    template <typename Steps>
    float keep(const Steps& chain)
    {
        if (steps_)
            steps_->method = chain;
        return chain.eto;
    }

    // The atmospheric pressure at the station's altitude.
    float pressure() { return place_ ? place_->pressure(altitude_) : atm_pressure(altitude_); }

    float run_method(float wind)
    {
        if (in_.method == m_hargreaves) { // it takes no pressure; the details show it all the same
            if (steps_)
                steps_->pressure = pressure();
            return keep(hargreaves_chain(ra_, tmax_, tmin_));
        }
        const float pressure = this->pressure();
        switch (in_.method) {
        case m_penman_monteith: {
            const float rn = grass_net_radiation(pressure);
            return keep(penman_monteith_chain(pressure, tmax_, tmin_, saturation(), ea_, wind, rn));
        }
        case m_fao_penman: {
            const float rn = mm_net_radiation(net_rad_mod_penman_chain(rs_, sun_ratio_, ea_, tmax_, tmin_), pressure);
            const float rs_mm = radiation_as_evaporation(rs_);
            if (steps_)
                steps_->rs_mm = rs_mm;
            return keep(mod_penman_chain(pressure, tmax_, tmin_, saturation_at_tmin(), ea_, wind, rs_mm, rn));
        }
        case m_penman: {
            const float rn = mm_net_radiation(net_rad_penman_chain(rs_, sun_ratio_, ea_, tmax_, tmin_), pressure);
            return keep(penman_chain(pressure, tmax_, tmin_, ea_, wind, rn));
        }
        case m_open_water: { // the same net radiation as grass, albedo 0.23 included
            const float rn = grass_net_radiation(pressure);
            return keep(open_water_chain(pressure, tmax_, tmin_, ea_, wind, rn));
        }
        default:
            throw calc_error("the method is not one of the five in the list", calc_fault::unknown_method);
        }
    }

    // Wind, pressure and the method's ETo; then the completed result.
    void method()
    {
        const float wind = reading(in_, p_wind);
        r_.eto = run_method(wind);
        if (in_.monthly) // the month's total must fit a 32-bit float too, or the caption could not show it
            (void)hold(static_cast<double>(days_in_month(month_for_day(day_no_), 91)) * r_.eto);
        r_.outcome = calc_outcome::completed;
        r_.lat_rad = phi_;
        r_.altitude = altitude_;
        r_.tmax = tmax_;
        r_.tmin = tmin_;
        r_.rh = rh_;
        r_.sun_ratio = sun_ratio_;
        r_.max_sun = max_sun_;
        r_.ra = ra_;
        r_.rs = rs_;
        r_.wind_run = wind;
        r_.soil_heat_flux = 0;
    }

    const calc_inputs& in_;
    calc_result& r_;
    calc_steps* steps_;
    place_memo* place_;
    std::int16_t day_no_ = 0;
    float latitude_ = 0, altitude_ = 0, phi_ = 0, tmax_ = 0, tmin_ = 0, tdry_ = 0, twet_ = 0;
    float ea_ = 0, rh_ = 0, ra_ = 0, max_sun_ = 0, sun_ratio_ = 0, rs_ = 0;
    std::optional<day_saturation> saturation_;
};

// A result as a new one is; its texts keep their buffers.
void clear(calc_result& r)
{
    r.outcome = calc_outcome::error;
    r.warning.kind = warning_kind::range;
    r.warning.text.clear();
    r.warning.at_fault = quantity::latitude;
    r.error_text.clear();
    r.fault = calc_fault::invalid_operation;
    r.day_no.reset();
    r.rh_tenths.reset();
    r.rs_tenths.reset();
    r.lat_rad = r.altitude = r.tmax = r.tmin = r.rh = r.sun_ratio = 0;
    r.max_sun = r.ra = r.rs = r.wind_run = r.soil_heat_flux = r.eto = 0;
}

} // namespace

calc_result calc_eto(const calc_inputs& in, calc_steps* steps)
{
    return calc_eto(in, to_float_saturating(leading_number(in.latitude_text)),
                    to_float_saturating(leading_number(in.altitude_text)), steps);
}

calc_result calc_eto(const calc_inputs& in, float latitude, float altitude, calc_steps* steps)
{
    calc_result r;
    calc_eto(in, latitude, altitude, r, steps);
    return r;
}

void calc_eto(const calc_inputs& in, float latitude, float altitude, calc_result& r, calc_steps* steps,
              place_memo* place)
{
    clear(r);
    pipeline p(in, latitude, altitude, r, steps, place);
    try {
        p.run();
    } catch (const calc_error& e) {
        // What was derived before the fault (day number, humidity) stays, as for a warning.
        p.fail(e);
    }
}

} // namespace vapomir
