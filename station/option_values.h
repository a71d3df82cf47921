#pragma once
// The batch tool's options that the command line and the record window both turn into
// run options: the columns' units and the hourly run's own, read the same way for both
// so that a window's run and the tool's give the same bytes.
#include <optional>
#include <string>

#include "station/batch_run.h"
#include "station/hourly_run.h"

namespace vapomir::files {

// --units COL=UNIT,... of a daily or monthly file: the wind in one of the core's wind
// units goes to the calculation as --wind-unit does, every other column is converted
// on reading. The reason the text cannot be used, or an empty text.
std::string to_units(const std::string& text, station& d);

// The hourly run's options as the command line gives them.
struct hourly_option_values {
    std::string units; // --units COL=UNIT,...
    std::optional<double> longitude;
    double utc_offset = 0;
    std::string hour_label = "end";
    int period_minutes = 60;
    double night_rs_rso = 0.8;
    std::string sum; // empty or "daily"
};

// The hourly run's options from its own values and the daily run's checked ones; the
// text of the first unusable value otherwise.
std::string to_hourly_options(const hourly_option_values& v, const run_options& daily, hourly_run_options& h);

} // namespace vapomir::files
