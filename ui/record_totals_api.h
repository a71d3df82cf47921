#pragma once
// ETo totals by period and the chart's thinning to one minimum-maximum pair per pixel
// column, as the record window uses them.
#include <optional>
#include <span>
#include <vector>

namespace vapomir {

struct civil_day {
    int year, month, day;
};
struct daily_eto {
    civil_day date;
    std::optional<double> eto; // nothing: missing or refused
};
enum class total_period { record, year, month, dekad }; // dekad: days 1-10, 11-20, 21-end
struct period_total {
    total_period kind;
    civil_day first, last;
    double sum_mm;
    int days_in_period;
    int days_with_value;
    int days_missing;
    bool complete() const { return days_missing == 0; }
};
// The totals of each period the days touch, in date order; `days` in date order.
std::vector<period_total> period_totals(std::span<const daily_eto> days, total_period kind);

struct min_max_column {
    double x_first, x_last;
    double min, max; // of the finite y in one pixel column
};
std::vector<min_max_column> decimate_min_max(std::span<const double> x, std::span<const double> y, double x_from,
                                             double x_to, int columns);

} // namespace vapomir
