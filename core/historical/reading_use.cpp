/*
 * Turns a method index and the station's instruments into one flag per reading. The method queries
 * first look up the weather a method takes, by one of two rules that differ for methods outside
 * the historical family, and readings_of_weather then maps it to flags. instrument_readings alone
 * ignores the method.
 */
#include "core/historical/reading_use.h"

namespace vapomir {

method_weather weather_of(std::int16_t method)
{
    const method_info* m = find_method(method);
    // A listed method of another family gets the same empty weather as an unknown index, which
    // leaves just tmax and tmin.
    return m && m->family == method_family::historical ? m->weather : method_weather{};
}

namespace {

reading_set readings_of_weather(method_weather w, instruments with)
{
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

method_weather window_weather(std::int16_t method)
{
    const method_info* m = find_method(method);
    return m ? m->weather : method_weather{};
}

reading_set either_instruments(method_weather w)
{
    // The psychrometer moves only the humidity flags and the radiation instrument only sunshine
    // and radiation, so these two extremes cover the mixed cases too.
    const reading_set plain = readings_of_weather(w, {false, false});
    const reading_set equipped = readings_of_weather(w, {true, true});
    reading_set either{};
    for (std::size_t i = 0; i < either.size(); ++i)
        either[i] = plain[i] || equipped[i];
    return either;
}

} // namespace

reading_set readings_used(std::int16_t method, instruments with)
{
    return readings_of_weather(weather_of(method), with);
}

reading_set window_readings_used(std::int16_t method, instruments with)
{
    return readings_of_weather(window_weather(method), with);
}

reading_set window_method_readings(std::int16_t method)
{
    return either_instruments(window_weather(method));
}

reading_set method_readings(std::int16_t method)
{
    return either_instruments(weather_of(method));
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
