/*
 * Decides which readings count, from the method's weather flags on one side and the instruments at
 * hand on the other. The sets are indexed by parameter, so callers can test them in step with the
 * readings.
 */
#include "core/reading_use.h"

namespace vapomir {

method_weather weather_of(std::int16_t method)
{
    // An unknown method, or one outside the historical family, gets empty flags, which leaves only
    // tmax and tmin in use.
    const method_info* m = find_method(method);
    return m && m->family == method_family::historical ? m->weather : method_weather{};
}

reading_set readings_used(std::int16_t method, instruments with)
{
    const method_weather w = weather_of(method);
    reading_set used{};
    used[p_tmax] = used[p_tmin] = true;
    if (w.humidity) {
        used[p_tdry] = used[p_twet] = with.psychrometer;
        used[p_rh] = !with.psychrometer;
    }
    // Without a radiation instrument Rs comes from the sunshine hours.
    used[p_sunshine] = w.sunshine || (w.solar_radiation && !with.radiation);
    used[p_radiation] = w.solar_radiation && with.radiation;
    used[p_wind] = w.wind;
    return used;
}

reading_set method_readings(std::int16_t method)
{
    // Two extremes are enough, since the psychrometer and the radiation instrument switch separate
    // readings.
    const reading_set plain = readings_used(method, {false, false});
    const reading_set equipped = readings_used(method, {true, true});
    reading_set either{};
    for (std::size_t i = 0; i < either.size(); ++i)
        either[i] = plain[i] || equipped[i];
    return either;
}

reading_set instrument_readings(instruments with)
{
    reading_set provided;
    provided.fill(true);
    provided[p_tdry] = provided[p_twet] = with.psychrometer;
    provided[p_rh] = !with.psychrometer;
    provided[p_radiation] = with.radiation;
    return provided;
}

} // namespace vapomir
