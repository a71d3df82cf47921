#include "ui/station_settings.h"

#include <QSettings>

#include "core/schema/methods.h"

namespace vapomir::ui {
namespace {

constexpr const char* key_name = "Station name";
constexpr const char* key_latitude = "latitude";
constexpr const char* key_north = "north?";
constexpr const char* key_altitude = "altitude";
constexpr const char* key_method = "method";
constexpr const char* key_monthly = "Monthly";
constexpr const char* key_solar = "Solarimeter";
constexpr const char* key_psychro = "Psychrometer";
// A standard method is kept by its name under a key of its own: "method" keeps a
// historical list position, which every earlier version of the program reads.
constexpr const char* key_standard = "Standard method";

QString text_of(QSettings& store, const char* key, const QString& fallback)
{
    // An INI value edited by hand with an unquoted comma reads back as a list.
    const QVariant v = store.value(key, fallback);
    return v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", ")) : v.toString();
}

// "True" / "False"; anything else keeps the fallback.
bool flag_of(QSettings& store, const char* key, bool fallback)
{
    const QString t = text_of(store, key, QString());
    if (t == QLatin1String("True")) return true;
    if (t == QLatin1String("False")) return false;
    return fallback;
}

// A check box value: "1" ticked, "0" or anything else clear.
bool check_of(QSettings& store, const char* key)
{
    return text_of(store, key, QString()) == QLatin1String("1");
}

// A list position "0" to "4"; anything else keeps the fallback.
int method_of(QSettings& store, const char* key, int fallback)
{
    bool ok = false;
    const QString t = text_of(store, key, QString());
    const int m = t.toInt(&ok);
    const bool plain_digits = !t.isEmpty() && t == QString::number(m);
    return ok && plain_digits && m >= 0 && m <= 4 ? m : fallback;
}

// The standard method named under key_standard, or the historical position read before.
int standard_method_of(QSettings& store, int historical)
{
    const QString t = text_of(store, key_standard, QString());
    const auto m = method_by_name(t.toStdString());
    return !t.isEmpty() && m && is_standard_method(*m) ? *m : historical;
}

QString bool_text(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }
QString check_text(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

station_settings read_station_settings(QSettings& store)
{
    const station_settings defaults;
    station_settings s;
    store.beginGroup(settings_group);
    s.station_name = text_of(store, key_name, defaults.station_name);
    s.latitude = text_of(store, key_latitude, defaults.latitude);
    s.north = flag_of(store, key_north, defaults.north);
    s.altitude = text_of(store, key_altitude, defaults.altitude);
    s.method = method_of(store, key_method, defaults.method);
    s.monthly = flag_of(store, key_monthly, defaults.monthly);
    s.solarimeter = check_of(store, key_solar);
    s.psychrometer = check_of(store, key_psychro);
    s.method = standard_method_of(store, s.method);
    store.endGroup();
    return s;
}

void write_station_settings(QSettings& store, const station_settings& s)
{
    store.beginGroup(settings_group);
    store.setValue(key_name, s.station_name);
    store.setValue(key_latitude, s.latitude);
    store.setValue(key_north, bool_text(s.north));
    store.setValue(key_altitude, s.altitude);
    const bool standard = is_standard_method(static_cast<std::int16_t>(s.method));
    store.setValue(key_method, QString::number(standard ? station_settings{}.method : s.method));
    store.setValue(key_monthly, bool_text(s.monthly));
    store.setValue(key_solar, check_text(s.solarimeter));
    store.setValue(key_psychro, check_text(s.psychrometer));
    if (standard)
        store.setValue(key_standard, QString::fromUtf8(vapomir::method_of(static_cast<std::int16_t>(s.method)).key.data()));
    else
        store.remove(key_standard);
    store.endGroup();
    store.sync();
}

} // namespace vapomir::ui
