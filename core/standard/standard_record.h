#pragma once
// One station record for the standard methods (FAO-56, ASCE-EWRI 2005) as numbers read
// at the precision of the file: which humidity, radiation and wind the record gives,
// their physical ranges, the estimates FAO-56 allows for missing data, and the result's
// texts. The equations are in fao56.h and asce.h; this is the layer between a row of
// readings and standard::inputs.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/historical/calc.h"
#include "core/schema/methods.h"
#include "core/schema/reasons.h"
#include "core/schema/record_schema.h"
#include "core/standard/standard_methods.h"

namespace vapomir {

// The wind reading in km/d at 2 m for the historical methods: converted from the
// option's unit, and by FAO-56 eq. 47 from a height other than 2 m. Left as read at
// the defaults, so the historical methods stay bit for bit as they were.
double historical_wind_run(double wind, const reading_options& opt);
// The wind reading in m/s at 2 m for the standard methods, converted from the option's
// unit and height as a standard record's wind is (NaN below the log profile's reach).
double standard_wind_speed(double wind, const reading_options& opt);
// The refusal of a wind out of the window's range of the wind run, 0 to 1000 km/d at 2 m:
// the window's own text for a column in km/d at 2 m; for any other unit or height, the
// limits as readings of the column, "Value must be between 0.00 and 15.47 m/s at 10 m".
std::string historical_wind_range_message(const reading_options& opt);

// The station and date of a standard record.
struct standard_station {
    double latitude = 0; // degrees without sign, 0 to 90
    bool south = false;
    double altitude = 0; // m
    bool monthly = false;
    int date_value = 1;  // day 1-366 or month 1-12, already checked
};

// What a standard method made of a record.
struct standard_outcome {
    bool completed = false;
    std::string message;   // why it did not complete, reasons joined with "; "
    std::string estimated; // the estimates taken, such as "ea from tmin; rs from temperature"
    standard::inputs inputs;
    standard::result result;
    double wind_run = 0;   // km/d at 2 m, for the details' wind row
    bool sunshine_used = false, rh_used = false;
};

// Checks, completes and calculates one record with method m_fao56, m_asce_short or
// m_asce_tall. Readings out of their physical range, or that do not fit together,
// refuse it with the reason; so does a needed reading that is missing and not estimated.
void run_standard(std::int16_t method, const standard_station& station, const all_readings& readings,
                  const reading_options& opt, standard_outcome& out);

// "4.3 mm/d", a month's total "132.1 mm/m", and for the tall reference "ETr 6.1 mm/d".
std::string standard_eto_text(std::int16_t method, const standard_outcome& o);
// The numbers of a completed standard record's details column, by row; NaN in the rows
// it leaves blank.
void standard_details_numbers(const standard_outcome& o, details_numbers& v);
// (row, text) pairs of a details column for a completed standard record, with the rows
// the historical methods leave empty: net radiation terms, soil heat flux, slope,
// psychrometric constant, vapour pressures and, for the grass reference, resistances.
std::vector<std::pair<int, std::string>> standard_details_cells(std::int16_t method,
                                                                const standard_outcome& o);


// "Value must be between 0.0 and 100.0": the refusal of a standard reading out of range.
std::string standard_range_message(double low, double high);

} // namespace vapomir
