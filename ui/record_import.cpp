/*
 * Asks how a delimited table of weather readings is to be read, starting from what is detected in
 * the file's head and the choices passed in, and hands the answers back through choices(). Filling
 * runs as a chain: fill_preview splits the head and rebuilds the column rows in fill_columns,
 * which goes on to fill_units and from there to update_notice. A change of timestep or of a
 * column's meaning joins the chain at fill_units, a change of unit at update_notice. The widgets
 * themselves hold the answers, and choices() reads them afresh at each call, also for the notice.
 * The fields must therefore all exist before the chain first runs.
 */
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
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/schema/methods.h"
#include "core/record/hourly_record.h"
#include "core/schema/record_schema.h"
#include "core/text/text_number.h"
#include "core/schema/units.h"

namespace vapomir::ui {

namespace {

// An upper limit: a head with fewer whole rows shows just those.
constexpr int preview_rows = 8;
// In the order of the delimiter drop-down: fill_preview and choices() use its index to look up the
// character here, and fill_lists names the positions 1 and 2 outright. A change of order has to be
// made in both places.
const char delimiters[] = {',', ';', '\t'};

// Hands the widget back with its own type, so that it can be named in the same expression that
// makes it.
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
    // The frame's width depends on the style, which is asked with the field's own state; a field
    // drawn without a frame adds nothing.
    QStyleOptionFrame option;
    option.initFrom(&field);
    const int frame = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
    const QMargins margins = field.textMargins();
    const double text = QFontMetricsF(field.font()).horizontalAdvance(field.placeholderText());
    // The text is rounded up so that a fraction of a pixel does not cut the last letter. A hint
    // 100.2 px wide, without margins and with a frame of 1 px, gives 101 + 4 + 0 + 2 = 107.
    field.setMinimumWidth(int(std::ceil(text)) + 2 * 2 + margins.left() + margins.right() + 2 * frame);
}

// The length is passed along because a string_view need not end in a zero; the result is a copy
// and may outlive the text it came from.
QString text_of(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The minutes also go into the drop-down as item data, which is what choices() reads back. The
// first one, 60, is taken when the period passed in is not among them.
constexpr int period_choices[] = {60, 30, 15};

// What a column read as `name` measures, as far as its unit goes: the daily readings'
// table for days and months, the hourly one for periods.
std::optional<measure> measure_of_column(std::string_view name, bool hourly)
{
    // Asked ahead of both tables, so that an altitude column has its units whichever timestep is
    // chosen.
    if (same_name(name, "altitude"))
        return measure::altitude;
    if (hourly) {
        for (const auto& r : hourly_reading_table)
            if (same_name(name, r.name))
                return r.of;
        // No measure means no unit to choose: fill_units then disables the column's unit
        // drop-down.
        return std::nullopt;
    }
    // The position in reading_names is the reading's number for measure_of_reading, so the index
    // has to be kept, not only the name.
    for (std::size_t i = 0; i < reading_names.size(); ++i)
        if (same_name(name, reading_names[i]))
            return measure_of_reading(i);
    return std::nullopt;
}

// "FAO-56 Penman-Monteith, ASCE ...": the methods that calculate periods.
QString hourly_method_names()
{
    QStringList names;
    // A method's number is its place in method_table.
    for (std::size_t i = 0; i < method_table.size(); ++i)
        if (is_hourly_method(std::int16_t(i)))
            names << text_of(method_table[i].name);
    return names.join(QStringLiteral(", "));
}

// "Detected: comma delimiter, decimal point, dates with times 60 minutes apart".
QString detected_text_of(const files::detected_format& found)
{
    QString times;
    // A period of 0 minutes leaves the spacing out of the text. The times found are only told
    // here: the timestep and period drop-downs start from the choices passed in.
    if (found.times)
        times = found.period_minutes ? QStringLiteral(", dates with times %1 minutes apart").arg(found.period_minutes)
                                     : QStringLiteral(", dates with times");
    return QStringLiteral("Detected: %1 delimiter, decimal %2%3")
        .arg(delimiter_name(found.delimiter), found.decimal_comma ? QStringLiteral("comma") : QStringLiteral("point"),
             times);
}

} // namespace

// The remedy ends the sentence, so it is passed as a clause with its own full stop, such as
// "choose m/s as the wind unit."
QString wind_notice_text(const QString& remedy)
{
    // The remedy is put in last, so that a percent sign in it is not taken for a place to fill.
    return QStringLiteral("The wind column looks like m/s: every wind value of the file's first rows is below %1 "
                          "km/d. If it is in m/s, %2")
        .arg(least_likely_wind_run)
        .arg(remedy);
}

// Whatever is neither a semicolon nor a tab is called a comma, so a further entry in `delimiters`
// needs a case of its own here.
QString delimiter_name(char delimiter)
{
    switch (delimiter) {
    case ';': return QStringLiteral("semicolon");
    case '\t': return QStringLiteral("tab");
    default: return QStringLiteral("comma");
    }
}

// The head is kept because the preview and the notice read it again after changes. The names and
// units passed in are kept too, since the column rows are built anew with each delimiter and start
// from them every time.
record_import_dialog::record_import_dialog(const QString& file_name, const std::string& head,
                                           const files::record_choices& initial, const QString& problem,
                                           QWidget* parent)
    : QDialog(parent), head_(head), initial_names_(initial.column_names), initial_units_(files::units_of(initial.units))
{
    setObjectName(QStringLiteral("record_import_dialog"));
    setWindowTitle(QStringLiteral("Import %1").arg(file_name));
    const auto found = files::detect_format(head);
    detected_ = named(new QLabel(detected_text_of(found), this), "detected_format_label",
                      QStringLiteral("Detected format"));
    auto* why = named(new QLabel(problem, this), "import_problem_label", QStringLiteral("Why the file needs options"));
    why->setWordWrap(true);
    why->setVisible(!problem.isEmpty());
    create_text_fields(initial);
    create_choice_fields(initial);
    fill_lists(initial, found);
    create_tick_fields(initial, found);
    create_columns_and_preview();
    lay_out(why);
    // Connected only after the lists are filled: setting their first indexes would otherwise call
    // slots that use widgets not made yet.
    connect(delimiter_, &QComboBox::currentIndexChanged, this, &record_import_dialog::fill_preview);
    connect(timestep_, &QComboBox::currentIndexChanged, this, &record_import_dialog::timestep_changed);
    connect(wind_unit_, &QComboBox::currentIndexChanged, this, &record_import_dialog::update_notice);
    connect(decimal_comma_, &QCheckBox::toggled, this, &record_import_dialog::update_notice);
    // Ends in update_notice and set_tab_order, which between them read the form's fields, the
    // notice and the buttons, so it has to follow all the create functions.
    fill_preview();
    // Before timestep_changed, which looks at the mark left on the longitude field to decide
    // whether it may be enabled.
    mark_station_columns(found);
    timestep_changed();
    // Last, because mark_station_columns may have replaced a hint with a longer one.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        fit_placeholder(*field);
}

// The fields typed in, each with its hint when it has one.
void record_import_dialog::create_text_fields(const files::record_choices& c)
{
    // Each row names the member it fills, so a new field needs one row here and one in
    // form_rows().
    const struct {
        QLineEdit* record_import_dialog::*field;
        const char *name, *spoken;
        QString text;
        const char* hint;
    } fields[] = {
        {&record_import_dialog::latitude_, "import_latitude", "Latitude", text_of(c.latitude.value_or("")),
         "from a latitude column"},
        {&record_import_dialog::altitude_, "import_altitude", "Altitude", text_of(c.altitude), nullptr},
        {&record_import_dialog::missing_, "import_missing", "Missing-value codes", text_of(c.missing), nullptr},
        {&record_import_dialog::date_format_, "import_date_format", "Date format", text_of(c.date_format),
         "YYYY-MM-DD, or such as %d/%m/%Y"},
        {&record_import_dialog::wind_height_, "import_wind_height", "Wind height", QString::number(c.readings.wind_height),
         nullptr},
        {&record_import_dialog::station_name_, "import_station_name", "Station name", text_of(c.station_name),
         "shown in the titles only"},
        {&record_import_dialog::longitude_, "import_longitude", "Longitude, degrees east", text_of(c.longitude),
         "needed for periods, such as 8.55 or -117.2"},
        {&record_import_dialog::utc_offset_, "import_utc_offset", "UTC offset of the stamps' clock, hours",
         QString::number(c.utc_offset), "hours ahead of UTC, such as 1 or -8"},
    };
    // The member is set inside the loop; until then its pointer must not be read.
    for (const auto& f : fields) {
        QLineEdit* field = named(new QLineEdit(f.text, this), f.name, QString::fromUtf8(f.spoken));
        if (f.hint)
            field->setPlaceholderText(QString::fromUtf8(f.hint));
        this->*f.field = field;
    }
}

// The drop-downs; those of two choices take the second when the choice's flag is set.
void record_import_dialog::create_choice_fields(const files::record_choices& c)
{
    const struct {
        QComboBox* record_import_dialog::*field;
        const char *name, *spoken;
    } fields[] = {
        {&record_import_dialog::hemisphere_, "import_hemisphere", "Hemisphere"},
        {&record_import_dialog::method_, "import_method", "Method"},
        {&record_import_dialog::mode_, "import_mode", "Rows are"},
        {&record_import_dialog::delimiter_, "import_delimiter", "Delimiter"},
        {&record_import_dialog::wind_unit_, "import_wind_unit", "Wind unit"},
        {&record_import_dialog::timestep_, "import_timestep", "Timestep"},
        {&record_import_dialog::hour_label_, "import_hour_label", "Hour label"},
        {&record_import_dialog::period_, "import_period_minutes", "Period length"},
    };
    for (const auto& f : fields)
        this->*f.field = named(new QComboBox(this), f.name, QString::fromUtf8(f.spoken));
    // This table holds the drop-downs themselves, not the members to fill, so it has to come after
    // the loop that makes them. A hemisphere that parse_south cannot read counts as north.
    const struct {
        QComboBox* field;
        const char *first, *second;
        bool second_chosen;
    } pairs[] = {
        {hemisphere_, "North", "South", files::parse_south(c.hemisphere.value_or("N")).value_or(false)},
        {mode_, "Days", "Months", c.monthly()},
        {timestep_, "Days or months", "Periods of an hour or less", c.hourly()},
        {hour_label_, "stamp at the period's end", "stamp at the period's start",
         c.hour_label == files::hour_label_text(hourly::hour_label::start)},
    };
    for (const auto& p : pairs) {
        p.field->addItems({QString::fromUtf8(p.first), QString::fromUtf8(p.second)});
        // The order within a pair is fixed: choices() and the timestep's slots test for index 1,
        // the second text.
        p.field->setCurrentIndex(p.second_chosen ? 1 : 0);
    }
}

// The drop-downs whose items come from the core's tables: methods, delimiters, wind
// units and period lengths; the delimiter the file's own unless one was chosen.
void record_import_dialog::fill_lists(const files::record_choices& c, const files::detected_format& found)
{
    // The name is what is shown and the key is the item's data; choices() and timestep_changed
    // work with the key.
    for (const auto& m : method_table)
        method_->addItem(text_of(m.name), text_of(m.key));
    method_->addItem(QStringLiteral("All methods"), QStringLiteral("all"));
    // findData gives -1 for an unknown key, which is raised to 0, the first method.
    method_->setCurrentIndex(std::max(0, method_->findData(QString::fromStdString(c.method))));
    for (const char d : delimiters)
        delimiter_->addItem(delimiter_name(d));
    // The delimiter comes as the word "tab" or as a single character, the same forms choices()
    // writes. Nothing given, or a longer text, falls back to the one detected: "tab" leads to
    // index 2, ";" to 1, and an empty text to whatever the file was found to use.
    const std::string given = c.delimiter.value_or("");
    const char delimiter = given == "tab" ? '\t' : given.size() == 1 ? given[0] : found.delimiter;
    // A character that is not on the list, such as "|", selects the comma.
    delimiter_->setCurrentIndex(delimiter == ';' ? 1 : delimiter == '\t' ? 2 : 0);
    wind_unit_->addItems({QStringLiteral("km/d"), QStringLiteral("m/s"), QStringLiteral("km/h")});
    // A unit that is not among the three leaves the first, km/d, selected.
    wind_unit_->setCurrentText(QString::fromStdString(c.wind_unit));
    for (const int minutes : period_choices)
        period_->addItem(QStringLiteral("%1 minutes").arg(minutes), minutes);
    period_->setCurrentIndex(std::max(0, period_->findData(c.period_minutes)));
}

// The check boxes; a decimal comma is ticked when the file is found to have one.
void record_import_dialog::create_tick_fields(const files::record_choices& c, const files::detected_format& found)
{
    // A comma found in the file ticks its box even if the choices passed in say otherwise; the
    // other three boxes follow those choices alone.
    const struct {
        QCheckBox* record_import_dialog::*field;
        const char *name, *caption, *spoken;
        bool ticked;
    } fields[] = {
        {&record_import_dialog::decimal_comma_, "import_decimal_comma", "Decimal &comma (25,4)", "Decimal comma",
         c.decimal_comma || found.decimal_comma},
        {&record_import_dialog::psychrometer_, "import_psychrometer", "&Psychrometer", "Psychrometer", c.psychrometer},
        {&record_import_dialog::solarimeter_, "import_solarimeter", "&Solarimeter", "Solarimeter", c.solarimeter},
        {&record_import_dialog::qc_, "import_qc", "&Quality flags column", "Quality flags column", c.qc},
    };
    for (const auto& f : fields) {
        QCheckBox* box = named(new QCheckBox(QString::fromUtf8(f.caption), this), f.name, QString::fromUtf8(f.spoken));
        box->setChecked(f.ticked);
        this->*f.field = box;
    }
}

// The note on the methods of periods, the box of the columns' drop-downs, the preview and
// the buttons.
void record_import_dialog::create_columns_and_preview()
{
    method_note_ = named(new QLabel(this), "import_method_note", QStringLiteral("Methods for periods"));
    method_note_->setWordWrap(true);
    notice_ = named(new QLabel(this), "import_notice_label", QStringLiteral("What the run would say about the file"));
    notice_->setWordWrap(true);
    // Hidden until update_notice has something to say, so that an empty line takes no room.
    notice_->setVisible(false);
    // Left empty here: fill_columns makes its rows once the header has been split.
    columns_box_ = new QGroupBox(QStringLiteral("Columns read as"), this);
    columns_box_->setObjectName(QStringLiteral("import_columns"));
    columns_ = new QFormLayout(columns_box_);
    preview_ = named(new QTableWidget(this), "import_preview", QStringLiteral("Preview of the first rows"));
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Otherwise Tab would move from cell to cell and the keyboard could not leave the preview for
    // the buttons.
    preview_->setTabKeyNavigation(false);
    preview_->setMinimumHeight(160);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->setObjectName(QStringLiteral("import_buttons"));
    // OK closes the dialog without checking what was typed; a number that cannot be read reaches
    // the caller as NaN in choices().
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The form's rows from the top, which is also the order Tab goes down it.
std::vector<std::pair<QString, QWidget*>> record_import_dialog::form_rows() const
{
    // A null caption is for a check box, which carries its own text. The letter after each & is
    // the row's shortcut and is used once among these captions and those of the check boxes, so a
    // new row needs a letter still free.
    const std::pair<const char*, QWidget*> rows[] = {
        {"Station &name:", station_name_}, {"&Latitude (°):", latitude_},
        {"&Hemisphere:", hemisphere_},     {"&Altitude (m):", altitude_},
        {"&Timestep:", timestep_},         {"Lon&gitude (°E):", longitude_},
        {"&UTC offset (h):", utc_offset_}, {"Hour la&bel:", hour_label_},
        {"Inter&val:", period_},           {"&Method:", method_},
        {"&Rows are:", mode_},             {"&Delimiter:", delimiter_},
        {nullptr, decimal_comma_},              {"M&issing codes:", missing_},
        {"Date &format:", date_format_},   {"&Wind unit:", wind_unit_},
        {"Wind h&eight (m):", wind_height_}, {nullptr, psychrometer_},
        {nullptr, solarimeter_},           {nullptr, qc_},
    };
    std::vector<std::pair<QString, QWidget*>> form;
    for (const auto& [caption, field] : rows)
        form.emplace_back(caption ? QString::fromUtf8(caption) : QString(), field);
    return form;
}

// The problem and what was detected above; the form beside the columns; the note on the
// methods of periods across the dialog's width, as a form's column would cut it off; the
// preview and the buttons below.
void record_import_dialog::lay_out(QLabel* why)
{
    auto* form = new QFormLayout;
    // addRow makes the label the field's buddy, so that the shortcut in the caption moves to the
    // field.
    for (const auto& [caption, field] : form_rows())
        form->addRow(caption, field);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(why);
    layout->addWidget(detected_);
    auto* choices = new QHBoxLayout;
    choices->addLayout(form);
    choices->addWidget(columns_box_);
    layout->addLayout(choices);
    layout->addWidget(method_note_);
    layout->addWidget(new QLabel(QStringLiteral("Preview:"), this));
    // The one widget with a stretch: extra height goes to the preview.
    layout->addWidget(preview_, 1);
    layout->addWidget(notice_);
    layout->addWidget(buttons_);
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
        // Emptied because choices() goes by the text and not by whether the field is enabled; a
        // value left here would still be passed on.
        field->clear();
        field->setEnabled(false);
        field->setPlaceholderText(where);
        field->setToolTip(QStringLiteral("Taken %1, row by row.").arg(where));
        // Remembered for timestep_changed, which would otherwise enable the longitude again when
        // periods are chosen.
        field->setProperty("from_column", true);
    }
}

// Days or periods: what each asks for, and the methods that calculate periods.
void record_import_dialog::timestep_changed()
{
    const bool hourly = timestep_->currentIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{utc_offset_, hour_label_, period_})
        w->setEnabled(hourly);
    // Needed for periods only, and even then not when the file has a longitude column.
    longitude_->setEnabled(hourly && !longitude_->property("from_column").toBool());
    // Disabling keeps what was chosen, so it is there again on the way back to days. choices()
    // leaves out the mode and the two instruments for periods by asking for the timestep.
    for (QWidget* w : std::initializer_list<QWidget*>{mode_, missing_, psychrometer_, solarimeter_})
        w->setEnabled(!hourly);
    // Single items can be disabled only through the standard item model that a QComboBox has by
    // default; with another model the cast gives null and the list stays as it is.
    auto* items = qobject_cast<QStandardItemModel*>(method_->model());
    for (int i = 0; items && i < method_->count(); ++i) {
        // A key that stands for no single method gives nothing here, and its item stays enabled
        // for both timesteps.
        const auto method = vapomir::method_of_text(method_->itemData(i).toString().toStdString());
        items->item(i)->setEnabled(!hourly || !method || is_hourly_method(*method));
    }
    // Disabling an item does not deselect it, so a method that cannot calculate periods is
    // replaced here. Going back to days does not bring the earlier one back.
    if (items && !items->item(method_->currentIndex())->isEnabled())
        method_->setCurrentIndex(std::max(0, method_->findData(QStringLiteral("asce-short"))));
    method_note_->setText(hourly ? QStringLiteral("Periods are calculated by the standard methods only (%1); the "
                                                  "others calculate days and months.")
                                       .arg(hourly_method_names())
                                 : QString());
    method_note_->setVisible(hourly);
    // The measure of a column is looked up in another table for periods, so the units are filled
    // again.
    fill_units();
}

// Each column's unit choices for what it is read as: the core's units of its measure.
void record_import_dialog::fill_units()
{
    const bool hourly = timestep_->currentIndex() == 1;
    for (const auto& row : column_rows_) {
        const QString as = row.read_as->currentData().toString();
        // The name the column is read as counts, or else its own. A column "T" read as "altitude"
        // thus gets the units of altitude. choices() stores units under the same name, which lets
        // them be found again here.
        const std::string known = as.isEmpty() ? row.name : as.toStdString();
        const QSignalBlocker refilling(row.unit); // the notice is updated once, after every column
        QString chosen = row.unit->currentData().toString();
        // An empty drop-down is one fill_columns has just made, and it takes the unit passed in. A
        // later refill keeps what is selected instead, so the user's choice is not overwritten.
        if (row.unit->count() == 0)
            for (const auto& [column, unit] : initial_units_)
                if (same_name(column, known))
                    chosen = QString::fromStdString(unit);
        row.unit->clear();
        const auto of = measure_of_column(known, hourly);
        // Without a measure the one item carries empty data, which choices() takes as no unit
        // given.
        row.unit->setEnabled(of.has_value());
        if (!of) {
            row.unit->addItem(QStringLiteral("no unit"), QString());
            continue;
        }
        // The first unit is the one named as assumed, so a measure must have at least one. The
        // item that says so has empty data and leaves the unit out of the choices; for wind it
        // defers to the wind unit's own drop-down.
        const auto units = units_of(*of);
        row.unit->addItem(*of == measure::wind ? QStringLiteral("as the wind unit says")
                                               : QStringLiteral("as the tool assumes (%1)").arg(text_of(units.front()->name)),
                          QString());
        for (const unit_info* u : units)
            row.unit->addItem(text_of(u->name), text_of(u->name));
        // A unit chosen earlier is kept if the new measure has it too; otherwise the selection
        // falls back to the first item.
        row.unit->setCurrentIndex(std::max(0, row.unit->findData(chosen)));
    }
    update_notice();
}

// The batch tool's notices on the first rows read with the options as they stand: a wind
// that looks like m/s is said here, before the run, where its unit is chosen.
void record_import_dialog::update_notice()
{
    if (!notice_)
        return;
    // The same choices the caller would get, so the notice is about the run as it stands now.
    files::record_choices c = choices();
    if (!c.latitude)
        c.latitude = "0"; // the wind check needs no place; a missing one is asked for when the run starts
    files::run_options options;
    bool looks_like_speed = false;
    // Choices that do not make valid options raise no notice here, and neither do periods; an
    // earlier notice is then taken away.
    if (!c.hourly() && files::to_run_options(c, options).empty())
        for (const auto& notice : files::head_notices(head_, options))
            looks_like_speed |= notice.code == files::notice_code::wind_looks_like_speed;
    notice_->setText(looks_like_speed ? wind_notice_text(QStringLiteral("choose m/s as the wind unit.")) : QString());
    notice_->setVisible(looks_like_speed);
}

QString record_import_dialog::detected_text() const
{
    return detected_->text();
}

// The first rows split as the chosen delimiter splits them.
void record_import_dialog::fill_preview()
{
    // A drop-down with nothing selected has index -1, which as an unsigned index would lie far
    // outside the array.
    const char delimiter = delimiters[std::size_t(std::max(0, delimiter_->currentIndex()))];
    // The head may end inside a row: keep whole lines only.
    const auto last_line_end = head_.rfind('\n');
    // With the head "a,b", "1,2" and a started "3", the last line end is at position 7 and 8
    // characters are kept, so the "3" is dropped. A head without any line end is used whole, so
    // that a lone header still shows its columns.
    const std::string whole = last_line_end == std::string::npos ? head_ : head_.substr(0, last_line_end + 1);
    const files::output_table table(whole, delimiter);
    const int rows = int(std::min<std::size_t>(table.rows(), preview_rows));
    // Takes the old header texts away along with the cells, so the header is set again below.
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
    // Removing a row also deletes its label and widgets. The pointers in column_rows_ are then no
    // longer valid, and the list is cleared before anything reads it.
    while (columns_->rowCount() > 0)
        columns_->removeRow(0);
    column_rows_.clear();
    // These names are offered for both timesteps; only the units depend on which is chosen.
    QStringList known{QStringLiteral("date"), QStringLiteral("day"), QStringLiteral("month"),
                      QStringLiteral("latitude"), QStringLiteral("altitude")};
    for (const auto name : reading_names)
        known << text_of(name);
    for (std::size_t i = 0; i < header.size(); ++i) {
        auto* choice = new QComboBox(this);
        choice->setObjectName(QStringLiteral("import_column_%1").arg(i));
        choice->setAccessibleName(QStringLiteral("Column %1 read as").arg(QString::fromStdString(header[i])));
        // Empty data stands for the column's own name, and choices() writes no renaming for it.
        choice->addItem(QStringLiteral("as named"), QString());
        for (const QString& k : known)
            choice->addItem(k, k);
        // Done before the signal is connected, so that fill_units does not run while the rows are
        // half built. A name that is not offered leaves "as named" selected.
        for (const auto& [from, to] : initial_names_)
            if (from == header[i])
                choice->setCurrentIndex(std::max(0, choice->findData(QString::fromStdString(to))));
        auto* unit = new QComboBox(this);
        unit->setObjectName(QStringLiteral("import_unit_%1").arg(i));
        unit->setAccessibleName(QStringLiteral("Unit of column %1").arg(QString::fromStdString(header[i])));
        // Becomes the parent of both drop-downs through its layout, so that removing the form's
        // row deletes them with it.
        auto* both = new QWidget(this);
        auto* row = new QHBoxLayout(both);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(choice, 1);
        row->addWidget(unit, 1);
        columns_->addRow(QString::fromStdString(header[i]), both);
        // The unit drop-down goes in empty, which is how fill_units recognises a new one.
        column_rows_.push_back({header[i], choice, unit});
        connect(choice, &QComboBox::currentIndexChanged, this, &record_import_dialog::fill_units);
        connect(unit, &QComboBox::currentIndexChanged, this, &record_import_dialog::update_notice);
    }
    // Once for all columns, after the last row is in place.
    fill_units();
    // The earlier order went through drop-downs that have since been deleted.
    set_tab_order();
}

// Tab goes down the form, then along each column's two drop-downs, then to the preview
// and the buttons, whatever order the controls were made in.
void record_import_dialog::set_tab_order()
{
    std::vector<QWidget*> chain;
    for (const auto& [caption, field] : form_rows())
        chain.push_back(field);
    for (const auto& row : column_rows_)
        chain.insert(chain.end(), {row.read_as, row.unit});
    chain.push_back(preview_);
    for (QAbstractButton* button : buttons_->buttons())
        chain.push_back(button);
    // Each call links two neighbours: for A, B, C first A to B, then B to C. The chain has to be
    // set from front to back.
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

// The column counts from 0 in the header's order; outside it the result is null. The pointer holds
// only until the delimiter changes, as the rows are then made anew.
QComboBox* record_import_dialog::column_choice(int i) const
{
    return i >= 0 && std::size_t(i) < column_rows_.size() ? column_rows_[std::size_t(i)].read_as : nullptr;
}

// Null outside the header, and valid only as long as the pointer from column_choice.
QComboBox* record_import_dialog::unit_choice(int i) const
{
    return i >= 0 && std::size_t(i) < column_rows_.size() ? column_rows_[std::size_t(i)].unit : nullptr;
}

namespace {

// The typed number, or NaN for the options' own check to name.
double number_or_nan(const QString& text)
{
    bool number = false;
    // Read with a decimal point whatever the user's language, which matches how QString::number
    // filled the fields. An empty field does not convert and gives NaN.
    const double value = QLocale::c().toDouble(text.trimmed(), &number);
    return number ? value : std::nan("");
}

// The fields of periods: the place's longitude, the clock and the periods.
void take_hourly_fields(files::record_choices& c, const QLineEdit& longitude, const QLineEdit& utc_offset,
                        const QComboBox& hour_label, const QComboBox& period)
{
    c.timestep = "hourly";
    // Passed on as text, unlike the offset, so an empty field stays distinguishable from zero.
    c.longitude = longitude.text().trimmed().toStdString();
    c.utc_offset = number_or_nan(utc_offset.text());
    // Only the start is written; for the period's end the default of record_choices stays.
    if (hour_label.currentIndex() == 1)
        c.hour_label = files::hour_label_text(hourly::hour_label::start);
    c.period_minutes = period.currentData().toInt();
}

} // namespace

files::record_choices record_import_dialog::choices() const
{
    // Starts from the defaults, so what is not set below keeps them: an empty altitude field, for
    // one, leaves the default altitude.
    files::record_choices c;
    // A field of a value the file's column gives is empty: the column gives it row by row.
    if (const QString latitude = latitude_->text().trimmed(); !latitude.isEmpty())
        c.latitude = latitude.toStdString();
    const QString altitude = altitude_->text().trimmed();
    if (!altitude.isEmpty())
        c.altitude = altitude.toStdString();
    c.station_name = station_name_->text().trimmed().toStdString();
    // Taken ahead of the mode, the psychrometer and the solarimeter, which ask c.hourly() and need
    // the timestep set by then.
    if (timestep_->currentIndex() == 1)
        take_hourly_fields(c, *longitude_, *utc_offset_, *hour_label_, *period_);
    if (hemisphere_->currentIndex() == 1)
        c.hemisphere = "S";
    c.method = method_->currentData().toString().toStdString();
    if (!c.hourly() && mode_->currentIndex() == 1)
        c.mode = "monthly";
    const char delimiter = delimiters[std::size_t(std::max(0, delimiter_->currentIndex()))];
    // A tab is written as a word, which fill_lists understands when the choices are passed in
    // again.
    c.delimiter = delimiter == '\t' ? std::string("tab") : std::string(1, delimiter);
    c.decimal_comma = decimal_comma_->isChecked();
    c.missing = missing_->text().trimmed().toStdString();
    c.date_format = date_format_->text().trimmed().toStdString();
    c.wind_unit = wind_unit_->currentText().toStdString();
    c.readings.wind_height = number_or_nan(wind_height_->text());
    c.psychrometer = !c.hourly() && psychrometer_->isChecked();
    c.solarimeter = !c.hourly() && solarimeter_->isChecked();
    c.qc = qc_->isChecked();
    files::unit_pairs units;
    // A unit belongs to the name the calculation sees: a column "T" read as "altitude" gives a
    // renaming from "T" and a unit for "altitude". A column left as named gives its unit under its
    // own name and no renaming.
    for (const auto& row : column_rows_) {
        const QString to = row.read_as->currentData().toString();
        if (!to.isEmpty())
            c.column_names.emplace_back(row.name, to.toStdString());
        if (const QString unit = row.unit->currentData().toString(); !unit.isEmpty())
            units.emplace_back(to.isEmpty() ? row.name : to.toStdString(), unit.toStdString());
    }
    c.units = files::units_text(units);
    return c;
}

} // namespace vapomir::ui
