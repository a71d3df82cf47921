/*
 * Turns each method's day series into totals by period, and those totals into labels and CSV text.
 * Day numbers become calendar dates in date order, then go through period_totals once for each
 * kind of period, and the results are joined in one list per method. The text functions work on
 * finished totals and change nothing. Labels and CSV share one date format, so a change to it
 * shows in both.
 */
#include "ui/record_totals.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "station/columns.h"
#include "core/schema/methods.h"
#include "core/text/dates.h"

namespace vapomir::ui {

namespace {

civil_day civil_of(double days)
{
    // The cast drops any fraction of a day, so 19548 and 19548.5 both give 2023-07-10.
    const std::chrono::year_month_day d = date_of_days_since_epoch(static_cast<std::int64_t>(days));
    return {int(d.year()), int(unsigned(d.month())), int(unsigned(d.day()))};
}

QString day_text(civil_day d)
{
    // The zero padding matters beyond looks: period_label takes the first seven characters as year
    // and month.
    return QStringLiteral("%1-%2-%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

QString kind_text(total_period kind)
{
    switch (kind) {
    case total_period::record: return QStringLiteral("record");
    case total_period::year: return QStringLiteral("year");
    case total_period::month: return QStringLiteral("month");
    case total_period::dekad: break;
    }
    return QStringLiteral("10-day");
}

QString shortest(double value)
{
    char buffer[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same double,
    // with a point in any locale; 32 characters are enough for any double.
    return QString::fromLatin1(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}

} // namespace

std::vector<daily_eto> days_of(const files::method_series& series)
{
    std::vector<std::size_t> order(series.day.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts positions rather than values, so that each day keeps its own ETo from the parallel
    // array. Rows of the same day stay in file order.
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return series.day[a] < series.day[b]; });
    std::vector<daily_eto> days;
    days.reserve(order.size());
    for (const std::size_t i : order) {
        const double eto = series.eto[i];
        // A value that is not finite becomes an empty one; the day itself stays in the list, so it
        // still opens its period and can mark the ends of the record.
        days.push_back({civil_of(series.day[i]), std::isfinite(eto) ? std::optional<double>(eto) : std::nullopt});
    }
    return days;
}

std::vector<method_totals> totals_of(const files::record_series& series, QString* problem)
{
    std::vector<method_totals> all;
    // An undated series gives an empty result and leaves `problem` untouched, so an empty list
    // alone does not mean an error.
    if (!series.dated)
        return all;
    try {
        for (const auto& method : series.days()) { // an hourly record's days are its periods' daily sums
            const auto days = days_of(method);
            method_totals t{method.method, {}};
            for (const auto kind :
                 {total_period::record, total_period::year, total_period::month, total_period::dekad}) {
                auto part = period_totals(days, kind);
                t.totals.insert(t.totals.end(), part.begin(), part.end());
            }
            all.push_back(std::move(t));
        }
    } catch (const std::invalid_argument& e) {
        if (problem)
            *problem = QStringLiteral("No totals: ") + QString::fromStdString(e.what()) +
                       QStringLiteral(" (a file of one station gives each day once).");
        // Drops the methods already totalled too: the caller gets totals for all methods or for
        // none.
        return {};
    }
    return all;
}

QString period_label(const period_total& t)
{
    switch (t.kind) {
    case total_period::record: return day_text(t.first) + QStringLiteral(" – ") + day_text(t.last);
    case total_period::year: return QString::number(t.first.year);
    case total_period::month: return day_text(t.first).left(7);
    case total_period::dekad: break;
    }
    return day_text(t.first).left(7) + QStringLiteral(" %1–%2").arg(t.first.day).arg(t.last.day);
}

QString completeness_text(const period_total& t)
{
    if (t.complete())
        return QStringLiteral("complete");
    return QStringLiteral("incomplete: %1 %2 missing").arg(t.days_missing).arg(t.days_missing == 1 ? "day" : "days");
}

QString method_display_name(const std::string& key)
{
    const auto method = vapomir::method_of_text(key);
    // A key that is not in the method list is shown as it stands.
    return method ? QString::fromUtf8(method_of(*method).name.data(), qsizetype(method_of(*method).name.size()))
                  : QString::fromStdString(key);
}

QString totals_csv(const std::vector<method_totals>& totals)
{
    QString text = QStringLiteral("method,period,first,last,eto_mm,days_in_period,days_with_value,days_missing,completeness\n");
    for (const auto& m : totals)
        for (const auto& t : m.totals)
            text += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9\n")
                        .arg(QString::fromStdString(m.method), kind_text(t.kind), day_text(t.first), day_text(t.last),
                             shortest(t.sum_mm))
                        .arg(t.days_in_period)
                        .arg(t.days_with_value)
                        .arg(t.days_missing)
                        .arg(completeness_text(t));
    return text;
}

} // namespace vapomir::ui
