#pragma once
// ETo totals of a computed record by period, for the totals view, its CSV and the bars.
#include <QString>
#include <vector>

#include "station/record_table.h"
#include "ui/record_totals_api.h"

namespace vapomir::ui {

// The days of one method's series in date order, with their ETo or nothing.
std::vector<daily_eto> days_of(const files::method_series& series);

struct method_totals {
    std::string method;
    std::vector<period_total> totals; // the record, then years, months and 10-day periods
};
// Nothing, with the reason in `problem`, when the days cannot be totalled: a day given
// twice (two stations in one file, or a repeated row) has no single value to add up.
std::vector<method_totals> totals_of(const files::record_series& series, QString* problem = nullptr);

// "2023", "2023-07", "2023-07 11–20" or "2023-07-10 – 2024-07-09" for the whole record.
QString period_label(const period_total& total);
// "complete", or "incomplete: 3 days missing".
QString completeness_text(const period_total& total);
// A method key's name in the method list ("penman-monteith" → "Penman Monteith").
QString method_display_name(const std::string& key);
// The totals as CSV, one row per method and period.
QString totals_csv(const std::vector<method_totals>& totals);

} // namespace vapomir::ui
