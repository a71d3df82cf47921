#pragma once
// The window of a station's record: the file run through the batch calculation off the
// window's thread, then its rows in a table, ETo in a chart and its totals by period,
// each of which can be saved. Opening a file changes nothing in the main window.
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

#include "core/models/period_totals.h"
#include "station/record_table.h"
#include "ui/record_model.h"

class QFileSystemWatcher;
class QLabel;
class QProgressBar;
class QPushButton;
class QSettings;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;
class QTableWidget;
class QThread;
class QTimer;

namespace vapomir::ui {

class record_chart;
class record_import_dialog;

// The main window's station as typed there, the starting point of a record's options.
struct record_station_defaults {
    QString latitude, altitude;
    bool south = false;
    QString name; // the station's name, the record's own once the import step changes it
};

using record_settings_factory = std::function<std::unique_ptr<QSettings>()>;

class record_window : public QWidget {
    Q_OBJECT
public:
    record_window(const QString& path, const record_station_defaults& defaults,
                  record_settings_factory settings = {}, QWidget* parent = nullptr);
    ~record_window() override;

    // Reads the file: straight away when the batch tool reads it as it is (or with the
    // options remembered for it), after the import step otherwise.
    void open_file();
    // Runs the calculation with these choices, off the window's thread.
    void start_run(const files::record_choices& choices);
    void cancel();
    bool running() const { return thread_ != nullptr; }

    // The import step: shows the dialog and says whether it was accepted. Tests replace it.
    std::function<bool(record_import_dialog&)> import_step;

    const files::record_choices& choices() const { return choices_; }
    std::shared_ptr<const computed_record> record() const { return record_; }
    QString problem_text() const;
    QString path() const { return path_; }
    record_chart* chart() const { return chart_; }
    QTableView* table() const { return table_; }
    QTableWidget* totals_table() const { return totals_; }
    QString totals_as_csv() const;

    bool save_results(const QString& file) const;
    bool save_totals(const QString& file) const;
    void copy_selection() const;

signals:
    void run_finished();
    void file_changed_on_disk();

private:
    void create_ui();
    void create_buttons();
    void create_labels();
    void create_table_view();
    void create_views();
    void lay_out();
    void set_tab_order();
    void update_title();
    void connect_signals();
    void finish_run();
    void show_record();
    void show_problem(const QString& text);
    void show_notices(const files::record_run& run);
    void show_totals();
    void show_totals_problem(const QString& problem);
    void show_total_row(int row, const QString& method, const period_total& t);
    bool ask_import(const QString& problem);
    void on_file_changed();
    void reload();
    void choose_options();
    void save_results_as();
    void save_totals_as();
    void save_chart_as();
    files::record_choices starting_choices() const;
    void remember_choices() const;
    std::unique_ptr<QSettings> open_settings() const;

    QString path_;
    record_station_defaults defaults_;
    record_settings_factory settings_;
    files::record_choices choices_;
    std::shared_ptr<const computed_record> record_;
    bool import_asked_ = false;

    // The run in progress.
    QThread* thread_ = nullptr;
    std::shared_ptr<computed_record> pending_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<std::size_t>> done_, total_;
    QTimer* progress_timer_;

    QLabel* file_label_;
    QLabel* problem_;
    QLabel* notice_; // what the run noticed about the file as a whole
    QLabel* command_; // the batch tool's command line for the same results
    QLabel* changed_label_;
    QPushButton* reload_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QPushButton* options_;
    QPushButton* save_results_;
    QPushButton* save_totals_;
    QPushButton* save_chart_;
    QPushButton* copy_;
    QTabWidget* tabs_;
    QTableView* table_;
    record_model* model_;
    QSortFilterProxyModel* sorted_;
    record_chart* chart_;
    QTableWidget* totals_;
    QFileSystemWatcher* watcher_;
};

// The plain-words account of a run that gave nothing to chart, with the batch tool's
// own reason and what would fix it; empty when the run gave days to chart.
// What the run noticed about a file it calculated (a wind that looks like m/s, lines it
// cannot read), as the window says it; empty when nothing.
QString notices_text(const files::record_run& run);
QString record_problem(const files::record_run& run, const files::record_series& series, std::size_t rows,
                       std::string_view head);

// Opens the record window of `path` over `parent`; the window deletes itself when closed.
record_window* open_station_record(QWidget* parent, const QString& path, const record_station_defaults& defaults);

} // namespace vapomir::ui
