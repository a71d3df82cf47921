#pragma once
// Terms that depend only on the day of the year, worked out once for days 1-366 by the
// very function that gives them, so a table value is bit for bit the value itself.
#include <array>
#include <cstddef>

namespace vapomir {

// make(day) for any day; from a table filled on first use for days 1-366.
template <typename Terms, typename Day, Terms (*make)(Day)>
Terms day_terms_of(Day day)
{
    static const auto table = [] {
        std::array<Terms, 367> t{};
        for (Day d = 1; d <= 366; ++d)
            t[static_cast<std::size_t>(d)] = make(d);
        return t;
    }();
    if (day >= 1 && day <= 366)
        return table[static_cast<std::size_t>(day)];
    return make(day);
}

} // namespace vapomir
