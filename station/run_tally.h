#pragma once
// The line that sums a batch run up on standard error: the rows by status, and the
// reasons of those that did not complete, counted by kind.
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "core/record/record.h"

namespace vapomir::files {

// Counts of the rows by status and reason, for the line that sums up a run.
class run_tally {
public:
    void add(record_status st, std::string_view message);
    // "365 rows: 359 completed, 6 refused (4 no value for wind, 2 sunshine above the day length)".
    std::string summary() const;

private:
    static constexpr std::size_t shown_reasons = 5;
    // The first reason of a message, without the texts and numbers that differ from
    // row to row: "No value for wind; ..." counts as "no value for wind".
    static std::string kind_of(std::string_view message);

    long rows_ = 0;
    std::array<long, record_status_names.size()> by_status_{};
    std::array<std::map<std::string, long>, record_status_names.size()> reasons_;
};

} // namespace vapomir::files
