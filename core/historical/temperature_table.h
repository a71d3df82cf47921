#pragma once
// Terms of a temperature that every calculation takes again (a saturation pressure, a
// fourth power in kelvin), worked out once for every temperature a reading or the mean
// of two readings usually holds: -20 to 50 °C in twentieths. A table value is made by
// the very function that gives it, so it is that value bit for bit; a temperature the
// table does not hold, to the last bit, is worked out.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace vapomir {

inline constexpr int temperature_table_low = -20 * 20;  // in twentieths of a degree
inline constexpr int temperature_table_high = 50 * 20;

template <typename Value>
struct temperature_entry {
    std::uint32_t key; // the bits of the float temperature
    Value value;
};

template <typename Value>
using temperature_table = std::array<temperature_entry<Value>, temperature_table_high - temperature_table_low + 1>;

// Out of line, so that a lookup stays small enough to be inlined where it is taken.
template <typename Value, Value (*make)(float)>
[[gnu::noinline]] temperature_table<Value> make_temperature_table()
{
    temperature_table<Value> e{};
    for (int i = temperature_table_low; i <= temperature_table_high; ++i) {
        // A reading of k tenths is held as float(k / 10.0), which is float(2k / 20.0):
        // both are the double nearest the same number.
        const float ti = static_cast<float>(i / 20.0);
        e[static_cast<std::size_t>(i - temperature_table_low)] = {std::bit_cast<std::uint32_t>(ti), make(ti)};
    }
    return e;
}

template <typename Value, Value (*make)(float)>
[[gnu::always_inline]] inline Value temperature_terms_of(float t)
{
    static const temperature_table<Value> table = make_temperature_table<Value, make>();
    // The position is only a guess; the key decides. NaN fails both comparisons.
    constexpr float lowest = temperature_table_low / 20.0f, highest = temperature_table_high / 20.0f;
    if (t >= lowest && t <= highest) {
        const int i = static_cast<int>(t * 20.0f + static_cast<float>(-temperature_table_low) + 0.5f);
        const temperature_entry<Value>& e = table[static_cast<std::size_t>(i)];
        if (e.key == std::bit_cast<std::uint32_t>(t))
            return e.value;
    }
    return make(t);
}

} // namespace vapomir
