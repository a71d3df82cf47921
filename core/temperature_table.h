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

template <typename Value, Value (*make)(float)>
Value temperature_terms_of(float t)
{
    struct entry {
        std::uint32_t key; // the bits of the float temperature
        Value value;
    };
    constexpr std::size_t size = temperature_table_high - temperature_table_low + 1;
    static const auto table = [] {
        std::array<entry, size> e{};
        for (int i = temperature_table_low; i <= temperature_table_high; ++i) {
            // A reading of k tenths is held as float(k / 10.0), which is float(2k / 20.0):
            // both are the double nearest the same number.
            const float ti = static_cast<float>(i / 20.0);
            e[static_cast<std::size_t>(i - temperature_table_low)] = {std::bit_cast<std::uint32_t>(ti), make(ti)};
        }
        return e;
    }();
    // The position is only a guess; the key decides. NaN fails both comparisons.
    if (t >= -20.0f && t <= 50.0f) {
        const auto i = static_cast<std::size_t>(t * 20.0f + static_cast<float>(-temperature_table_low) + 0.5f);
        const entry& e = table[i];
        if (e.key == std::bit_cast<std::uint32_t>(t))
            return e.value;
    }
    return make(t);
}

} // namespace vapomir
