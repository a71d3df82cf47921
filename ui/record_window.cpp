/*
 * Opens one station's CSV record, calculates its ETo on a worker thread and shows the rows, a
 * chart and totals by period, with a save for each. open_file gathers choices from the station's
 * defaults, the remembered settings and the head of the file, asks in the import step where they
 * need confirming, and passes them to start_run. The worker fills the record held in pending_;
 * finish_run, back on the window's thread, moves it to record_, which the views and saves read.
 * During a run, the atomics stop_ and done_ carry the cancel request and the progress between the
 * threads. Choices are remembered only after a run that gave values.
 */
#include "ui/record_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <variant>

#include "core/record/hourly_record.h"
#include "ui/record_chart.h"
#include "ui/record_import.h"
#include "ui/record_totals.h"

namespace vapomir::ui {

namespace {

// How much of the file is read on the window's thread to detect its format and look for binary
// data: 65536 bytes, so a long record does not hold up the window.
constexpr qint64 head_bytes = 64 * 1024;

// A control's object name, by which it is found, and what a screen reader says of it.
template <class W>
W* named(W* widget, const char* object_name, const char* spoken)
{
    // The object name is converted as Latin-1, so it must keep to that set; the spoken text is
    // UTF-8 and may hold any character.
    widget->setObjectName(QString::fromLatin1(object_name));
    widget->setAccessibleName(QString::fromUtf8(spoken));
    return widget;
}

// The first head_bytes of the file, or all of a shorter one. A file that cannot be opened gives an
// empty string, the same as an empty file, so callers cannot tell the two apart; the run itself
// reports what is wrong.
std::string head_of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(head_bytes).toStdString();
}

// True at the first finite ETo of any method. NaN and infinite values do not count, so a series
// whose rows were all refused is as good as empty to record_problem.
bool any_value(const files::record_series& series)
{
    for (const auto& m : series.methods)
        for (const double eto : m.eto)
            if (std::isfinite(eto))
                return true;
    return false;
}

// What would fix the file, for the kind of problem the run met.
QString fix_for(files::notice_code code)
{
    using files::notice_code;
    // A code without a case of its own gets the general advice at the end, and so does
    // options_unusable, which record_problem passes when no notice ended the run.
    switch (code) {
    case notice_code::no_date_column:
        return QStringLiteral("Name the column of dates \"date\" (YYYY-MM-DD, or give its layout as the date "
                              "format under Options…), or give a \"day\" column of day numbers.");
    case notice_code::decimal_comma:
        return QStringLiteral("Under Options…, choose the semicolon delimiter and tick \"Decimal comma\".");
    case notice_code::no_latitude:
        return QStringLiteral("Give the station's latitude under Options…, or add a latitude column to the file.");
    case notice_code::no_longitude:
        return QStringLiteral("Give the station's longitude under Options…, or add a longitude column to the file.");
    case notice_code::no_stamp_column:
        return QStringLiteral("Name the column of stamps \"date\" (YYYY-MM-DD hh:mm, or give its layout as the "
                              "date format under Options…).");
    case notice_code::missing_column:
        return QStringLiteral("Rename the column in the file, or choose under Options… a method that does not "
                              "need it.");
    case notice_code::no_header:
        return QStringLiteral("The file is empty: a record needs a header row and one row per day.");
    default:
        return QStringLiteral("Change the options under Options…; each is the batch tool's option of the same name.");
    }
}

// A command-line argument as a POSIX shell reads it back.
QString shell_quoted(const QString& arg)
{
    // The plus sign needs at least one character, so an empty argument is not plain and comes out
    // as '' instead of vanishing from the command.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./=:,+-]+$"));
    if (plain.match(arg).hasMatch())
        return arg;
    QString quoted = arg;
    // Nothing can be escaped inside single quotes, so each quote in the text closes them, adds an
    // escaped quote and opens them again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The notice that ended the run, or null.
const files::run_notice* ending_notice(const files::record_run& run)
{
    // The pointer returned points into run.notices, so it is good only while the run lives and its
    // notices are not changed.
    for (const auto& notice : run.notices)
        if (files::ends_run(notice.code))
            return &notice;
    return nullptr;
}

// The last notice of a kind, or null.
const files::run_notice* last_notice(const files::record_run& run, files::notice_code code)
{
    // Searched from the back, so that of several notices of one kind the latest is found.
    for (auto it = run.notices.rbegin(); it != run.notices.rend(); ++it)
        if (it->code == code)
            return &*it;
    return nullptr;
}

// A notice as the window shows it: "line 4: ..." or the text alone for the whole file.
QString notice_text(const files::run_notice& notice)
{
    const QString text = QString::fromStdString(notice.text);
    // The text goes in last: a percent sign and digit within it are then not taken for a place
    // marker by a later arg().
    return notice.line > 0 ? QStringLiteral("line %1: %2").arg(notice.line).arg(text) : text;
}

} // namespace

QString notices_text(const files::record_run& run)
{
    QStringList lines;
    long unreadable = 0, first_unreadable = 0;
    for (const auto& notice : run.notices) {
        if (notice.code == files::notice_code::wind_looks_like_speed)
            lines << wind_notice_text(QStringLiteral("Options… lets you choose that unit for the wind."));
        // The count goes up only for a malformed line, as && stops before it otherwise; the old
        // value is 0 just once, which keeps the first line's number.
        if (notice.code == files::notice_code::malformed_line && unreadable++ == 0)
            first_unreadable = notice.line;
    }
    if (unreadable == 1)
        lines << QStringLiteral("Line %1 of the file cannot be read: its row is refused, with the reason.")
                     .arg(first_unreadable);
    else if (unreadable > 1)
        lines << QStringLiteral("%1 lines of the file cannot be read (the first is line %2): their rows are refused, "
                                "each with the reason.")
                     .arg(unreadable)
                     .arg(first_unreadable);
    return lines.join(QLatin1Char('\n'));
}

// What to tell the user in place of a chart, or an empty string when at least one ETo value was
// calculated. The order of the tests matters: binary data comes first, as any complaint about
// columns would mislead, then a run that was stopped by its options, and only then the rows.
QString record_problem(const files::record_run& run, const files::record_series& series, std::size_t rows,
                       std::string_view head)
{
    if (head.find('\0') != std::string_view::npos)
        return QStringLiteral("This file is not text: it holds binary data. Open a CSV file of daily records "
                              "(a header row, then one row per day).");
    if (run.status == files::usage_error) {
        const files::run_notice* ending = ending_notice(run);
        const QString reason = ending ? notice_text(*ending) : QStringLiteral("the run stopped");
        // Both texts go into one arg() call, which fills the markers in a single pass, so a
        // percent sign in the reason cannot disturb the advice after it.
        return QStringLiteral("The file cannot be read with these options:\n%1\n%2")
            .arg(reason, fix_for(ending ? ending->code : files::notice_code::options_unusable));
    }
    // One finite value is enough for the record to be shown; rows refused beside it keep their
    // reasons in the table.
    if (any_value(series))
        return {};
    const files::run_notice* summed = last_notice(run, files::notice_code::summary);
    const QString summary = summed ? notice_text(*summed) : QString();
    // No rows and only refused rows both leave no value, but need different advice: the first is a
    // matter of the file, the second often of the options.
    if (rows == 0)
        return QStringLiteral("The file has a header row but no rows of data.");
    return QStringLiteral("Every row was refused, so there is nothing to chart:\n%1\nEach row's reason is in the "
                          "table's message column; the options under Options… may fix them (units, missing codes, "
                          "the method).")
        .arg(summary);
}

// Builds the window without reading the record: the caller still has to call open_file. An empty
// settings factory means the application's own settings, as open_settings decides.
record_window::record_window(const QString& path, const record_station_defaults& defaults,
                             record_settings_factory settings, QWidget* parent)
    : QWidget(parent, Qt::Window), path_(path), defaults_(defaults), settings_(std::move(settings))
{
    setObjectName(QStringLiteral("record_window"));
    // Closing only hides the window, so whoever made it keeps owning it; open_station_record turns
    // deletion on for its own windows.
    setAttribute(Qt::WA_DeleteOnClose, false);
    update_title();
    // The import step is held in a callable, so that a caller can put another in its place before
    // open_file and answer the dialog without showing it.
    import_step = [](record_import_dialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    choices_.station_name = defaults_.name.trimmed().toStdString();
    create_ui();
    connect_signals();
}

// A run still going is told to stop and then waited for, as a QThread must not be destroyed while
// it runs. The wait lasts until the reader next calls its progress function, which returns false
// once stop_ is set.
record_window::~record_window()
{
    if (thread_) {
        stop_->store(true);
        thread_->wait();
        delete thread_;
    }
}

// "Station record – Zürich – hourly.csv": the station's name once one is given.
void record_window::update_title()
{
    const QString name = QString::fromStdString(choices_.station_name).trimmed();
    const QString file = QFileInfo(path_).fileName();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Station record – %1").arg(file)
                                  : QStringLiteral("Station record – %1 – %2").arg(name, file));
}

// The order is needed: create_views puts the table and the Copy button into a page, and lay_out
// and set_tab_order use the controls of all the steps before them.
void record_window::create_ui()
{
    create_buttons();
    create_labels();
    progress_ = named(new QProgressBar(this), "record_progress", "Progress of the calculation");
    progress_->setVisible(false);
    create_table_view();
    create_views();
    lay_out();
    set_tab_order();
    progress_timer_ = new QTimer(this);
    // The bar is refreshed 20 times a second from the atomics, so the worker never touches a
    // widget and need not send a signal for each piece read.
    progress_timer_->setInterval(50);
    watcher_ = new QFileSystemWatcher(this);
    // The watcher takes only a path that exists; on_file_changed puts the path back when the file
    // has been replaced.
    if (QFileInfo::exists(path_))
        watcher_->addPath(path_);
    resize(1000, 680);
}

// Cancel and Reload are shown only when they can act; Copy and the saves are enabled once
// there is a record.
void record_window::create_buttons()
{
    // Each row names the member it fills by a pointer to member, so a new button needs a row here,
    // a place in lay_out or create_views, a link in set_tab_order and a connection.
    const struct {
        QPushButton* record_window::*button;
        const char *name, *caption, *spoken;
        bool hidden, disabled;
    } buttons[] = {
        {&record_window::options_, "record_options_button", "&Options…", "Options", false, false},
        {&record_window::cancel_, "record_cancel_button", "Ca&ncel", "Cancel the calculation", true, false},
        {&record_window::reload_, "record_reload_button", "Re&load", "Reload the file", true, false},
        {&record_window::copy_, "record_copy_button", "&Copy", "Copy the selected cells", false, true},
        {&record_window::save_results_, "save_results_button", "&Save results…", "Save results as CSV", false, true},
        {&record_window::save_totals_, "save_totals_button", "Save t&otals…", "Save totals as CSV", false, true},
        {&record_window::save_chart_, "save_chart_button", "Save c&hart…", "Save the chart as PNG or SVG", false,
         true},
    };
    for (const auto& b : buttons) {
        QPushButton* button = named(new QPushButton(QString::fromUtf8(b.caption), this), b.name, b.spoken);
        if (b.hidden)
            button->setVisible(false);
        if (b.disabled)
            button->setEnabled(false);
        // Stores the button in the member the row names; until this loop has run, the button
        // members must not be used.
        this->*b.button = button;
    }
}

// The file, a note when it changes on disk, the batch tool's command, the problem and
// what the run noticed: all but the note can be selected and copied.
void record_window::create_labels()
{
    // A hidden label takes no room in the layout, so the note, the problem and the notice appear
    // only when show_problem, show_notices or on_file_changed has something to say.
    const struct {
        QLabel* record_window::*label;
        const char *name, *spoken;
        bool selectable, wraps, hidden;
    } labels[] = {
        {&record_window::file_label_, "record_file_label", "File", true, false, false},
        {&record_window::changed_label_, "file_changed_label", "File changed on disk", false, true, true},
        {&record_window::command_, "record_command_label", "The batch tool's command for the same results", true, true,
         false},
        {&record_window::problem_, "record_problem_label", "Problem with the file", true, true, true},
        {&record_window::notice_, "record_notice_label", "What the run noticed about the file", true, true, true},
    };
    for (const auto& l : labels) {
        QLabel* label = named(new QLabel(this), l.name, l.spoken);
        if (l.selectable)
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (l.wraps)
            label->setWordWrap(true);
        if (l.hidden)
            label->setVisible(false);
        this->*l.label = label;
    }
    file_label_->setText(QDir::toNativeSeparators(path_));
    changed_label_->setText(
        QStringLiteral("The file has changed on disk since it was read; what is shown is the file as it was."));
}

// The record's rows as read, sorted on the heading clicked.
void record_window::create_table_view()
{
    // The view is given the sorting proxy, not the model: a row number in the view is the proxy's
    // and must be mapped to the source before it is used on the record.
    model_ = new record_model(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // The proxy compares what the model gives for its sort role rather than the text shown, by
    // which 10 would come before 9.
    sorted_->setSortRole(record_model::sort_role);
    table_ = named(new QTableView(this), "record_table", "Rows of the record");
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    // This must follow setSortingEnabled, which sorts at once by the column the header marks;
    // column -1 then undoes that sort.
    table_->sortByColumn(-1, Qt::AscendingOrder); // the file's order until a heading is clicked
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setTabKeyNavigation(false); // Tab goes on to the next control; the arrows move between cells
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
}

// The three views of the record, one tab each: the table with its Copy, the chart, the totals.
void record_window::create_views()
{
    chart_ = new record_chart(this);
    chart_->setObjectName(QStringLiteral("record_chart"));
    totals_ = named(new QTableWidget(this), "totals_table", "ETo totals by period");
    totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totals_->setTabKeyNavigation(false);
    // Column widths are measured on about 100 rows instead of on each one.
    totals_->horizontalHeader()->setResizeContentsPrecision(100); // a century has thousands of rows
    auto* table_page = new QWidget(this);
    auto* table_layout = new QVBoxLayout(table_page);
    table_layout->addWidget(table_, 1);
    auto* table_buttons = new QHBoxLayout;
    table_buttons->addWidget(copy_);
    table_buttons->addStretch(1);
    table_layout->addLayout(table_buttons);
    tabs_ = named(new QTabWidget(this), "record_tabs", "Views of the record");
    tabs_->tabBar()->setObjectName(QStringLiteral("record_tab_bar"));
    tabs_->tabBar()->setAccessibleName(QStringLiteral("Table, chart or totals"));
    // The table page must stay first, as show_problem goes back to index 0. The chart and the
    // totals are pages themselves, so indexOf finds their tabs; the table sits within table_page
    // and is not a page.
    const std::pair<QWidget*, const char*> pages[] = {{table_page, "&Table"}, {chart_, "C&hart"}, {totals_, "T&otals"}};
    for (const auto& [page, caption] : pages)
        tabs_->addTab(page, QString::fromLatin1(caption));
}

// Above the views a row each for the file, the run and a change on disk, each with its
// button; below them the command and the saves.
void record_window::lay_out()
{
    auto* layout = new QVBoxLayout(this);
    const std::pair<QWidget*, QPushButton*> rows[] = {
        {file_label_, options_}, {progress_, cancel_}, {changed_label_, reload_}};
    // The stretch goes to the wide control, so the button keeps its own width at the right. A row
    // whose two controls are both hidden shows nothing.
    for (const auto& [wide, button] : rows) {
        auto* row = new QHBoxLayout;
        row->addWidget(wide, 1);
        row->addWidget(button);
        layout->addLayout(row);
    }
    layout->addWidget(problem_);
    layout->addWidget(notice_);
    layout->addWidget(tabs_, 1);
    layout->addWidget(command_);
    auto* saves = new QHBoxLayout;
    saves->addStretch(1);
    for (QPushButton* save : {save_results_, save_totals_, save_chart_})
        saves->addWidget(save);
    layout->addLayout(saves);
}

// Tab goes from the options through the views to the saves, whatever order the controls
// were made in.
void record_window::set_tab_order()
{
    // setTabOrder links two controls at a time, so the chain is made link by link from front to
    // back: first options_ to cancel_, then cancel_ to reload_, and so on.
    QWidget* const chain[] = {options_, cancel_, reload_, tabs_, table_, copy_, save_results_, save_totals_, save_chart_};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void record_window::connect_signals()
{
    connect(options_, &QPushButton::clicked, this, &record_window::choose_options);
    connect(cancel_, &QPushButton::clicked, this, &record_window::cancel);
    connect(reload_, &QPushButton::clicked, this, &record_window::reload);
    connect(copy_, &QPushButton::clicked, this, &record_window::copy_selection);
    connect(save_results_, &QPushButton::clicked, this, &record_window::save_results_as);
    connect(save_totals_, &QPushButton::clicked, this, &record_window::save_totals_as);
    connect(save_chart_, &QPushButton::clicked, this, &record_window::save_chart_as);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &record_window::on_file_changed);
    // The shortcut works only while the table itself has the focus, so the copy key still copies
    // selected text in the labels.
    auto* copy_key = new QShortcut(QKeySequence::Copy, table_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy_key, &QShortcut::activated, this, &record_window::copy_selection);
    connect(progress_timer_, &QTimer::timeout, this, [this] {
        // total_ is null before the first run and holds 0 when the file's size is 0 or unknown.
        // The range is then 0 to 0, which Qt shows as a busy bar without a percentage.
        const auto total = total_ ? total_->load() : 0;
        progress_->setRange(0, total ? 1000 : 0);
        // Thousandths of the file's bytes: 500 of 2000 bytes gives 250. The limit of 1000 covers a
        // file that grew after its size was taken.
        if (total)
            progress_->setValue(int(std::min<std::size_t>(1000, done_->load() * 1000 / total)));
    });
}

// A fresh store for each use, from the factory if there is one, else the user's INI file under the
// application's name. The caller owns it and opens the group itself.
std::unique_ptr<QSettings> record_window::open_settings() const
{
    if (settings_)
        return settings_();
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vapomir"),
                                       QCoreApplication::applicationName());
}

namespace {

// The group of one file's remembered choices: its absolute path hashed, as a path's
// slashes would be taken for groups.
QString file_group(const QString& path)
{
    // The absolute path makes a file opened by a relative path find the same choices. The key
    // follows the path and not the contents, so a file that is moved or renamed starts anew.
    const QByteArray key = QFileInfo(path).absoluteFilePath().toUtf8();
    return QStringLiteral("record_files/") +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
}

// The choices for a file found to hold periods: the method one that runs hourly, the
// period as the first stamps are apart, the UTC offset of the longitude's time zone.
files::record_choices hourly_choices(files::record_choices c, const files::detected_format& found)
{
    c.timestep = "hourly";
    c.decimal_comma = found.decimal_comma;
    // The delimiter found is taken over only together with a decimal comma; a tab has to be given
    // as the word "tab", any other delimiter as its one character.
    if (found.decimal_comma)
        c.delimiter = found.delimiter == '\t' ? std::string("tab") : std::string(1, found.delimiter);
    // Without a period found (0 or less) the choices keep the one they had.
    if (found.period_minutes > 0)
        c.period_minutes = found.period_minutes;
    // "all" is kept as it is; a method that is unknown or does not run hourly gives way to
    // asce-short.
    if (const auto method = vapomir::method_of_text(c.method); c.method != "all" && (!method || !is_hourly_method(*method)))
        c.method = "asce-short";
    // The sun moves 15 degrees an hour: longitude 8.55 gives 0.57, rounded to 1, and -70 gives
    // -4.67, rounded to -5. Clocks follow borders and not only longitude, so this is a first value
    // which the import step asks the user to check.
    if (found.first_longitude && std::isfinite(*found.first_longitude))
        c.utc_offset = std::round(*found.first_longitude / 15);
    return c;
}

QString setting_key(const files::run_option& o)
{
    return QString::fromUtf8(o.setting.data(), qsizetype(o.setting.size()));
}

// An option's remembered text: a flag, or a choice kept as a flag, as "1" or "0"; any
// other value as the command line writes it.
std::string setting_text(const files::record_choices& c, const files::run_option& o)
{
    const std::string text = files::option_text(c, o);
    // An option with setting_flag_of is stored as whether it holds that one value: "1" if its text
    // equals it, "0" for any other text.
    if (!o.setting_flag_of.empty())
        return text == o.setting_flag_of ? "1" : "0";
    if (std::holds_alternative<bool files::run_request::*>(o.field))
        return text == "1" ? "1" : "0";
    return text;
}

// The option's remembered value into `c`; a flag not stored is off, any other value
// not stored (or no longer of its kind) keeps what `c` holds.
void read_setting(const QSettings& store, const files::run_option& o, files::record_choices& c)
{
    // Supplies the text for a choice kept as a flag that is off: the default of a fresh
    // record_choices, as "0" does not say which other value was held.
    static const files::record_choices defaults;
    const QString stored = store.value(setting_key(o)).toString();
    const bool on = stored == QLatin1String("1");
    if (!o.setting_flag_of.empty())
        files::set_option_text(c, o, on ? std::string(o.setting_flag_of) : files::option_text(defaults, o));
    else if (std::holds_alternative<bool files::run_request::*>(o.field))
        files::set_option_text(c, o, on ? "1" : "");
    else if (store.contains(setting_key(o)))
        if (const auto before = c; !files::set_option_text(c, o, stored.toStdString()))
            c = before;
}

} // namespace

// The station's defaults first, then over them whatever was remembered for this file. The file
// itself is not looked at here; open_file does that.
files::record_choices record_window::starting_choices() const
{
    files::record_choices c;
    if (const QString latitude = defaults_.latitude.trimmed(); !latitude.isEmpty())
        c.latitude = latitude.toStdString();
    c.station_name = defaults_.name.trimmed().toStdString();
    // A blank altitude becomes "0", while a blank latitude is left unset, so that a run which
    // needs it can say so.
    c.altitude = defaults_.altitude.trimmed().isEmpty() ? "0" : defaults_.altitude.trimmed().toStdString();
    if (defaults_.south)
        c.hemisphere = "S";
    c.qc = true; // the window shows the quality flags unless told otherwise
    auto store = open_settings();
    store->beginGroup(file_group(path_));
    // A stored "method" is the sign that this file's choices were remembered; open_file tests the
    // same key. Without this early return the flags, which count as off when not stored, would
    // turn the quality flags off for a new file.
    if (!store->contains(QStringLiteral("method")))
        return c;
    for (const auto& o : files::run_option_table)
        if (!o.setting.empty())
            read_setting(*store, o, c);
    // Reads one name=value pair a line, as put_pairs writes them. The split is at the first equals
    // sign, so a=b=c gives a and b=c; a line without one, or with nothing before it, is skipped.
    const auto pairs = [&](const char* key) {
        std::vector<std::pair<std::string, std::string>> read;
        for (const QString& pair : store->value(QLatin1String(key)).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (const auto at = pair.indexOf(QLatin1Char('=')); at > 0)
                read.emplace_back(pair.left(at).toStdString(), pair.mid(at + 1).toStdString());
        return read;
    };
    c.column_names = pairs("column_names");
    c.units = files::units_text(pairs("units"));
    // The station's default name stands in when none was stored; a name stored as empty stays
    // empty.
    c.station_name = store->value(QStringLiteral("station_name"), QString::fromStdString(c.station_name))
                         .toString()
                         .toStdString();
    return c;
}

// Writes the choices of the last run under the file's own group. finish_run calls this only when
// the record could be shown, so options that failed do not replace ones that worked.
void record_window::remember_choices() const
{
    auto store = open_settings();
    store->beginGroup(file_group(path_));
    const auto& c = choices_;
    for (const auto& o : files::run_option_table)
        if (!o.setting.empty())
            store->setValue(setting_key(o), QString::fromStdString(setting_text(c, o)));
    const auto put_pairs = [&](const char* key, const std::vector<std::pair<std::string, std::string>>& pairs) {
        QStringList lines;
        for (const auto& [from, to] : pairs)
            lines << QString::fromStdString(from + "=" + to);
        // Must match the pairs reader in starting_choices: one pair a line, the name before the
        // first equals sign.
        store->setValue(QLatin1String(key), lines.join(QLatin1Char('\n')));
    };
    put_pairs("column_names", c.column_names);
    put_pairs("units", files::units_of(c.units));
    store->setValue(QStringLiteral("station_name"), QString::fromStdString(c.station_name));
    store->endGroup();
    store->sync();
}

// Decides between running at once and asking first. Remembered choices run at once, as they have
// already given a result for this file; a new file with times or decimal commas goes through the
// import step.
void record_window::open_file()
{
    import_asked_ = false;
    auto choices = starting_choices();
    const std::string head = head_of(path_);
    const bool remembered = open_settings()->contains(file_group(path_) + QStringLiteral("/method"));
    const bool text = head.find('\0') == std::string::npos;
    const auto found = files::detect_format(head);
    // Times are tested before the decimal comma because hourly_choices takes over the comma as
    // well: a file with both is asked about once.
    if (!remembered && text && found.times) {
        // A wrong UTC offset, longitude or hour label shifts the sun and gives wrong
        // numbers without a word: an hourly file is never read without them confirmed.
        choices_ = hourly_choices(choices, found);
        // On true the run is already on its way or has shown its own problem, so only a declined
        // dialog needs a message. The return follows either way.
        if (!ask_import(QStringLiteral("The dates of this file have times: it is read as a record of periods. "
                                       "Check the station's longitude%1, the UTC offset of the stamps' clock and "
                                       "whether a stamp names the end or the start of its period.")
                            .arg(found.longitude_column ? QStringLiteral(" (from the file's longitude column)")
                                                        : QString())))
            show_problem(QStringLiteral("The file was not read: a record of periods needs the station's longitude, "
                                        "the clock's UTC offset and the hour label of the import step."));
        return;
    }
    if (!remembered && text && found.decimal_comma) {
        choices_ = choices;
        if (!ask_import(QStringLiteral("The numbers of this file are written with a decimal comma.")))
            show_problem(QStringLiteral("The file was not read: its numbers have a decimal comma, which needs "
                                        "the options of the import step."));
        return;
    }
    start_run(choices);
}

// Shows the import step for choices_, which the caller must have set, and runs with what it gives.
// False means the user declined and nothing was started.
bool record_window::ask_import(const QString& problem)
{
    // Set before the dialog opens, so that finish_run does not ask again by itself when the new
    // options fail too; open_file and reload clear it.
    import_asked_ = true;
    record_import_dialog dialog(QFileInfo(path_).fileName(), head_of(path_), choices_, problem, this);
    if (!import_step(dialog))
        return false;
    start_run(dialog.choices());
    return true;
}

void record_window::choose_options()
{
    if (running())
        return;
    ask_import(QString());
}

// Checks the choices, then reads and calculates on a worker thread; finish_run takes over when
// that ends. Does nothing while a run is going, since there is one thread_ and one pending_.
void record_window::start_run(const files::record_choices& choices)
{
    if (running())
        return;
    // Kept even if the checks below refuse them, so the import step opens again with what the user
    // entered rather than with the older choices.
    choices_ = choices;
    update_title();
    files::run_options options;
    if (const auto problem = files::to_run_options(choices, options); !problem.empty()) {
        show_problem(QStringLiteral("These options cannot be used: %1").arg(QString::fromStdString(problem)));
        return;
    }
    // Each run gets its own atomics, so a cancel meant for an earlier run cannot stop this one.
    stop_ = std::make_shared<std::atomic<bool>>(false);
    done_ = std::make_shared<std::atomic<std::size_t>>(0);
    total_ = std::make_shared<std::atomic<std::size_t>>(0);
    // Captures shared pointers and not the window; returning false is what asks the reader to
    // stop.
    const files::read_progress progress = [stop = stop_, done = done_](std::size_t bytes_read) {
        done->store(bytes_read);
        return !stop->load();
    };
    std::optional<files::hourly_run_options> hours;
    // The hourly options are built on top of the daily ones, so options must have been filled
    // first. hours stays empty for a daily record and later decides which run and which save is
    // used.
    if (choices.hourly()) {
        hours.emplace();
        if (const auto problem = files::to_hourly_run_options(choices, options, *hours); !problem.empty()) {
            show_problem(QStringLiteral("These options cannot be used: %1").arg(QString::fromStdString(problem)));
            return;
        }
    }
    pending_ = std::make_shared<computed_record>();
    pending_->options = options;
    pending_->hours = hours;
    // The file's size in bytes, the same unit as bytes_read, so the two can be divided for the
    // progress bar.
    total_->store(std::size_t(std::max<qint64>(0, QFileInfo(path_).size())));
    // The worker is given all it needs by value or shared pointer and uses no member of the
    // window, so the window is free to go on while it runs.
    thread_ = QThread::create([result = pending_, progress, path = QFile::encodeName(path_).toStdString()] {
        result->run = result->hours ? files::run_record_file(path, *result->hours, progress)
                                    : files::run_record_file(path, result->options, progress);
        if (result->run.status == files::stopped || result->run.status == files::usage_error)
            return;
        // Table and series are taken out of the run only when it went through; after a stop or an
        // options error they stay untouched in the result.
        result->table = std::move(result->run.table);
        result->series = std::move(result->run.series);
    });
    // Connected before start(), so that even a very short run is reported. The signal comes from
    // the worker and the slot belongs to the window, so Qt queues the call onto the window's
    // thread.
    connect(thread_, &QThread::finished, this, &record_window::finish_run);
    progress_->setValue(0);
    progress_->setVisible(true);
    cancel_->setVisible(true);
    cancel_->setEnabled(true);
    options_->setEnabled(false);
    reload_->setEnabled(false);
    progress_timer_->start();
    thread_->start();
}

// Only asks for the stop: the run ends when the reader next reports progress, and finish_run then
// tidies up. The button goes grey at once to show that the request was taken.
void record_window::cancel()
{
    if (stop_)
        stop_->store(true);
    cancel_->setEnabled(false);
}

void record_window::finish_run()
{
    // Cleared before anything else, as the import step below may start another run that puts its
    // own thread here; the finished one is deleted by the event loop.
    thread_->deleteLater();
    thread_ = nullptr;
    progress_timer_->stop();
    progress_->setVisible(false);
    cancel_->setVisible(false);
    options_->setEnabled(true);
    reload_->setEnabled(true);
    // Taken out of pending_ for the same reason: a new run started below fills pending_ afresh.
    auto result = std::move(pending_);
    // A stopped run leaves record_, the notices and the remembered choices alone and offers
    // Reload, which runs choices_ again.
    if (result->run.status == files::stopped) {
        show_problem(QStringLiteral("The calculation was cancelled: nothing is shown. Reload runs it again; "
                                    "Options… changes how the file is read."));
        reload_->setVisible(true);
        emit run_finished();
        return;
    }
    const std::string head = head_of(path_);
    QString problem = record_problem(result->run, result->series, result->table.rows(), head);
    // Shortens the path in front of a message to the file's name: "/data/x.csv: ..." becomes
    // "x.csv: ...". The colon keeps other mentions of the path as they are.
    problem.replace(QString::fromStdString(path_.toStdString()) + QLatin1Char(':'),
                    QFileInfo(path_).fileName() + QLatin1Char(':'));
    const bool binary = head.find('\0') != std::string::npos;
    // Asks by itself once per opening or reload, and only where options can help: not for binary
    // data, nor for a file that is empty or cannot be read.
    if (result->run.status == files::usage_error && !import_asked_ && !binary && !head.empty()) {
        if (ask_import(problem))
            return; // the run with the new options reports when it ends
    }
    show_notices(result->run);
    // Must come before show_problem, which reads record_ to keep the refused rows in the table.
    record_ = std::move(result);
    if (!problem.isEmpty()) {
        show_problem(problem);
    } else {
        show_record();
        remember_choices();
    }
    emit run_finished();
}

void record_window::show_notices(const files::record_run& run)
{
    const QString text = notices_text(run);
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
}

// Puts a message above the views and takes back whatever depends on a good result: the command,
// the chart, the totals and their saves. The table stays usable as long as record_ has rows.
void record_window::show_problem(const QString& text)
{
    command_->clear();
    problem_->setText(text);
    problem_->setVisible(true);
    chart_->clear();
    tabs_->setTabEnabled(tabs_->indexOf(chart_), false);
    tabs_->setTabEnabled(tabs_->indexOf(totals_), false);
    totals_->clear();
    totals_->setRowCount(0);
    // The refused rows stay readable in the table, each with its reason.
    const bool rows = record_ && record_->table.rows() > 0;
    // Null empties the table, so that no rows of an earlier record stay beside the message.
    model_->set_record(rows ? record_ : nullptr);
    tabs_->setCurrentIndex(0);
    save_results_->setEnabled(rows);
    copy_->setEnabled(rows);
    save_totals_->setEnabled(false);
    save_chart_->setEnabled(false);
}

// Fills all the views from record_, which must be set and hold at least one value. Undoes what
// show_problem hid or disabled, so it can follow a failed run.
void record_window::show_record()
{
    problem_->setVisible(false);
    QStringList args{QStringLiteral("vapomir-batch")};
    // Each argument is quoted on its own before they are joined, so a file name with spaces stays
    // one argument when the command is pasted into a shell.
    for (const auto& a : files::command_arguments(choices_, QFileInfo(path_).fileName().toStdString()))
        args << shell_quoted(QString::fromStdString(a));
    QStringList renamed;
    for (const auto& [from, to] : choices_.column_names)
        renamed << QString::fromStdString(from + " as " + to);
    command_->setText(renamed.isEmpty()
                          ? QStringLiteral("The same results: %1").arg(args.join(QLatin1Char(' ')))
                          : QStringLiteral("The same results, with the columns renamed (%1) but the first row kept: %2")
                                .arg(renamed.join(QStringLiteral(", ")), args.join(QLatin1Char(' '))));
    model_->set_record(record_);
    chart_->set_station_name(QString::fromStdString(choices_.station_name));
    chart_->set_record(record_);
    tabs_->setTabEnabled(tabs_->indexOf(chart_), true);
    // Totals go by calendar period, so a series without dates has neither their tab nor their
    // save.
    tabs_->setTabEnabled(tabs_->indexOf(totals_), record_->series.dated);
    save_results_->setEnabled(true);
    copy_->setEnabled(true);
    save_totals_->setEnabled(record_->series.dated);
    save_chart_->setEnabled(true);
    show_totals(); // may take the totals' save back when they cannot be made
}

void record_window::show_totals()
{
    QString problem;
    const auto totals = totals_of(record_->series, &problem);
    // Clears the headings along with the cells, which is why both paths below set column count and
    // headings again.
    totals_->clear();
    if (!problem.isEmpty()) {
        show_totals_problem(problem);
        return;
    }
    const QStringList headings{QStringLiteral("Method"), QStringLiteral("Period"), QStringLiteral("ETo (mm)"),
                               QStringLiteral("Days"), QStringLiteral("With value"), QStringLiteral("Missing"),
                               QStringLiteral("Completeness")};
    // Counted beforehand, as the table needs its row count before items are set: two methods with
    // 12 periods each give 24 rows. The second loop must walk the same totals in the same order.
    int rows = 0;
    for (const auto& m : totals)
        rows += int(m.totals.size());
    totals_->setColumnCount(int(headings.size()));
    totals_->setHorizontalHeaderLabels(headings);
    totals_->setRowCount(rows);
    int r = 0;
    for (const auto& m : totals)
        for (const auto& t : m.totals)
            show_total_row(r++, method_display_name(m.method), t);
    totals_->resizeColumnsToContents();
}

// Why there are no totals, in place of them; their save is taken back.
void record_window::show_totals_problem(const QString& problem)
{
    totals_->setColumnCount(1);
    totals_->setRowCount(1);
    totals_->setHorizontalHeaderLabels({QStringLiteral("Totals")});
    totals_->setItem(0, 0, new QTableWidgetItem(problem));
    totals_->resizeColumnsToContents();
    save_totals_->setEnabled(false);
}

// One period's total, shaded when days of it have no value.
void record_window::show_total_row(int row, const QString& method, const period_total& t)
{
    const QStringList cells{method,
                            period_label(t),
                            QString::number(t.sum_mm, 'f', 1),
                            QString::number(t.days_in_period),
                            QString::number(t.days_with_value),
                            QString::number(t.days_missing),
                            completeness_text(t)};
    for (int c = 0; c < int(cells.size()); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // Shades each cell, as a table widget has no background for a whole row; the shade marks a
        // sum that lacks some days.
        if (!t.complete())
            item->setBackground(QBrush(QColor(255, 236, 200)));
        totals_->setItem(row, c, item);
    }
}

QString record_window::totals_as_csv() const
{
    return record_ ? totals_csv(totals_of(record_->series)) : QString();
}

QString record_window::problem_text() const
{
    // Asks whether the label itself was hidden, not whether it can be seen, so the text is right
    // even before the window is shown.
    return problem_->isHidden() ? QString() : problem_->text();
}

// Runs the file again with the options of the record shown and writes as it goes, instead of
// writing out the table. False when there is no record, the file has changed, or reading or
// writing fails.
bool record_window::save_results(const QString& file) const
{
    if (!record_)
        return false;
    // Asks whether the note would show if the window did, so the test holds for a hidden window
    // too.
    if (changed_label_->isVisibleTo(this))
        return false; // run again now, the file would give other results than those shown
    std::FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
    if (!out)
        return false;
    const std::string in = QFile::encodeName(path_).toStdString();
    // The same choice between hourly and daily as in start_run, made from the hours kept with the
    // record and not from choices_, which may have changed since.
    const auto status = record_->hours ? files::save_record_file(in, *record_->hours, out)
                                       : files::save_record_file(in, record_->options, out);
    // fclose comes first so that the file is closed whatever the status. Its result counts because
    // buffered data may only now reach the disk, and a full disk shows up here.
    return std::fclose(out) == 0 && status != files::usage_error && status != files::stopped;
}

bool record_window::save_totals(const QString& file) const
{
    QFile out(file);
    // The record is tested first: opening truncates the file, and without a record an existing one
    // must not be emptied.
    if (!record_ || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = totals_as_csv().toUtf8();
    // A short write or a failed flush counts as failure, so a full disk is not reported as saved.
    return out.write(bytes) == bytes.size() && out.flush();
}

void record_window::copy_selection() const
{
    QGuiApplication::clipboard()->setText(selection_as_text(*table_));
}

void record_window::save_results_as()
{
    const QFileInfo in(path_);
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save results"), in.dir().filePath(in.completeBaseName() + QStringLiteral(".out.csv")),
        QStringLiteral("CSV files (*.csv)"));
    if (file.isEmpty())
        return;
    // Tested here as well as in save_results, which can only return false, so that the user is
    // told to reload rather than that writing failed.
    if (changed_label_->isVisibleTo(this))
        show_problem(QStringLiteral("The file has changed on disk since it was read, so its results would not be "
                                    "those shown: Reload it, then save its results."));
    else if (!save_results(file))
        show_problem(QStringLiteral("The results could not be written to %1.").arg(file));
}

void record_window::save_totals_as()
{
    const QFileInfo in(path_);
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save totals"), in.dir().filePath(in.completeBaseName() + QStringLiteral(".totals.csv")),
        QStringLiteral("CSV files (*.csv)"));
    if (!file.isEmpty() && !save_totals(file))
        show_problem(QStringLiteral("The totals could not be written to %1.").arg(file));
}

void record_window::save_chart_as()
{
    const QFileInfo in(path_);
    QString filter;
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save chart"), in.dir().filePath(in.completeBaseName() + QStringLiteral(".png")),
        QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"), &filter);
    if (file.isEmpty())
        return;
    // A name ending in .svg, in upper or lower case, means SVG whatever the filter; otherwise the
    // filter chosen in the dialog decides, and PNG is left.
    const bool svg = file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) || filter.contains(QLatin1String("svg"));
    if (!(svg ? chart_->save_svg(file) : chart_->save_png(file)))
        show_problem(QStringLiteral("The chart could not be written to %1.").arg(file));
}

void record_window::on_file_changed()
{
    // An editor that saves by replacing the file takes it off the watch list.
    if (!watcher_->files().contains(path_) && QFileInfo::exists(path_))
        watcher_->addPath(path_);
    // The record is not read again by itself: what is shown stays as it was, and the user chooses
    // when to reload.
    changed_label_->setVisible(true);
    reload_->setVisible(true);
    emit file_changed_on_disk();
}

// Reads the file again with the choices of the last run. The note is taken down first, so a change
// during the new run puts it back up, and the import step may ask by itself again.
void record_window::reload()
{
    changed_label_->setVisible(false);
    reload_->setVisible(false);
    import_asked_ = false;
    start_run(choices_);
}

record_window* open_station_record(QWidget* parent, const QString& path, const record_station_defaults& defaults)
{
    // The empty braces give no settings factory, so the choices are kept in the application's own
    // settings.
    auto* window = new record_window(path, defaults, {}, parent);
    // The window deletes itself when closed, so the pointer returned is good only until then.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // Called after show(), so that an import step or a problem appears over a window already on
    // screen.
    window->open_file();
    return window;
}

} // namespace vapomir::ui
