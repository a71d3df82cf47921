#pragma once
// Every method the program offers, one row each: its names, its family, the periods it
// calculates, whether it gives ETo or ETr, the weather and readings it takes and the
// details rows it fills. The window's list, the batch tool's --method, the Python
// package and the core's dispatch all read this table; a method is added here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/schema/details_rows.h"
#include "core/schema/record_schema.h"

namespace vapomir {

namespace standard::detail {
struct method_forms; // the equations a standard method differs by (standard_chain.h)
}

// Method index: the position in the list, and the number --method and Python take.
enum method_index : std::int16_t {
    m_hargreaves = 0, m_penman_monteith = 1, m_fao_penman = 2, m_penman = 3, m_open_water = 4,
    m_fao56 = 5, m_asce_short = 6, m_asce_tall = 7,
};

enum class method_family : std::uint8_t {
    historical, // the program's own five methods, bit for bit as they have always calculated
    standard,   // FAO-56 and ASCE-EWRI 2005, in double precision
};
// The reference surface of the result: grass (ETo) or alfalfa (ETr).
enum class method_result : std::uint8_t { eto, etr };

// The periods a method calculates: hours (and shorter periods), days, months.
using period_mask = std::uint8_t;
inline constexpr period_mask period_daily = 1, period_monthly = 2, period_hourly = 4;

// The weather a method takes besides the day's maximum and minimum temperature.
struct method_weather {
    bool humidity = false;        // actual vapour pressure
    bool sunshine = false;        // relative sunshine n/N
    bool solar_radiation = false; // Rs, and with it net radiation and soil heat flux
    bool wind = false;            // wind run
};

struct method_info {
    std::string_view key;  // "penman-monteith": the command line's and Python's name
    std::string_view name; // "Penman Monteith": the name in the method list
    method_family family;
    period_mask periods;
    method_result result;
    method_weather weather;
    reading_mask readings; // every reading the method reads (and checks the range of)
    details_mask details;  // every details row it may fill (some only with the readings given)
    bool grass_resistances; // whether 70 s/m and 208/u2 describe its reference surface
    // The equations of a standard method; null for a historical one.
    const standard::detail::method_forms& (*forms)();
};

namespace standard::detail {
const method_forms& fao56_forms();
const method_forms& asce_short_forms();
const method_forms& asce_tall_forms();
} // namespace standard::detail

namespace method_rows {
// A historical method reads the window's eight readings (every one given is range-checked
// as the window's box would check it), Hargreaves the temperatures alone (the dry and wet
// bulb too: a wet bulb above the dry bulb stops every historical method); a standard
// method reads every column.
inline constexpr reading_mask window_readings = (reading_mask{1} << param_count) - 1;
inline constexpr reading_mask window_temperatures =
    reading_bit(p_tmax) | reading_bit(p_tmin) | reading_bit(p_tdry) | reading_bit(p_twet);
inline constexpr reading_mask every_reading = (reading_mask{1} << all_reading_count) - 1;
inline constexpr method_weather temperatures_only{};
inline constexpr method_weather all_weather{true, true, true, true};
using enum details_row;
inline constexpr details_mask historical_rows = rows_of(method, latitude, altitude, date, tmax, tmin,
                                                        extraterrestrial_radiation, eto);
// The combination methods add the weather they take, and the soil heat flux with the net radiation.
inline constexpr details_mask combination_rows =
    historical_rows | rows_of(rh, sunshine, solar_radiation, wind_run, soil_heat_flux);
inline constexpr details_mask standard_rows =
    combination_rows | rows_of(net_shortwave, net_longwave, net_radiation, slope, psychrometric_constant,
                               saturation_vapour_pressure, mean_vapour_pressure);
inline constexpr details_mask resistance_rows = rows_of(canopy_resistance, aerodynamic_resistance);
inline constexpr period_mask day_or_month = period_daily | period_monthly;
inline constexpr period_mask hour_day_or_month = period_hourly | day_or_month;
inline constexpr period_mask hour_or_day = period_hourly | period_daily;
} // namespace method_rows

inline constexpr std::size_t all_method_count = 8;
// By method index.
inline constexpr std::array<method_info, all_method_count> method_table = [] {
    using namespace method_rows;
    using f = method_family;
    using r = method_result;
    namespace eq = standard::detail;
    return std::array<method_info, all_method_count>{{
        {"hargreaves", "Hargreaves", f::historical, day_or_month, r::eto, temperatures_only, window_temperatures,
         historical_rows, false, nullptr},
        {"penman-monteith", "Penman Monteith", f::historical, day_or_month, r::eto, all_weather, window_readings,
         combination_rows, false, nullptr},
        {"fao-penman", "FAO Modified Penman", f::historical, day_or_month, r::eto, all_weather, window_readings,
         combination_rows, false, nullptr},
        {"penman", "Penman", f::historical, day_or_month, r::eto, all_weather, window_readings, combination_rows,
         false, nullptr},
        {"open-water", "Penman open water", f::historical, day_or_month, r::eto, all_weather, window_readings,
         combination_rows, false, nullptr},
        {"fao56", "FAO-56 Penman-Monteith", f::standard, hour_day_or_month, r::eto, all_weather, every_reading,
         standard_rows | resistance_rows, true, eq::fao56_forms},
        {"asce-short", "ASCE short reference", f::standard, hour_or_day, r::eto, all_weather, every_reading,
         standard_rows | resistance_rows, true, eq::asce_short_forms},
        {"asce-tall", "ASCE tall reference", f::standard, hour_or_day, r::etr, all_weather, every_reading,
         standard_rows, false, eq::asce_tall_forms},
    }};
}();

// The row of a method index 0-7; nothing for any other number.
constexpr const method_info* find_method(std::int16_t method)
{
    return method >= 0 && method < std::int16_t(all_method_count) ? &method_table[std::size_t(method)] : nullptr;
}
// The row of a method index already known to be valid.
constexpr const method_info& method_of(std::int16_t method)
{
    return method_table[static_cast<std::size_t>(method)];
}
constexpr bool is_standard_method(std::int16_t method)
{
    const method_info* m = find_method(method);
    return m && m->family == method_family::standard;
}
// The listed name of any method index, or an empty text.
constexpr std::string_view any_method_name(std::int16_t method)
{
    const method_info* m = find_method(method);
    return m ? m->name : std::string_view{};
}
// The method of a key or a list name, without regard to case.
std::optional<std::int16_t> method_by_name(std::string_view text);
// The method a person or a file names: a key, a list name or the index in the list,
// without regard to case and surrounding blanks. Every face looks a method up here.
std::optional<std::int16_t> method_of_text(std::string_view text);
// "hargreaves, penman-monteith, ..., asce-short, asce-tall": every key, in list order.
std::string method_key_list();

namespace method_texts {
// "hargreaves, ... asce-tall or 0 to 7", written out at compile time so that refusals can
// be constant texts.
inline constexpr std::string_view choices_middle = " or 0 to ";
constexpr std::size_t digits(std::size_t n) { return n < 10 ? 1 : 1 + digits(n / 10); }
constexpr std::size_t choices_length()
{
    std::size_t n = choices_middle.size() + digits(all_method_count - 1);
    for (const method_info& m : method_table)
        n += m.key.size() + 2;
    return n - 2;
}
template <std::size_t N>
constexpr std::array<char, N + 1> choices_text(std::string_view prefix)
{
    std::array<char, N + 1> text{};
    std::size_t at = 0;
    const auto put = [&](std::string_view part) {
        for (const char c : part)
            text[at++] = c;
    };
    put(prefix);
    for (std::size_t i = 0; i < method_table.size(); ++i) {
        put(i == 0 ? "" : ", ");
        put(method_table[i].key);
    }
    put(choices_middle);
    const std::size_t last = all_method_count - 1;
    for (std::size_t d = digits(last); d-- > 0;) {
        std::size_t p = 1;
        for (std::size_t k = 0; k < d; ++k)
            p *= 10;
        text[at++] = static_cast<char>('0' + last / p % 10);
    }
    return text;
}
inline constexpr std::string_view refusal_prefix = "method must be ";
inline constexpr auto refusal = choices_text<refusal_prefix.size() + choices_length()>(refusal_prefix);
inline constexpr auto choices = choices_text<choices_length()>("");
} // namespace method_texts

// Every key and the numbers a method may be given as: "hargreaves, ..., asce-tall or 0 to 7".
inline constexpr const char* method_choices = method_texts::choices.data();
// The refusal of a method index outside the list: "method must be hargreaves, ... or 0 to 7".
inline constexpr const char* method_refusal = method_texts::refusal.data();
// The details rows of every method of a family, row 0 (the name) left out.
details_mask family_details(method_family family);

// The historical methods come first in the list: they are what the window offers.
inline constexpr int method_count = [] {
    int n = 0;
    while (n < int(all_method_count) && method_table[std::size_t(n)].family == method_family::historical)
        ++n;
    return n;
}();
// "Hargreaves", "Penman Monteith", "FAO Modified Penman", "Penman", "Penman open water".
inline constexpr std::array<const char*, method_count> method_names = [] {
    std::array<const char*, method_count> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = method_table[i].name.data(); // each a whole string literal
    return names;
}();
// The name of a historical method as listed, or an empty text for an index outside the list.
std::string_view method_name(std::int16_t method);

} // namespace vapomir
