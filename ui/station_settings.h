#pragma once
// The station settings kept between runs, as the main window uses them.
#include <QString>

class QSettings;

namespace vapomir::ui {

inline constexpr const char* settings_group = "Station settings";

struct station_settings {
    QString station_name;
    QString latitude;  // as typed, not validated
    QString altitude;  // as typed, not validated
    bool north = true;
    int method = 1;    // "Penman Monteith"; a standard method 5 to 7 is kept by its name
    bool monthly = false;
    bool solarimeter = false;
    bool psychrometer = false;
};

// Reads the eight keys; a missing key, or a text that writing never produces,
// gives that key's first-run default, so reading never fails.
station_settings read_station_settings(QSettings& store);
// Writes the eight keys as text, in their fixed order.
void write_station_settings(QSettings& store, const station_settings& s);

} // namespace vapomir::ui
