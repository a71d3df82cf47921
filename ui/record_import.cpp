#include "ui/record_import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLocale>
#include <cmath>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/methods.h"
#include "core/record_schema.h"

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

QString text_of(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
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

record_import_dialog::record_import_dialog(const QString& file_name, const std::string& head,
                                           const batch::record_choices& initial, const QString& problem,
                                           QWidget* parent)
    : QDialog(parent), head_(head), initial_names_(initial.column_names)
{
    setObjectName(QStringLiteral("record_import_dialog"));
    setWindowTitle(QStringLiteral("Import %1").arg(file_name));
    const auto found = batch::detect_format(head);
    detected_ = named(new QLabel(this), "detected_format_label", QStringLiteral("Detected format"));
    detected_->setText(QStringLiteral("Detected: %1 delimiter, decimal %2")
                           .arg(delimiter_name(found.delimiter),
                                found.decimal_comma ? QStringLiteral("comma") : QStringLiteral("point")));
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

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Latitude (°):"), latitude_);
    form->addRow(QStringLiteral("&Hemisphere:"), hemisphere_);
    form->addRow(QStringLiteral("&Altitude (m):"), altitude_);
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
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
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
    layout->addWidget(new QLabel(QStringLiteral("Preview:"), this));
    layout->addWidget(preview_, 1);
    layout->addWidget(buttons);
    connect(delimiter_, &QComboBox::currentIndexChanged, this, &record_import_dialog::fill_preview);
    fill_preview();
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
    const batch::output_table table(whole, delimiter);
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
}

// A drop-down per column of the file: read as its own name, or as one the calculation knows.
void record_import_dialog::fill_columns(const std::vector<std::string>& header)
{
    while (columns_->rowCount() > 0)
        columns_->removeRow(0);
    column_choices_.clear();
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
        columns_->addRow(QString::fromStdString(header[i]), choice);
        column_choices_.emplace_back(header[i], choice);
    }
}

QComboBox* record_import_dialog::column_choice(int i) const
{
    return i >= 0 && std::size_t(i) < column_choices_.size() ? column_choices_[std::size_t(i)].second : nullptr;
}

batch::record_choices record_import_dialog::choices() const
{
    batch::record_choices c;
    c.latitude = latitude_->text().trimmed().toStdString();
    const QString altitude = altitude_->text().trimmed();
    c.altitude = altitude.isEmpty() ? std::string(1, '0') : altitude.toStdString();
    c.south = hemisphere_->currentIndex() == 1;
    c.method = method_->currentData().toString().toStdString();
    c.monthly = mode_->currentIndex() == 1;
    c.delimiter = delimiters[std::size_t(std::max(0, delimiter_->currentIndex()))];
    c.decimal_comma = decimal_comma_->isChecked();
    c.missing = missing_->text().trimmed().toStdString();
    c.date_format = date_format_->text().trimmed().toStdString();
    c.wind_unit = wind_unit_->currentText().toStdString();
    // A height that is not a number is left for the options' own check to name.
    bool number = false;
    const double height = QLocale::c().toDouble(wind_height_->text().trimmed(), &number);
    c.wind_height = number ? height : std::nan("");
    c.psychrometer = psychrometer_->isChecked();
    c.solarimeter = solarimeter_->isChecked();
    c.qc = qc_->isChecked();
    for (const auto& [name, choice] : column_choices_)
        if (const QString to = choice->currentData().toString(); !to.isEmpty())
            c.column_names.emplace_back(name, to.toStdString());
    return c;
}

} // namespace vapomir::ui
