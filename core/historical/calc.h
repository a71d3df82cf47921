#pragma once
// One calculation of ETo from a snapshot of the main window, without any window.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/schema/methods.h"
#include "core/historical/precision.h"
#include "core/schema/record_schema.h"

namespace vapomir {

struct calc_inputs {
    std::array<std::int16_t, param_count> par_tenths{}; // readings in tenths of their units
    std::string latitude_text;  // degrees as typed, without sign
    std::string altitude_text;  // metres as typed
    bool south = false;
    std::int16_t method = m_penman_monteith;
    bool monthly = false;
    std::int16_t date_value = 1; // daily: day 1-366; monthly: month 1-12
    // Daily mode: the calendar date whose day of the year date_value is, when the
    // input names one with its year (a batch file's date column). It names the
    // day in the details; without it (the window has no year) the day is taken
    // in a common year.
    std::optional<std::chrono::year_month_day> calendar_date;
    bool psychrometer = false;
    bool radiation = false;
};

enum class warning_kind { location, range };
// The quantity a warning is about; the window moves the focus to its control.
enum class quantity { latitude, altitude, minimum_temperature, wet_bulb, sunshine };
// The reading that holds a quantity, or nothing for latitude and altitude.
std::optional<param> reading_of(quantity q);

struct calc_warning {
    warning_kind kind = warning_kind::range;
    std::string text;
    quantity at_fault = quantity::latitude;
};

enum class calc_outcome { completed, warning, error };

struct calc_result {
    calc_outcome outcome = calc_outcome::error;
    calc_warning warning;       // when outcome is warning
    std::string error_text;     // when outcome is error: what went wrong, in the user's terms
    calc_fault fault = calc_fault::invalid_operation; // when outcome is error: its cause
    std::optional<std::int16_t> day_no;
    std::optional<std::int16_t> rh_tenths; // derived from the psychrometer, to show as the humidity reading
    std::optional<std::int16_t> rs_tenths; // Angstrom radiation, to show as the radiation reading; may exceed 300
    // Meaningful only when completed.
    float lat_rad = 0, altitude = 0, tmax = 0, tmin = 0, rh = 0, sun_ratio = 0;
    float max_sun = 0, ra = 0, rs = 0, wind_run = 0, soil_heat_flux = 0, eto = 0;
};

struct calc_steps; // core/historical/calc_steps.h
class place_memo;  // core/historical/et_basic.h

// Runs one calculation. Never throws: a warning or a calculation error is an outcome.
// When steps is given, it receives the intermediate quantities as far as the calculation got.
calc_result calc_eto(const calc_inputs& in, calc_steps* steps = nullptr);
// The same with latitude (deg, without sign) and altitude (m) as numbers; the two
// texts of `in` are not read. calc_eto(in) is this with the texts' leading numbers.
calc_result calc_eto(const calc_inputs& in, float latitude, float altitude, calc_steps* steps = nullptr);
// The same into `r`, whatever it held before: a caller that runs one calculation after
// another (a record calculator) keeps one result instead of making and moving a new one,
// and may keep a place memo, which gives the radiation of the sky and the pressure
// again when a record's place and day are the last one's.
void calc_eto(const calc_inputs& in, float latitude, float altitude, calc_result& r, calc_steps* steps = nullptr,
              place_memo* place = nullptr);
// Latitude (deg) and altitude (m) check; a location warning, or nothing when both pass.
std::optional<calc_warning> check_location(float latitude, float altitude);
// "The value for <name>\n\rshould be between <low> and <high>".
std::string range_warning(const std::string& name, float low, float high);

} // namespace vapomir
