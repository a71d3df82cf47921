#pragma once
// The columns' units of --units, for the daily and the hourly run: the words of the
// option read once for the tool and the record window (station/run_request.h).
#include <string>

#include "station/batch_run.h"
#include "station/hourly_run.h"

namespace vapomir::files {

// --units COL=UNIT,... of a daily or monthly file: the wind in one of the core's wind
// units goes to the calculation as --wind-unit does, every other column is converted
// on reading. The reason the text cannot be used, or an empty text.
std::string to_units(const std::string& text, station& d);

// --units COL=UNIT,... of an hourly file: every reading of the core's hourly table and
// the altitude, converted on reading. The reason the text cannot be used, or an empty text.
std::string to_hourly_units(const std::string& text, hourly_run_options& h);

} // namespace vapomir::files
