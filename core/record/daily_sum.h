#pragma once
// Daily sums of hourly (or shorter) ETo: one per station and calendar day of the stamps'
// clock, a period counted in the day of its middle (the hour ending at midnight closes
// the day before). A day is complete only with every one of its periods calculated; a
// day with a period missing or refused is reported as refused with those periods named,
// never as a short sum.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/standard/hourly.h"

namespace vapomir {

struct day_sum {
    std::string station;
    int year = 1970, month = 1, day = 1;
    bool complete = false;
    double eto = 0;      // mm/d, the sum of the day's periods; NaN when not complete
    int periods = 0;     // the periods summed (all of them when complete) or calculated
    std::string reason;  // why not complete: "missing 03:00-04:00, 04:00-05:00; refused 12:00-13:00"
};

class daily_sums {
public:
    // Every period of the run is period_minutes long (a whole divisor of an hour).
    explicit daily_sums(int period_minutes);
    // A period of a station, in any order: its ETo (mm per period) when completed.
    void add(std::string_view station, const hourly::period& p, bool completed, double eto);
    // The days in the order their stations first came, each station's days in date order.
    std::vector<day_sum> days() const;

private:
    enum class state : std::uint8_t { missing, calculated, refused, repeated };
    struct day_periods {
        std::vector<state> states;
        std::vector<double> eto;
    };
    day_sum sum_of(std::size_t station, std::int64_t day, const day_periods& d) const;

    int minutes_;
    std::vector<std::string> stations_;
    std::map<std::string, std::size_t, std::less<>> station_index_;
    std::map<std::pair<std::size_t, std::int64_t>, day_periods> days_;
};

} // namespace vapomir
