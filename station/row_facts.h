#pragma once
// What a run knows of each row it gives besides the row's cells, for a face that keeps
// rows typed (the record window's table, chart and totals): no cell is read back.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "core/text/dates.h"

namespace vapomir::files {

struct row_facts {
    std::int16_t method = 0;
    bool completed = false;
    std::string_view message; // why the row was not completed
    // ETo (mm for the row's day, month or period) as its cell reads, NaN without one.
    double eto = std::numeric_limits<double>::quiet_NaN();
    // Days with a date column (daily mode), or the period's stamp: the row's date as read.
    bool dated = false;
    std::optional<date_time> when;
    int day_no = 0;           // the day of the year a daily row was calculated for; 0: none
    bool flagged = false;     // the row's readings carry quality flags
    std::string_view station; // periods: the row's station cell
};

// A writer that takes the facts of each row before the row ends.
template <class Writer>
concept keeps_row_facts = requires(Writer& w, const row_facts& f) { w.facts(f); };

} // namespace vapomir::files
