#include "ui/record_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStandardItemModel>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLocale>
#include <cmath>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/schema/methods.h"
#include "core/record/hourly_record.h"
#include "core/schema/record_schema.h"
#include "core/text/text_number.h"
#include "core/schema/units.h"

namespace vapomir::ui {

namespace {

constexpr int preview_rows = 8;
const char delimiters[] = {',', ';', '\t'};

template <class W>
W* named(W* widget, const char* object_name, const QString& accessible)
{
    widget->setObjectName(QString::fromLatin1(object_name));
    widget->setAccessibleName(accessible);
    return widget;
}

// A line edit at least as wide as its placeholder, so that the hint is never cut off:
// the text, the line edit's own 2 px either side of it, its text margins and its frame.
void fit_placeholder(QLineEdit& field)
{
    QStyleOptionFrame option;
    option.initFrom(&field);
    const int frame = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    const QMargins margins = field.textMargins();
    const double text = QFontMetricsF(field.font()).horizontalAdvance(field.placeholderText());
    field.setMinimumWidth(int(std::ceil(text)) + 2 * 2 + margins.left() + margins.right() + 2 * frame);
}

QString text_of(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

constexpr int period_choices[] = {60, 30, 15};

// What a column read as `name` measures, as far as its unit goes: the daily readings'
// table for days and months, the hourly one for periods.
std::optional<measure> measure_of_column(std::string_view name, bool hourly)
{
    if (same_name(name, "altitude"))
        return measure::altitude;
    if (hourly) {
        for (const auto& r : hourly_reading_table)
            if (same_name(name, r.name))
                return r.of;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < reading_names.size(); ++i)
        if (same_name(name, reading_names[i]))
            return measure_of_reading(i);
    return std::nullopt;
}

// "FAO-56 Penman-Monteith, ASCE ...": the methods that calculate periods.
QString hourly_method_names()
{
    QStringList names;
    for (std::size_t i = 0; i < method_table.size(); ++i)
        if (is_hourly_method(std::int16_t(i)))
            names << text_of(method_table[i].name);
    return names.join(QStringLiteral(", "));
}

// "Detected: comma delimiter, decimal point, dates with times 60 minutes apart".
QString detected_text_of(const files::detected_format& found)
{
    QString times;
    if (found.times)
        times = found.period_minutes ? QStringLiteral(", dates with times %1 minutes apart").arg(found.period_minutes)
                                     : QStringLiteral(", dates with times");
    return QStringLiteral("Detected: %1 delimiter, decimal %2%3")
        .arg(delimiter_name(found.delimiter), found.decimal_comma ? QStringLiteral("comma") : QStringLiteral("point"),
             times);
}

} // namespace

QString delimiter_name(char delimiter)
{
    switch (delimiter) {
    case ';': return QStringLiteral("semicolon");
    case '\t': return QStringLiteral("tab");
    default: return QStringLiteral("comma");
    }
}

// The station's name and the controls of a record of periods: timestep, longitude and
// the stamps' clock.
void record_import_dialog::create_period_controls(const files::record_choices& initial)
{
    station_name_ = named(new QLineEdit(QString::fromStdString(initial.station_name), this), "import_station_name",
                          QStringLiteral("Station name"));
    station_name_->setPlaceholderText(QStringLiteral("shown in the titles only"));
    timestep_ = named(new QComboBox(this), "import_timestep", QStringLiteral("Timestep"));
    timestep_->addItems({QStringLiteral("Days or months"), QStringLiteral("Periods of an hour or less")});
    timestep_->setCurrentIndex(initial.hourly ? 1 : 0);
    longitude_ = named(new QLineEdit(QString::fromStdString(initial.longitude), this), "import_longitude",
                       QStringLiteral("Longitude, degrees east"));
    longitude_->setPlaceholderText(QStringLiteral("needed for periods, such as 8.55 or -117.2"));
    utc_offset_ = named(new QLineEdit(QString::number(initial.utc_offset), this), "import_utc_offset",
                        QStringLiteral("UTC offset of the stamps' clock, hours"));
    utc_offset_->setPlaceholderText(QStringLiteral("hours ahead of UTC, such as 1 or -8"));
    hour_label_ = named(new QComboBox(this), "import_hour_label", QStringLiteral("Hour label"));
    hour_label_->addItems({QStringLiteral("stamp at the period's end"), QStringLiteral("stamp at the period's start")});
    hour_label_->setCurrentIndex(initial.label_start ? 1 : 0);
    period_ = named(new QComboBox(this), "import_period_minutes", QStringLiteral("Period length"));
    for (const int minutes : period_choices)
        period_->addItem(QStringLiteral("%1 minutes").arg(minutes), minutes);
    period_->setCurrentIndex(std::max(0, period_->findData(initial.period_minutes)));
    method_note_ = named(new QLabel(this), "import_method_note", QStringLiteral("Methods for periods"));
    method_note_->setWordWrap(true);
}

record_import_dialog::record_import_dialog(const QString& file_name, const std::string& head,
                                           const files::record_choices& initial, const QString& problem,
                                           QWidget* parent)
    : QDialog(parent), head_(head), initial_names_(initial.column_names)
{
    setObjectName(QStringLiteral("record_import_dialog"));
    setWindowTitle(QStringLiteral("Import %1").arg(file_name));
    const auto found = files::detect_format(head);
    detected_ = named(new QLabel(this), "detected_format_label", QStringLiteral("Detected format"));
    detected_->setText(detected_text_of(found));
    auto* why = named(new QLabel(problem, this), "import_problem_label", QStringLiteral("Why the file needs options"));
    why->setWordWrap(true);
    why->setVisible(!problem.isEmpty());

    latitude_ = named(new QLineEdit(QString::fromStdString(initial.latitude), this), "import_latitude",
                      QStringLiteral("Latitude"));
    latitude_->setPlaceholderText(QStringLiteral("from a latitude column"));
    altitude_ = named(new QLineEdit(QString::fromStdString(initial.altitude), this), "import_altitude",
                      QStringLiteral("Altitude"));
    hemisphere_ = named(new QComboBox(this), "import_hemisphere", QStringLiteral("Hemisphere"));
    hemisphere_->addItems({QStringLiteral("North"), QStringLiteral("South")});
    hemisphere_->setCurrentIndex(initial.south ? 1 : 0);
    method_ = named(new QComboBox(this), "import_method", QStringLiteral("Method"));
    for (const auto& m : method_table)
        method_->addItem(text_of(m.name), text_of(m.key));
    method_->addItem(QStringLiteral("All methods"), QStringLiteral("all"));
    method_->setCurrentIndex(std::max(0, method_->findData(QString::fromStdString(initial.method))));
    mode_ = named(new QComboBox(this), "import_mode", QStringLiteral("Rows are"));
    mode_->addItems({QStringLiteral("Days"), QStringLiteral("Months")});
    mode_->setCurrentIndex(initial.monthly ? 1 : 0);
    delimiter_ = named(new QComboBox(this), "import_delimiter", QStringLiteral("Delimiter"));
    for (const char d : delimiters)
        delimiter_->addItem(delimiter_name(d));
    const char delimiter = initial.delimiter.value_or(found.delimiter);
    delimiter_->setCurrentIndex(delimiter == ';' ? 1 : delimiter == '\t' ? 2 : 0);
    decimal_comma_ = named(new QCheckBox(QStringLiteral("Decimal &comma (25,4)"), this), "import_decimal_comma",
                           QStringLiteral("Decimal comma"));
    decimal_comma_->setChecked(initial.decimal_comma || found.decimal_comma);
    missing_ = named(new QLineEdit(QString::fromStdString(initial.missing), this), "import_missing",
                     QStringLiteral("Missing-value codes"));
    date_format_ = named(new QLineEdit(QString::fromStdString(initial.date_format), this), "import_date_format",
                         QStringLiteral("Date format"));
    date_format_->setPlaceholderText(QStringLiteral("YYYY-MM-DD, or such as %d/%m/%Y"));
    wind_unit_ = named(new QComboBox(this), "import_wind_unit", QStringLiteral("Wind unit"));
    wind_unit_->addItems({QStringLiteral("km/d"), QStringLiteral("m/s"), QStringLiteral("km/h")});
    wind_unit_->setCurrentText(QString::fromStdString(initial.wind_unit));
    wind_height_ = named(new QLineEdit(QString::number(initial.wind_height), this), "import_wind_height",
                         QStringLiteral("Wind height"));
    psychrometer_ = named(new QCheckBox(QStringLiteral("&Psychrometer"), this), "import_psychrometer",
                          QStringLiteral("Psychrometer"));
    psychrometer_->setChecked(initial.psychrometer);
    solarimeter_ = named(new QCheckBox(QStringLiteral("&Solarimeter"), this), "import_solarimeter",
                         QStringLiteral("Solarimeter"));
    solarimeter_->setChecked(initial.solarimeter);
    qc_ = named(new QCheckBox(QStringLiteral("&Quality flags column"), this), "import_qc",
                QStringLiteral("Quality flags column"));
    qc_->setChecked(initial.qc);
    create_period_controls(initial);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Station &name:"), station_name_);
    form->addRow(QStringLiteral("&Latitude (°):"), latitude_);
    form->addRow(QStringLiteral("&Hemisphere:"), hemisphere_);
    form->addRow(QStringLiteral("&Altitude (m):"), altitude_);
    form->addRow(QStringLiteral("&Timestep:"), timestep_);
    form->addRow(QStringLiteral("Lon&gitude (°E):"), longitude_);
    form->addRow(QStringLiteral("&UTC offset (h):"), utc_offset_);
    form->addRow(QStringLiteral("Hour la&bel:"), hour_label_);
    form->addRow(QStringLiteral("Inter&val:"), period_);
    form->addRow(QStringLiteral("&Method:"), method_);
    form->addRow(QStringLiteral("&Rows are:"), mode_);
    form->addRow(QStringLiteral("&Delimiter:"), delimiter_);
    form->addRow(QString(), decimal_comma_);
    form->addRow(QStringLiteral("M&issing codes:"), missing_);
    form->addRow(QStringLiteral("Date &format:"), date_format_);
    form->addRow(QStringLiteral("&Wind unit:"), wind_unit_);
    form->addRow(QStringLiteral("Wind h&eight (m):"), wind_height_);
    form->addRow(QString(), psychrometer_);
    form->addRow(QString(), solarimeter_);
    form->addRow(QString(), qc_);

    auto* columns_box = new QGroupBox(QStringLiteral("Columns read as"), this);
    columns_box->setObjectName(QStringLiteral("import_columns"));
    columns_ = new QFormLayout(columns_box);

    preview_ = named(new QTableWidget(this), "import_preview", QStringLiteral("Preview of the first rows"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview_->setTabKeyNavigation(false);
    preview_->setMinimumHeight(160);
    auto* buttons = buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("import_buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(why);
    layout->addWidget(detected_);
    auto* choices = new QHBoxLayout;
    choices->addLayout(form);
    choices->addWidget(columns_box);
    layout->addLayout(choices);
    layout->addWidget(method_note_); // the dialog's width: a form's column would cut it off
    layout->addWidget(new QLabel(QStringLiteral("Preview:"), this));
    layout->addWidget(preview_, 1);
    layout->addWidget(buttons);
    connect(delimiter_, &QComboBox::currentIndexChanged, this, &record_import_dialog::fill_preview);
    connect(timestep_, &QComboBox::currentIndexChanged, this, &record_import_dialog::timestep_changed);
    initial_units_ = initial.units;
    fill_preview();
    mark_station_columns(found);
    timestep_changed();
    for (QLineEdit* field : findChildren<QLineEdit*>())
        fit_placeholder(*field);
}

// A station value the file gives in a column of its own is not asked for: its field is
// emptied, disabled and says where the value comes from.
void record_import_dialog::mark_station_columns(const files::detected_format& found)
{
    const struct {
        bool column;
        QLineEdit* field;
        const char* name;
    } fields[] = {{found.latitude_column, latitude_, "latitude"},
                  {found.altitude_column, altitude_, "altitude"},
                  {found.longitude_column, longitude_, "longitude"}};
    for (const auto& [column, field, name] : fields) {
        if (!column)
            continue;
        const QString where = QStringLiteral("from the file's %1 column").arg(QLatin1String(name));
        field->clear();
        field->setEnabled(false);
        field->setPlaceholderText(where);
        field->setToolTip(QStringLiteral("Taken %1, row by row.").arg(where));
        field->setProperty("from_column", true);
    }
}

// Days or periods: what each asks for, and the methods that calculate periods.
void record_import_dialog::timestep_changed()
{
    const bool hourly = timestep_->currentIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{utc_offset_, hour_label_, period_})
        w->setEnabled(hourly);
    longitude_->setEnabled(hourly && !longitude_->property("from_column").toBool());
    for (QWidget* w : std::initializer_list<QWidget*>{mode_, missing_, psychrometer_, solarimeter_})
        w->setEnabled(!hourly);
    auto* items = qobject_cast<QStandardItemModel*>(method_->model());
    for (int i = 0; items && i < method_->count(); ++i) {
        const auto method = vapomir::method_of_text(method_->itemData(i).toString().toStdString());
        items->item(i)->setEnabled(!hourly || !method || is_hourly_method(*method));
    }
    if (items && !items->item(method_->currentIndex())->isEnabled())
        method_->setCurrentIndex(std::max(0, method_->findData(QStringLiteral("asce-short"))));
    method_note_->setText(hourly ? QStringLiteral("Periods are calculated by the standard methods only (%1); the "
                                                  "others calculate days and months.")
                                       .arg(hourly_method_names())
                                 : QString());
    method_note_->setVisible(hourly);
    fill_units();
}

// Each column's unit choices for what it is read as: the core's units of its measure.
void record_import_dialog::fill_units()
{
    const bool hourly = timestep_->currentIndex() == 1;
    for (const auto& row : column_rows_) {
        const QString as = row.read_as->currentData().toString();
        const std::string known = as.isEmpty() ? row.name : as.toStdString();
        QString chosen = row.unit->currentData().toString();
        if (row.unit->count() == 0)
            for (const auto& [column, unit] : initial_units_)
                if (same_name(column, known))
                    chosen = QString::fromStdString(unit);
        row.unit->clear();
        const auto of = measure_of_column(known, hourly);
        row.unit->setEnabled(of.has_value());
        if (!of) {
            row.unit->addItem(QStringLiteral("no unit"), QString());
            continue;
        }
        const auto units = units_of(*of);
        row.unit->addItem(*of == measure::wind ? QStringLiteral("as the wind unit says")
                                               : QStringLiteral("as the tool assumes (%1)").arg(text_of(units.front()->name)),
                          QString());
        for (const unit_info* u : units)
            row.unit->addItem(text_of(u->name), text_of(u->name));
        row.unit->setCurrentIndex(std::max(0, row.unit->findData(chosen)));
    }
}

QString record_import_dialog::detected_text() const
{
    return detected_->text();
}

// The first rows split as the chosen delimiter splits them.
void record_import_dialog::fill_preview()
{
    const char delimiter = delimiters[std::size_t(std::max(0, delimiter_->currentIndex()))];
    // The head may end inside a row: keep whole lines only.
    const auto last_line_end = head_.rfind('\n');
    const std::string whole = last_line_end == std::string::npos ? head_ : head_.substr(0, last_line_end + 1);
    const files::output_table table(whole, delimiter);
    const int rows = int(std::min<std::size_t>(table.rows(), preview_rows));
    preview_->clear();
    preview_->setColumnCount(int(table.columns()));
    preview_->setRowCount(rows);
    QStringList header;
    for (const auto& name : table.header())
        header << QString::fromStdString(name);
    preview_->setHorizontalHeaderLabels(header);
    fill_columns(table.header());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < int(table.columns()); ++c)
            preview_->setItem(r, c, new QTableWidgetItem(text_of(table.cell(std::size_t(r), std::size_t(c)))));
    preview_->resizeColumnsToContents();
}

// A drop-down per column of the file: read as its own name, or as one the calculation knows.
void record_import_dialog::fill_columns(const std::vector<std::string>& header)
{
    while (columns_->rowCount() > 0)
        columns_->removeRow(0);
    column_rows_.clear();
    QStringList known{QStringLiteral("date"), QStringLiteral("day"), QStringLiteral("month"),
                      QStringLiteral("latitude"), QStringLiteral("altitude")};
    for (const auto name : reading_names)
        known << text_of(name);
    for (std::size_t i = 0; i < header.size(); ++i) {
        auto* choice = new QComboBox(this);
        choice->setObjectName(QStringLiteral("import_column_%1").arg(i));
        choice->setAccessibleName(QStringLiteral("Column %1 read as").arg(QString::fromStdString(header[i])));
        choice->addItem(QStringLiteral("as named"), QString());
        for (const QString& k : known)
            choice->addItem(k, k);
        for (const auto& [from, to] : initial_names_)
            if (from == header[i])
                choice->setCurrentIndex(std::max(0, choice->findData(QString::fromStdString(to))));
        auto* unit = new QComboBox(this);
        unit->setObjectName(QStringLiteral("import_unit_%1").arg(i));
        unit->setAccessibleName(QStringLiteral("Unit of column %1").arg(QString::fromStdString(header[i])));
        auto* both = new QWidget(this);
        auto* row = new QHBoxLayout(both);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(choice, 1);
        row->addWidget(unit, 1);
        columns_->addRow(QString::fromStdString(header[i]), both);
        column_rows_.push_back({header[i], choice, unit});
        connect(choice, &QComboBox::currentIndexChanged, this, &record_import_dialog::fill_units);
    }
    fill_units();
    set_tab_order();
}

// Tab goes down the form, then along each column's two drop-downs, then to the preview
// and the buttons, whatever order the controls were made in.
void record_import_dialog::set_tab_order()
{
    std::vector<QWidget*> chain{station_name_, latitude_,  hemisphere_, altitude_,      timestep_,    longitude_,
                                utc_offset_,   hour_label_, period_,    method_,        mode_,        delimiter_,
                                decimal_comma_, missing_,   date_format_, wind_unit_,   wind_height_, psychrometer_,
                                solarimeter_,  qc_};
    for (const auto& row : column_rows_)
        chain.insert(chain.end(), {row.read_as, row.unit});
    chain.push_back(preview_);
    for (QAbstractButton* button : buttons_->buttons())
        chain.push_back(button);
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QComboBox* record_import_dialog::column_choice(int i) const
{
    return i >= 0 && std::size_t(i) < column_rows_.size() ? column_rows_[std::size_t(i)].read_as : nullptr;
}

QComboBox* record_import_dialog::unit_choice(int i) const
{
    return i >= 0 && std::size_t(i) < column_rows_.size() ? column_rows_[std::size_t(i)].unit : nullptr;
}

files::record_choices record_import_dialog::choices() const
{
    files::record_choices c;
    // A field of a value the file's column gives is empty: the column gives it row by row.
    c.latitude = latitude_->text().trimmed().toStdString();
    const QString altitude = altitude_->text().trimmed();
    c.altitude = altitude.isEmpty() ? std::string(1, '0') : altitude.toStdString();
    c.station_name = station_name_->text().trimmed().toStdString();
    c.hourly = timestep_->currentIndex() == 1;
    if (c.hourly) {
        c.longitude = longitude_->text().trimmed().toStdString();
        // An offset that is not a number is left for the options' own check to name.
        bool number = false;
        const double offset = QLocale::c().toDouble(utc_offset_->text().trimmed(), &number);
        c.utc_offset = number ? offset : std::nan("");
        c.label_start = hour_label_->currentIndex() == 1;
        c.period_minutes = period_->currentData().toInt();
    }
    c.south = hemisphere_->currentIndex() == 1;
    c.method = method_->currentData().toString().toStdString();
    c.monthly = !c.hourly && mode_->currentIndex() == 1;
    c.delimiter = delimiters[std::size_t(std::max(0, delimiter_->currentIndex()))];
    c.decimal_comma = decimal_comma_->isChecked();
    c.missing = missing_->text().trimmed().toStdString();
    c.date_format = date_format_->text().trimmed().toStdString();
    c.wind_unit = wind_unit_->currentText().toStdString();
    // A height that is not a number is left for the options' own check to name.
    bool number = false;
    const double height = QLocale::c().toDouble(wind_height_->text().trimmed(), &number);
    c.wind_height = number ? height : std::nan("");
    c.psychrometer = !c.hourly && psychrometer_->isChecked();
    c.solarimeter = !c.hourly && solarimeter_->isChecked();
    c.qc = qc_->isChecked();
    for (const auto& row : column_rows_) {
        const QString to = row.read_as->currentData().toString();
        if (!to.isEmpty())
            c.column_names.emplace_back(row.name, to.toStdString());
        if (const QString unit = row.unit->currentData().toString(); !unit.isEmpty())
            c.units.emplace_back(to.isEmpty() ? row.name : to.toStdString(), unit.toStdString());
    }
    return c;
}

} // namespace vapomir::ui
