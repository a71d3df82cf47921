/*
 * Counts rows by status and, for those that did not complete, by a reason stripped of its
 * row-specific parts, then writes the counts as one line. add() is the one place that changes the
 * counters and summary() just reads them. The status number is the index into both arrays, with
 * completed at 0.
 */
#include "station/run_tally.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vapomir::files {

void run_tally::add(record_status st, std::string_view message)
{
    ++rows_;
    const auto status = static_cast<std::size_t>(st);
    ++by_status_[status];
    if (st != record_status::completed)
        ++reasons_[status][kind_of(message)];
}

std::string run_tally::summary() const
{
    std::string text = std::to_string(rows_) + (rows_ == 1 ? " row: " : " rows: ") +
                       std::to_string(by_status_[0]) + " completed";
    // Starts at 1 because the completed rows are already written above, without reasons.
    for (std::size_t st = 1; st < by_status_.size(); ++st) {
        if (by_status_[st] == 0)
            continue;
        text += ", " + std::to_string(by_status_[st]) + " " + std::string(record_status_names[st]) + " (";
        std::vector<std::pair<std::string, long>> kinds(reasons_[st].begin(), reasons_[st].end());
        // The map hands the kinds over in alphabetical order, and a stable sort keeps that order
        // between equal counts.
        std::ranges::stable_sort(kinds, [](const auto& a, const auto& b) { return a.second > b.second; });
        for (std::size_t i = 0; i < kinds.size() && i < shown_reasons; ++i)
            text += (i ? ", " : "") + std::to_string(kinds[i].second) + " " + kinds[i].first;
        // Counts kinds left out, not rows: seven kinds give five shown and "2 other reasons".
        if (kinds.size() > shown_reasons)
            text += ", " + std::to_string(kinds.size() - shown_reasons) +
                    (kinds.size() - shown_reasons == 1 ? " other reason" : " other reasons");
        text += ")";
    }
    return text;
}

std::string run_tally::kind_of(std::string_view message)
{
    std::string kind(message.substr(0, message.find("; ")));
    if (const auto quote = kind.find(": \""); quote != std::string::npos)
        kind = kind.substr(0, quote) + kind.substr(kind.rfind('"') + 1); // "tmax is not a number"
    // The longest rule goes first; otherwise "rh: Value must be between" would be cut to "rh:
    // Value out of range".
    for (const std::string_view rule : {": Value must be between", " must be between", " should be between"})
        if (const auto at = kind.find(rule); at != std::string::npos)
            kind = kind.substr(0, at) + " out of range";
    // The space after the period keeps a decimal such as 0.5 from ending the text.
    if (const auto period = kind.find(". "); period != std::string::npos)
        kind.resize(period);
    for (const std::string_view limit : {" N = ", " Ra = "}) // the day's own limit
        if (const auto at = kind.find(limit); at != std::string::npos)
            kind.resize(at);
    if (!kind.empty() && kind[0] >= 'A' && kind[0] <= 'Z')
        kind[0] = static_cast<char>(kind[0] - 'A' + 'a');
    return kind.empty() ? "no reason given" : kind;
}

} // namespace vapomir::files
