#pragma once
// The record window's run of a fuzz input beside the tool's: it must end with the same
// status, and every point of its chart's series must stand on a row of its table.
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "station/table_writer.h"

namespace fuzz {

// `run(input, rows, options)` is the window's run of the daily or the hourly file; its
// notices are taken and dropped, as the window takes them.
template <class Options, class Run>
void check_window_rows(std::FILE* input, vapomir::files::table_writer rows, Options options, int status, Run run)
{
    options.notices = [](const vapomir::files::run_notice&) {};
    const auto window_status = run(input, rows, options);
    std::fclose(input);
    require(int(window_status) == status, "the window's run ends as the tool's");
    const auto table = rows.take_table();
    const auto series = rows.take_series();
    for (const auto& m : series.methods)
        for (const std::size_t row : m.row)
            require(row < table.rows(), "a point of the chart on a row of the table");
    require(!series.hourly || series.day_sums.size() == series.methods.size(), "daily sums per method");
}

} // namespace fuzz
