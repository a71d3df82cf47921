#pragma once
// One calculation of ETo from a snapshot of the main window, without any window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vapomir {

// Parameter index of the eight readings.
enum param : int {
    p_tmax = 0, p_tmin = 1, p_tdry = 2, p_twet = 3,
    p_rh = 4, p_sunshine = 5, p_radiation = 6, p_wind = 7,
};
inline constexpr int param_count = 8;

// Method index: position in the method list.
enum method_index : std::int16_t {
    m_hargreaves = 0, m_penman_monteith = 1, m_fao_penman = 2, m_penman = 3, m_open_water = 4,
};
inline constexpr int method_count = 5;
// "Hargreaves", "Penman Monteith", "FAO Modified Penman", "Penman", "Penman open water".
extern const std::array<const char*, method_count> method_names;

struct calc_inputs {
    std::array<std::int16_t, param_count> par_tenths{}; // readings in tenths of their units
    std::string latitude_text;  // degrees as typed, without sign
    std::string altitude_text;  // metres as typed
    bool south = false;
    std::int16_t method = m_penman_monteith;
    std::string method_name = "Penman Monteith";
    bool monthly = false;
    std::int16_t date_value = 1; // daily: day 1-366; monthly: month 1-12
    bool psychrometer = false;
    bool radiation = false;
};

enum class warning_kind { location, range };
// The control that takes the focus once a warning is dismissed.
enum class focus_target { latdeg, alt_text, par_scroll_1, par_scroll_3, par_scroll_5 };
// The reading row of a par_scroll target (1, 3 or 5), or -1 for latdeg and alt_text.
int focus_param(focus_target f);

struct calc_warning {
    warning_kind kind = warning_kind::range;
    std::string text;
    focus_target focus = focus_target::latdeg;
};

enum class calc_outcome { completed, warning, error };

struct calc_result {
    calc_outcome outcome = calc_outcome::error;
    calc_warning warning;       // when outcome is warning
    std::string error_text;     // when outcome is error: what went wrong, in the user's terms
    std::optional<std::int16_t> day_no;
    std::optional<std::int16_t> rh_tenths; // derived from the psychrometer, for par_scroll(4)
    std::optional<std::int16_t> rs_tenths; // Angstrom radiation, for par_scroll(6); may exceed 300
    // Meaningful only when completed.
    float lat_rad = 0, altitude = 0, tmax = 0, tmin = 0, rh = 0, sun_ratio = 0;
    float max_sun = 0, ra = 0, rs = 0, wind_run = 0, soil_heat_flux = 0, eto = 0;
};

// Runs one calculation. Never throws: a warning or a calculation error is an outcome.
calc_result calc_eto(const calc_inputs& in);
// Latitude (deg) and altitude (m) check; a location warning, or nothing when both pass.
std::optional<calc_warning> check_location(float latitude, float altitude);
// "The value for <name>\n\rshould be between <low> and <high>".
std::string range_warning(const std::string& name, float low, float high);

} // namespace vapomir
