#pragma once
// Which readings a calculation uses: the weather each method takes and the readings
// the station's instruments provide. The window shows and enables its reading rows
// by these, the batch tool asks a row for exactly these readings, and the details
// table leaves out what a method does not use.
#include <array>
#include <cstdint>

#include "core/historical/calc.h"

namespace vapomir {

// One flag per reading, by parameter index.
using reading_set = std::array<bool, param_count>;

// The instruments that change where a quantity comes from.
struct instruments {
    bool psychrometer = false; // humidity from dry and wet bulb instead of relative humidity
    bool radiation = false;    // solar radiation measured instead of worked out from sunshine
};

// For a method index; nothing beyond the temperatures for an index outside the list.
method_weather weather_of(std::int16_t method);

// The readings a calculation with this method and these instruments reads.
reading_set readings_used(std::int16_t method, instruments with);
// The readings the method reads with one set of instruments or another: the rows the
// window shows for it.
reading_set method_readings(std::int16_t method);
// The readings the instruments provide, whatever the method: the rows the window lets
// the user edit (the dry and wet bulb with a psychrometer, relative humidity without,
// the radiation reading with a radiation instrument, the others always).
reading_set instrument_readings(instruments with);

// The same two for the main window, whose standard methods take the readings it has
// always taken (humidity, sunshine or radiation, wind) as the combination methods do;
// a historical method reads what readings_used and method_readings give.
reading_set window_readings_used(std::int16_t method, instruments with);
reading_set window_method_readings(std::int16_t method);

} // namespace vapomir
