#pragma once
// The writer a run gives its rows to when a window keeps them: each cell as the CSV
// writer would write it (without the quoting), and each method's ETo series from the
// rows' facts, so nothing is read back from text.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/record/daily_sum.h"
#include "station/record_table.h"
#include "station/row_facts.h"

namespace vapomir::files {

class table_writer {
public:
    // Rows of days or months.
    table_writer() = default;
    // Rows of periods of `period_minutes`, summed into calendar days as the tool sums them.
    table_writer(int period_minutes, hourly::hour_label label);

    void field(std::string_view text);
    void empty_field() { field({}); }
    void number(float value);
    void number(double value);
    void integer(long value);
    void facts(const row_facts& f);
    void end_row();
    // A CSV writer's, which a run calls: cells have no delimiter and nothing can fail.
    void set_delimiter(char) {}
    bool flush() { return true; }
    bool failed() const { return false; }

    // What the run wrote, once it has ended.
    output_table take_table();
    record_series take_series();

private:
    method_series& series_of(std::int16_t method);
    void add_day(const row_facts& f);
    void add_period(const row_facts& f);

    output_table table_;
    bool header_done_ = false;
    std::vector<std::string> header_cells_;
    record_series series_;
    std::map<std::int16_t, std::size_t> by_method_;
    std::vector<daily_sums> sums_; // of periods, per method
    hourly::hour_label label_ = hourly::hour_label::end;
};

} // namespace vapomir::files
