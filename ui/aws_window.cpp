#include "ui/aws_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "core/text/dates.h"
#include "core/historical/reading_use.h"
#include "core/historical/readings.h"
#include "core/version.h"
#include "ui/art.h"
#include "ui/station_settings.h"
#include "ui/twips.h"
#include "ui/up_down.h"

namespace vapomir::ui {
namespace {

const QColor window_colour(255, 255, 224); // light yellow
const QColor frame_colour(Qt::white);

QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(name).arg(i); }

struct frame_spec {
    const char* name;
    const char* caption;
    int left, top, width, height;
};
// Frame1 to Frame4, the frames of the reading rows.
constexpr frame_spec reading_frame_specs[] = {
    {"Frame1", "&Temperature °C", 240, 1200, 5175, 1095},
    {"Frame2", "&Humidity", 240, 2520, 5175, 1215},
    {"Frame3", "&Sunshine", 240, 3960, 5175, 975},
    {"Frame4", "&Wind speed", 240, 5040, 5175, 720},
};

struct reading_row {
    int frame;      // index into reading_frame_specs
    int row;        // row within the frame
    int label;      // element of par_label standing beside this row
    const char* caption;
};
// By parameter index. The dry- and wet-bulb labels are elements 3 and 2 of
// par_label, standing beside rows 2 and 3.
constexpr reading_row reading_rows[param_count] = {
    {0, 0, 0, "Ma&ximum"},
    {0, 1, 1, "Mi&nimum"},
    {1, 0, 3, "&Dry Bulb °C"},
    {1, 1, 2, "&Wet Bulb °C"},
    {1, 2, 4, "&Rel. Humidity %"},
    {2, 0, 5, "Sunshine &hours"},
    {2, 1, 6, "&Radiation MJ/m²"},
    {3, 0, 7, "Wind &run km/day"},
};
// What a screen reader says for each row: the caption without its access key,
// with the frame's word where the caption alone would not say what is measured.
constexpr const char* spoken_names[param_count] = {
    "Maximum temperature °C", "Minimum temperature °C", "Dry Bulb °C", "Wet Bulb °C",
    "Relative humidity %", "Sunshine hours", "Radiation MJ/m² per day", "Wind run km/day",
};
constexpr int row_tops[] = {360, 600, 840};
// Before start-up every bar stands at its maximum; start-up sets them all to 0.
constexpr int initial_tenths[param_count] = {500, 500, 500, 500, 1000, 240, 300, 1000};

QFont window_font()
{
    // The layout was drawn for a narrow 8.25-point bold sans serif; Liberation Sans has
    // the same metrics as the classic narrow faces (Arimo and Arial do too), so every
    // caption, reading and result fits the boxes drawn for it.
    QFont f(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

constexpr int result_point_size = 24;

QFont result_font(int points)
{
    QFont f = window_font();
    f.setPointSize(points);
    return f;
}

void paint_background(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    // Disabled captions keep the style's disabled text colour, so they look disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive}) p.setColor(group, QPalette::WindowText, Qt::black);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QGroupBox* make_frame(QWidget* parent, const char* name, const QString& caption, QRect r)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setGeometry(r);
    paint_background(f, frame_colour);
    return f;
}

template <class W>
W* place(W* w, const char* name, QRect r)
{
    w->setObjectName(name);
    w->setGeometry(r);
    return w;
}

// A frame's access key moves the focus to the first control in it that can take the
// focus now. Qt's own choice may fall on a disabled box (the dry bulb without a
// psychrometer, or the box last used before its row was switched off), and then the
// focus would not move at all.
bool focus_first_control(QGroupBox* frame)
{
    for (QWidget* w = frame->nextInFocusChain(); w != frame; w = w->nextInFocusChain()) {
        if (frame->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace

aws_window::aws_window(clock_fn clock, settings_factory settings, QWidget* parent)
    : QMainWindow(parent), clock_(std::move(clock)), settings_(std::move(settings))
{
    if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };
    if (!settings_) settings_ = &aws_window::default_settings;
    create_ui();
    connect_signals();
    start_up();
}

aws_window::~aws_window() = default;

// One INI file per user (~/.config/Vapomir/<program>.ini on Linux). Every value is
// written as text ("True"/"False", "1"/"0", numbers as typed; see station_settings),
// so the file reads the same on every platform and can be edited by hand. The
// application name is the running program's base name.
std::unique_ptr<QSettings> aws_window::default_settings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Vapomir"),
                                       QCoreApplication::applicationName());
}

// --- building the window ------------------------------------------------------

void aws_window::create_ui()
{
    setObjectName("Aws");
    setWindowIcon(app_icon());
    setFont(window_font());
    auto* client = new QWidget(this);
    client->setObjectName("client");
    client->setFixedSize(twips_rect(0, 0, 9165, 6855).size());
    paint_background(client, window_colour);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    create_file_menu();
    about_menu_ = menuBar()->addAction("&About");
    about_menu_->setObjectName("about_menu");

    create_date_frame();
    create_reading_rows();
    create_location();
    create_instruments();
    create_method_list();
    create_buttons();

    logo_ = place(new QLabel(client), "Image1", logo_rect());
    logo_->setPixmap(logo_pixmap(logo_->size(), devicePixelRatioF()));
    logo_->setAccessibleName("Vapomir logo");
}

// File: open a station record, the files opened lately, and Exit. Alt+F is free:
// no caption of the window uses F as its access key.
void aws_window::create_file_menu()
{
    file_menu_ = menuBar()->addMenu("&File");
    file_menu_->setObjectName("file_menu");
    QAction* open = file_menu_->addAction(QString::fromUtf8("&Open station record…"));
    open->setObjectName("open_record_action");
    open->setShortcut(QKeySequence::Open);
    open->setShortcutContext(Qt::WindowShortcut);
    connect(open, &QAction::triggered, this, &aws_window::choose_station_record);
    recent_menu_ = file_menu_->addMenu("&Recent files");
    recent_menu_->setObjectName("recent_files_menu");
    // Filled each time it opens, so a file deleted meanwhile shows as missing.
    connect(recent_menu_, &QMenu::aboutToShow, this, &aws_window::fill_recent_menu);
    file_menu_->addSeparator();
    QAction* exit = file_menu_->addAction("E&xit");
    exit->setObjectName("exit_action");
    connect(exit, &QAction::triggered, this, [this] { exit_button_->click(); });
    fill_recent_menu();
}

void aws_window::create_reading_rows()
{
    QWidget* client = centralWidget();
    for (std::size_t f = 0; f < reading_frames_.size(); ++f) {
        const frame_spec& s = reading_frame_specs[f];
        reading_frames_[f] = make_frame(client, s.name, s.caption,
                                        twips_rect(s.left, s.top, s.width, s.height));
    }
    for (int i = 0; i < param_count; ++i) create_reading_row(i);
}

// Reading i: its label, its text box and its scroll bar, in its frame.
void aws_window::create_reading_row(int i)
{
    const reading_row& r = reading_rows[i];
    QGroupBox* frame = reading_frames_[std::size_t(r.frame)];
    const int top = row_tops[r.row];
    const int label_width = r.frame == 0 ? 2280 : 2160;
    auto* label = place(new QLabel(r.caption, frame), "", twips_rect(120, top, label_width, 240));
    label->setObjectName(indexed("par_label", r.label));
    auto* text = place(new QLineEdit(QStringLiteral("0.0"), frame), "", twips_rect(2280, top, 855, 285));
    text->setObjectName(indexed("param_text", i));
    auto* bar = place(new QScrollBar(Qt::Horizontal, frame), "", twips_rect(3480, top, 1440, 240));
    bar->setObjectName(indexed("par_scroll", i));
    const reading_range range = reading_ranges[std::size_t(i)];
    bar->setRange(range.min, range.max);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    bar->setValue(initial_tenths[i]);
    bar->setTracking(false); // a dragged thumb counts when released
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setInvertedControls(false); // Right and Up raise the reading (Qt's bars lower it)
    label->setBuddy(text);
    text->setAccessibleName(spoken_names[i]);
    bar->setAccessibleName(QString::fromUtf8(spoken_names[i]) + " scroll bar");
    par_label_[std::size_t(r.label)] = label;
    param_text_[std::size_t(i)] = text;
    par_scroll_[std::size_t(i)] = bar;
}

void aws_window::create_date_frame()
{
    date_frame_ = make_frame(centralWidget(), "Frame5", "Date", twips_rect(240, 120, 5175, 840));
    opt_day_ = place(new QRadioButton("Daily", date_frame_), "opt_day", twips_rect(240, 240, 1335, 255));
    opt_month_ = place(new QRadioButton("Monthly", date_frame_), "opt_month", twips_rect(240, 480, 1335, 255));
    opt_day_->setChecked(true);
    date_label_ = place(new QLabel(QStringLiteral("00/00"), date_frame_), "date_label", twips_rect(2280, 240, 960, 240));
    date_scroll_bar_ = place(new QScrollBar(Qt::Horizontal, date_frame_), "date_scroll_bar",
                             twips_rect(3480, 240, 1440, 240));
    date_scroll_bar_->setRange(1, 365);
    date_scroll_bar_->setPageStep(10);
    date_scroll_bar_->setValue(1);
    date_scroll_bar_->setTracking(false);
    date_scroll_bar_->setFocusPolicy(Qt::StrongFocus);
    date_scroll_bar_->setInvertedControls(false); // Right and Up go to a later date
    // "&Date" lies over the frame's own caption and gives the frame its access key.
    auto* label = place(new QLabel("&Date", date_frame_), "par_label(8)", twips_rect(0, 0, 720, 240));
    paint_background(label, frame_colour);
    label->setBuddy(date_scroll_bar_);
    date_scroll_bar_->setAccessibleName("Date scroll bar");
    opt_day_->setAccessibleName("Daily mode");
    opt_month_->setAccessibleName("Monthly mode");
    par_label_[param_count] = label;
}

void aws_window::create_location()
{
    loc_frame_ = make_frame(centralWidget(), "loc_frame", "Location", twips_rect(5760, 1200, 3135, 1935));
    auto* lat_label = place(new QLabel("&Latitude (°)", loc_frame_), "lat_label", twips_rect(120, 240, 1095, 240));
    latdeg_ = place(new QLineEdit(loc_frame_), "latdeg", twips_rect(120, 600, 495, 495));
    latitude_spinner_ = place(new up_down(0, 58, latdeg_, loc_frame_), "UpDown1", twips_rect(600, 600, 225, 495));
    auto* hemisphere = place(new QGroupBox(loc_frame_), "NS", twips_rect(840, 480, 1095, 615));
    paint_background(hemisphere, frame_colour);
    north_ = place(new QRadioButton("&North", hemisphere), "north", twips_rect(120, 120, 855, 240));
    south_ = place(new QRadioButton("&South", hemisphere), "South", twips_rect(120, 360, 855, 240));
    north_->setChecked(true);
    altitude_label_ = place(new QLabel("&Altitude (m)", loc_frame_), "Label2", twips_rect(1920, 240, 1095, 240));
    altitude_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    alt_text_ = place(new QLineEdit(loc_frame_), "alt_text", twips_rect(2280, 600, 510, 495));
    altitude_spinner_ = place(new up_down(0, 5000, alt_text_, loc_frame_), "UpDown2", twips_rect(2791, 600, 225, 495));
    station_name_ = place(new QLineEdit(loc_frame_), "Text1", twips_rect(120, 1320, 2895, 375));
    // The two boxes are drawn 33 and 34 pixels wide: without the line edit's spare
    // pixel on either side a latitude such as 57.99 and a four-digit altitude fit whole.
    for (QLineEdit* box : {latdeg_, alt_text_}) box->setTextMargins(-1, 0, -1, 0);
    lat_label->setBuddy(latdeg_);
    altitude_label_->setBuddy(alt_text_);
    latdeg_->setAccessibleName("Latitude in degrees");
    alt_text_->setAccessibleName("Altitude in metres");
    station_name_->setAccessibleName("Station name");
    north_->setAccessibleName("North latitude");
    south_->setAccessibleName("South latitude");
    for (auto [spinner, what] : {std::pair{latitude_spinner_, QStringLiteral("Latitude")},
                                 std::pair{altitude_spinner_, QStringLiteral("Altitude")}}) {
        spinner->up_button()->setAccessibleName(what + " up");
        spinner->down_button()->setAccessibleName(what + " down");
    }
}

void aws_window::create_instruments()
{
    inst_frame_ = make_frame(centralWidget(), "Inst_frame", "&Instruments", twips_rect(5760, 3240, 3135, 855));
    solar_check_ = place(new QCheckBox("Radiation", inst_frame_), "solar_check", twips_rect(120, 240, 1920, 240));
    psychro_check_ = place(new QCheckBox("Psychrometer", inst_frame_), "psychro_check", twips_rect(120, 480, 1920, 240));
    solar_check_->setToolTip("Solar radiation measurement?");
    psychro_check_->setToolTip("Wet & Dry Bulb Thermometers?");
    solar_check_->setAccessibleName("Radiation instrument");
    psychro_check_->setAccessibleName("Psychrometer");
}

void aws_window::create_method_list()
{
    method_frame_ = make_frame(centralWidget(), "Frame6", "&ET method", twips_rect(5760, 4320, 3135, 1575));
    et_method_ = place(new QListWidget(method_frame_), "et_method", twips_rect(120, 360, 2895, 1035));
    et_method_->setSelectionMode(QAbstractItemView::SingleSelection);
    et_method_->setAccessibleName("ET method");
}

void aws_window::create_buttons()
{
    QWidget* client = centralWidget();
    exit_button_ = place(new QPushButton("E&xit", client), "exit_button", twips_rect(1680, 6000, 1080, 480));
    calc_button_ = place(new QPushButton("&Calculate", client), "Calc_button", twips_rect(3000, 6000, 1080, 480));
    details_button_ = place(new QPushButton("&Details", client), "details", twips_rect(4320, 6000, 1080, 480));
    exit_button_->setToolTip("Leave the program");
    calc_button_->setToolTip("Calculate ETo");
    details_button_->setDefault(true);
    details_button_->hide();

    et_output_ = place(new QLabel(client), "et_output", twips_rect(5760, 6000, 3135, 735));
    et_output_->setAlignment(Qt::AlignCenter);
    et_output_->setFrameStyle(QFrame::Box | QFrame::Plain);
    paint_background(et_output_, frame_colour);
    et_output_->setFont(result_font(result_point_size));
}

// The caption is drawn at 24 points; a caption that the calculation can give but that
// would not fit at that size (a total of -13386.8 mm/m, say) is drawn smaller, never cut.
void aws_window::set_result_caption(const QString& caption)
{
    const int room = et_output_->contentsRect().width() - 2 * et_output_->margin();
    // Nearly every caption fits at 24 points: its metrics are looked up once, not every press.
    if (!caption_metrics_)
        caption_metrics_.emplace(result_font(result_point_size));
    int size = result_point_size;
    if (caption_metrics_->horizontalAdvance(caption) > room)
        while (--size > 8 && QFontMetricsF(result_font(size)).horizontalAdvance(caption) > room) {}
    if (et_output_->font().pointSize() != size) // a new font re-polishes the label
        et_output_->setFont(result_font(size));
    et_output_->setText(caption);
}

void aws_window::connect_signals()
{
    connect_boxes();
    connect_choices();
    connect_buttons();
}

// The reading boxes follow their bars; the boxes, labels and frames with their own
// key or focus handling go through eventFilter.
void aws_window::connect_boxes()
{
    for (int i = 0; i < param_count; ++i) {
        connect(par_scroll(i), &QScrollBar::valueChanged, this, [this, i](int v) { show_reading(i, v); });
        param_text(i)->installEventFilter(this);
    }
    latdeg_->installEventFilter(this);
    altitude_label_->installEventFilter(this);
    alt_text_->installEventFilter(this);
    for (QGroupBox* frame : reading_frames_) frame->installEventFilter(this);
    inst_frame_->installEventFilter(this);
    method_frame_->installEventFilter(this);
}

// The method, the instruments and the date mode.
void aws_window::connect_choices()
{
    connect(et_method_, &QListWidget::currentRowChanged, this, &aws_window::apply_instrument_rules);
    // Ctrl+click could clear the only selection; the current row stays the method.
    connect(et_method_, &QListWidget::itemSelectionChanged, this, [this] {
        if (et_method_->selectedItems().isEmpty() && et_method_->currentItem())
            et_method_->currentItem()->setSelected(true);
    });
    connect(psychro_check_, &QCheckBox::toggled, this, &aws_window::apply_instrument_rules);
    connect(solar_check_, &QCheckBox::toggled, this, &aws_window::apply_instrument_rules);

    connect(opt_day_, &QRadioButton::clicked, this, [this] { set_date_scroll(false); });
    connect(opt_month_, &QRadioButton::clicked, this, [this] { set_date_scroll(true); });
    // A mode set by the program, not by a click, configures the bar just the same.
    connect(opt_month_, &QRadioButton::toggled, this, &aws_window::set_date_scroll);
    connect(date_scroll_bar_, &QScrollBar::valueChanged, this, &aws_window::update_date_label);
}

void aws_window::connect_buttons()
{
    connect(calc_button_, &QPushButton::clicked, this, &aws_window::calculate);
    connect(details_button_, &QPushButton::clicked, this, &aws_window::show_details);
    connect(exit_button_, &QPushButton::clicked, this, [this] {
        if (!refusal_pending_) exit_program();
    });
    connect(about_menu_, &QAction::triggered, this, &aws_window::show_about);

    // "E&xit" is the cancel button and "&Details" the default button; a main
    // window has neither role built in, so both keys are shortcuts here.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated,
            exit_button_, &QPushButton::click);
    for (auto key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated,
                this, &aws_window::press_default_button);
}

// --- start-up and exit ----------------------------------------------------------

void aws_window::start_up()
{
    setWindowTitle(QStringLiteral("%1 (V%2.%3)").arg(app_title).arg(version_major).arg(version_minor));
    for (const method_info& m : method_table) et_method_->addItem(QString::fromUtf8(m.name.data(), qsizetype(m.name.size())));
    if (auto store = settings_()) apply_settings(read_station_settings(*store));
    latitude_spinner_->sync_from_text();
    altitude_spinner_->sync_from_text();
    for (int i = 0; i < param_count; ++i) set_par_value(i, 0);
    apply_instrument_rules(); // settles the radiation row for the restored check box
    const QDateTime now = clock_();
    const QDate d = now.date();
    const QTime t = now.time();
    day_no_ = startup_day_no({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()});
    set_date_scroll(opt_month_->isChecked());
    // The details-table column counter starts at 1 with the details side that owns it.
}

// Each value takes effect as the same choice by the user would.
void aws_window::apply_settings(const station_settings& s)
{
    station_name_->setText(s.station_name);
    latdeg_->setText(s.latitude);
    (s.north ? north_ : south_)->setChecked(true);
    alt_text_->setText(s.altitude);
    et_method_->setCurrentRow(s.method);
    if (s.monthly) {
        opt_month_->setChecked(true);
        set_date_scroll(true);
    } else {
        opt_day_->setChecked(true);
    }
    solar_check_->setChecked(s.solarimeter);
    psychro_check_->setChecked(s.psychrometer);
}

station_settings aws_window::current_settings() const
{
    station_settings s;
    s.station_name = station_name_->text();
    s.latitude = latdeg_->text();
    s.north = north_->isChecked();
    s.altitude = alt_text_->text();
    s.method = method();
    s.monthly = opt_month_->isChecked();
    s.solarimeter = solar_check_->isChecked();
    s.psychrometer = psychro_check_->isChecked();
    return s;
}

void aws_window::exit_program()
{
    if (auto store = settings_()) write_station_settings(*store, current_settings());
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

// --- station records -----------------------------------------------------------

namespace {

constexpr const char* recent_group = "Recent files";
constexpr int recent_max = 8;

QString recent_key(int i) { return QStringLiteral("file%1").arg(i + 1); }

} // namespace

void aws_window::open_station_record(const QString& path)
{
    const QFileInfo file(path);
    QString problem;
    if (path.isEmpty())
        problem = QStringLiteral("No file was named.");
    else if (!file.exists())
        problem = QStringLiteral("The file %1 does not exist.").arg(QDir::toNativeSeparators(path));
    else if (file.isDir())
        problem = QStringLiteral("%1 is a folder, not a file.").arg(QDir::toNativeSeparators(path));
    else if (!file.isReadable())
        problem = QStringLiteral("The file %1 cannot be read: you may not have permission to read it.")
                      .arg(QDir::toNativeSeparators(path));
    if (!problem.isEmpty())
        return show_message(message_kind::warning, QString::fromUtf8(app_title), problem);
    emit station_record_requested(file.absoluteFilePath());
}

void aws_window::choose_station_record()
{
    if (refusal_pending_) return; // the refused reading's message comes first
    const QStringList recent = recent_files();
    const QString start = recent.isEmpty() ? QString() : QFileInfo(recent.first()).absolutePath();
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open station record"), start,
        QStringLiteral("Station records (*.csv *.txt *.tsv *.dat);;CSV files (*.csv);;Text files (*.txt);;All files (*)"));
    if (!path.isEmpty()) open_station_record(path);
}

QStringList aws_window::recent_files() const
{
    QStringList files;
    auto store = settings_();
    if (!store) return files;
    store->beginGroup(recent_group);
    for (int i = 0; i < recent_max; ++i) {
        const QString f = store->value(recent_key(i)).toString();
        if (!f.isEmpty() && !files.contains(f)) files << f;
    }
    store->endGroup();
    return files;
}

void aws_window::add_recent_file(const QString& path)
{
    if (path.isEmpty()) return;
    const QString added = QFileInfo(path).absoluteFilePath();
    QStringList files = recent_files();
    files.removeAll(added);
    files.prepend(added);
    if (auto store = settings_()) {
        store->beginGroup(recent_group);
        for (int i = 0; i < recent_max; ++i) {
            if (i < files.size()) store->setValue(recent_key(i), files[i]);
            else store->remove(recent_key(i));
        }
        store->endGroup();
        store->sync();
    }
    fill_recent_menu();
}

// One entry per file, numbered for the keyboard; a file that is gone is shown disabled.
void aws_window::fill_recent_menu()
{
    recent_menu_->clear();
    const QStringList files = recent_files();
    for (int i = 0; i < files.size(); ++i) {
        const QString& f = files[i];
        const bool there = QFileInfo(f).isFile();
        QString shown = QDir::toNativeSeparators(f);
        shown.replace(u'&', QStringLiteral("&&"));
        const QString text = (i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QString()) + shown
                             + (there ? QString() : QStringLiteral(" (missing)"));
        QAction* a = recent_menu_->addAction(text);
        a->setObjectName(QStringLiteral("recent_file_%1").arg(i + 1));
        a->setData(f);
        a->setEnabled(there);
        connect(a, &QAction::triggered, this, [this, f] { open_station_record(f); });
    }
    if (files.isEmpty()) recent_menu_->addAction(QStringLiteral("No recent files"))->setEnabled(false);
}

QString aws_window::station_latitude_text() const { return latdeg_->text(); }

QString aws_window::station_altitude_text() const { return alt_text_->text(); }

bool aws_window::station_south() const { return south(); }

// --- actions provided by other windows ----------------------------------------

void aws_window::calculate()
{
    // An access key clicks the button without moving the focus; moving it here
    // commits (or refuses) a reading typed just before, as a mouse click would.
    if (focusWidget() != calc_button_) {
        // An inactive window gets no focus-out from setFocus (an access key's delayed
        // click can land after the user switched windows), so a reading still being
        // typed is committed, or refused, here instead.
        const auto typing = std::find(param_text_.begin(), param_text_.end(), focusWidget());
        if (!isActiveWindow() && typing != param_text_.end() && !refusal_pending_)
            commit_text(int(typing - param_text_.begin()));
        calc_button_->setFocus(Qt::OtherFocusReason);
    }
    if (!refusal_pending_) emit calculate_requested();
}

void aws_window::show_details()
{
    if (!refusal_pending_) emit details_requested();
}

void aws_window::show_about() { emit about_requested(); }

void aws_window::show_message(message_kind kind, const QString& title, const QString& text)
{
    emit message_requested(kind, title, text);
}

void aws_window::press_default_button()
{
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
        focused->click(); // a focused button takes the default role, as users expect
        return;
    }
    if (details_button_->isVisible() && details_button_->isEnabled()) details_button_->click();
}

// --- reading rows ---------------------------------------------------------------

int aws_window::par_value(int i) const { return par_scroll(i)->value(); }

void aws_window::set_par_value(int i, int tenths) { par_scroll(i)->setValue(tenths); }

void aws_window::show_reading(int i, int tenths)
{
    param_text(i)->setText(QString::fromStdString(reading_text(static_cast<std::int16_t>(tenths))));
}

void aws_window::commit_text(int i)
{
    QScrollBar* bar = par_scroll(i);
    const commit_result r = commit_reading(param_text(i)->text().toStdString(),
                                           static_cast<std::int16_t>(bar->minimum()),
                                           static_cast<std::int16_t>(bar->maximum()));
    if (r.accepted) {
        bar->setValue(r.value); // the same value changes nothing, so the typed text stays
        return;
    }
    // The refusal is shown once the click or key that moved the focus has been
    // dealt with; until then that click is swallowed, so the action the user
    // was reaching for (Calculate, say) does not run on a reading just refused.
    refusal_pending_ = true;
    qApp->installEventFilter(this);
    const QString message = QString::fromStdString(r.message);
    QMetaObject::invokeMethod(this, [this, i, message] { finish_refusal(i, message); },
                              Qt::QueuedConnection);
}

void aws_window::finish_refusal(int i, const QString& message)
{
    qApp->removeEventFilter(this);
    show_message(message_kind::plain, QString::fromUtf8(app_title), message);
    refusal_pending_ = false;
    show_reading(i, par_value(i)); // the previous reading stands
    param_text(i)->setFocus(Qt::OtherFocusReason);
    param_text(i)->selectAll();
}

bool aws_window::event(QEvent* e)
{
    const bool handled = QMainWindow::event(e);
    if (e->type() == QEvent::ScreenChangeInternal) refresh_logo();
    return handled;
}

// The logo is drawn for the device pixel ratio of the screen the window is on; moved to a
// screen with another ratio, it is drawn again so it stays sharp there.
void aws_window::refresh_logo()
{
    const qreal dpr = devicePixelRatioF();
    if (logo_->pixmap().devicePixelRatio() != dpr) logo_->setPixmap(logo_pixmap(logo_->size(), dpr));
}

bool aws_window::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick) {
        if (swallows_click(watched)) return true;
    } else if (type == QEvent::Shortcut) {
        if (takes_shortcut(watched)) return true;
    } else if (type == QEvent::KeyPress) {
        if (steps_spinner(watched, static_cast<QKeyEvent*>(event)->key())) return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && edit->window() == this) follow_box_focus(edit, event);
    return QMainWindow::eventFilter(watched, event);
}

// While a refusal is pending, the click that moved the focus away does not reach this window.
bool aws_window::swallows_click(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    return refusal_pending_ && w && w->window() == this;
}

bool aws_window::takes_shortcut(QObject* watched)
{
    if (watched == altitude_label_) {
        // "&Altitude (m)" shares its letter with the "&About" menu; a menu's letter belongs
        // to its menu, so Alt+A opens About on every press (the box is reached by Tab).
        about_menu_->trigger();
        return true;
    }
    auto* frame = qobject_cast<QGroupBox*>(watched);
    return frame && focus_first_control(frame);
}

// Up and Down in the latitude or altitude box step its spinner, as a click on its arrows does.
bool aws_window::steps_spinner(QObject* watched, int key)
{
    if ((watched != latdeg_ && watched != alt_text_) || (key != Qt::Key_Up && key != Qt::Key_Down)) return false;
    (watched == latdeg_ ? latitude_spinner_ : altitude_spinner_)->step(key == Qt::Key_Up ? +1 : -1);
    return true;
}

// A box selects its text when it takes the focus; a reading box commits its text on leaving.
void aws_window::follow_box_focus(QLineEdit* edit, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        edit->selectAll();
        // A mouse click places the cursor right after the focus arrives.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool left_the_box = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        const auto found = std::find(param_text_.begin(), param_text_.end(), edit);
        if (left_the_box && found != param_text_.end() && !refusal_pending_ && isVisible())
            commit_text(int(found - param_text_.begin()));
    }
}

// Shown / enabled state of rows 2 to 7 and the frames that depend on the method
// (M: it reads more than the temperatures) and the instruments (P: psychrometer,
// R: radiation). Worked out from all three each time, so the order of events never matters.
void aws_window::apply_instrument_rules()
{
    const reading_set shown = window_method_readings(static_cast<std::int16_t>(method()));
    const reading_set active = instrument_readings({psychro_check_->isChecked(), solar_check_->isChecked()});
    const bool m = std::any_of(shown.begin() + p_tdry, shown.end(), [](bool b) { return b; });
    for (std::size_t f = 1; f < reading_frames_.size(); ++f) reading_frames_[f]->setEnabled(m);
    inst_frame_->setEnabled(m);
    for (int i = p_tdry; i < param_count; ++i) {
        const auto k = std::size_t(i);
        for (QWidget* w : {static_cast<QWidget*>(reading_label(i)), static_cast<QWidget*>(param_text(i))}) {
            w->setVisible(shown[k]);
            w->setEnabled(active[k]);
        }
        par_scroll(i)->setVisible(shown[k] && active[k]);
    }
    show_bar_values_in_enabled_boxes();
}

// A derived radiation above 30.0 is shown in its disabled box while its bar stands at
// 30.0. Once such a box can be edited it shows what the bar holds, the value the next
// calculation uses, so leaving it untouched never refuses the program's own text.
void aws_window::show_bar_values_in_enabled_boxes()
{
    if (refusal_pending_) return; // the refusal rewrites its own box
    for (int i = 0; i < param_count; ++i) {
        QScrollBar* bar = par_scroll(i);
        const commit_result typed = commit_reading(param_text(i)->text().toStdString(),
                                                   static_cast<std::int16_t>(bar->minimum()),
                                                   static_cast<std::int16_t>(bar->maximum()));
        if (param_text(i)->isEnabled() && !typed.accepted) show_reading(i, bar->value());
    }
}

QLabel* aws_window::reading_label(int i) const { return par_label(reading_rows[i].label); }

int aws_window::method() const { return et_method_->currentRow(); }

bool aws_window::south() const { return south_->isChecked(); }

bool aws_window::monthly() const { return opt_month_->isChecked(); }

// --- date ----------------------------------------------------------------------

int aws_window::date_value() const { return date_scroll_bar_->value(); }

void aws_window::set_date_scroll(bool monthly)
{
    if (monthly != this->monthly()) {
        // The option buttons hold the mode; the label and the calculation both read them.
        const QSignalBlocker day(opt_day_), month(opt_month_);
        (monthly ? opt_month_ : opt_day_)->setChecked(true);
    }
    QScrollBar* bar = date_scroll_bar_;
    if (monthly) {
        bar->setMaximum(12); // before the value, so the new value always fits
        bar->setPageStep(1);
        bar->setValue(month_for_day(day_no_));
    } else {
        bar->setMaximum(366);
        // On 1 January before noon day_no is 0, below the bar's minimum of 1:
        // the bar then stands at 1 and is labelled 01/Jan. day_no itself stays 0
        // (so monthly mode still picks December) until the user moves the bar or
        // calculates; a daily calculation reads the bar, so it uses day 1.
        bar->setValue(day_no_);
        bar->setPageStep(30);
    }
    update_date_label(); // also when the value did not change
}

void aws_window::update_date_label()
{
    date_label_->setText(QString::fromStdString(vapomir::date_label(date_scroll_bar_->value(), monthly())));
    // A screen reader speaks the bar's number; the date it stands for goes with it.
    date_scroll_bar_->setAccessibleDescription(date_label_->text());
}

// --- the Calculate command's view of the window -----------------------------------

void aws_window::apply_write_backs(const calc_result& r)
{
    if (r.day_no) day_no_ = *r.day_no;
    if (r.rh_tenths) set_par_value(p_rh, *r.rh_tenths);
    if (r.rs_tenths) {
        // The radiation bar stops at 30.0 MJ/m2/d, yet a derived value can lie above it at
        // high latitudes: the bar goes to its maximum and the box shows what was used.
        set_par_value(p_radiation, *r.rs_tenths);
        if (par_value(p_radiation) != *r.rs_tenths) show_reading(p_radiation, *r.rs_tenths);
    }
}

void aws_window::apply_standard_write_backs(std::optional<std::int16_t> day, std::optional<std::int16_t> rs_tenths)
{
    calc_result r;
    r.day_no = day;
    r.rs_tenths = rs_tenths;
    apply_write_backs(r);
}

void aws_window::show_result(const QString& caption)
{
    set_result_caption(caption);
    details_button_->setVisible(true);
}

calc_inputs aws_window::snapshot() const
{
    calc_inputs in;
    for (int i = 0; i < param_count; ++i)
        in.par_tenths[std::size_t(i)] = static_cast<std::int16_t>(par_value(i));
    in.latitude_text = latdeg_->text().toStdString();
    in.altitude_text = alt_text_->text().toStdString();
    in.south = south();
    in.method = static_cast<std::int16_t>(method());
    in.monthly = monthly();
    in.date_value = static_cast<std::int16_t>(date_value());
    in.psychrometer = psychro_check_->isChecked();
    in.radiation = solar_check_->isChecked();
    return in;
}

// A hidden scroll bar cannot take the focus: its text box takes it then, or,
// when that is disabled too, the instrument box that would bring the row back.
void aws_window::focus_control(quantity at_fault)
{
    const auto reading = reading_of(at_fault);
    if (!reading) return (at_fault == quantity::latitude ? latdeg_ : alt_text_)->setFocus(Qt::OtherFocusReason);
    const int i = *reading;
    QWidget* instrument = (i >= p_tdry && i <= p_rh) ? psychro_check_ : i == p_radiation ? solar_check_ : nullptr;
    for (QWidget* w : {static_cast<QWidget*>(par_scroll(i)), static_cast<QWidget*>(param_text(i)), instrument}) {
        if (w && w->isVisibleTo(this) && w->isEnabled()) return w->setFocus(Qt::OtherFocusReason);
    }
    // With "Hargreaves" the row and its instrument are out of reach: the method
    // list is where the user brings them back.
    et_method_->setFocus(Qt::OtherFocusReason);
}

} // namespace vapomir::ui
