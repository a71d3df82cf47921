#pragma once
// The main window: station, readings, method, date, and the buttons that act on them.
#include <QDateTime>
#include <QFontMetricsF>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/historical/calc.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSettings;

namespace vapomir::ui {

class up_down;
struct station_settings;

enum class message_kind { plain, warning };

// The main window: the weather station, its readings and the method. It keeps the
// name of the layout's form, Aws, as the window's object name and in its own name.
class aws_window : public QMainWindow {
    Q_OBJECT
public:
    using clock_fn = std::function<QDateTime()>;
    using settings_factory = std::function<std::unique_ptr<QSettings>()>;

    // Start-up runs here, before the window is shown. Without a clock the system
    // clock is used; without a factory the per-user store of default_settings().
    explicit aws_window(clock_fn clock = {}, settings_factory settings = {},
                        QWidget* parent = nullptr);
    ~aws_window() override;

    // The per-user settings store, named after the running program.
    static std::unique_ptr<QSettings> default_settings();

    // The actions of "&Calculate", "&Details", "&About" and "E&xit". The first three
    // ask for what other windows provide, through the signals below.
    void calculate();
    void show_details();
    void show_about();
    void exit_program();

    // --- station records -------------------------------------------------------
    // Asks for the record window on a file (station_record_requested), or says in
    // plain words why a file cannot be opened.
    void open_station_record(const QString& path);
    // File > Open station record…: a file chosen in a dialog.
    void choose_station_record();
    // A file the record window opened: first in the recent-files list, kept in the
    // settings store; the list keeps the last few files, each once.
    void add_recent_file(const QString& path);
    // The recent files, most recent first, as stored.
    QStringList recent_files() const;
    // The station as typed, for the record window to start from.
    QString station_latitude_text() const;
    QString station_altitude_text() const;
    bool station_south() const;
    QMenu* file_menu() const { return file_menu_; }
    QMenu* recent_files_menu() const { return recent_menu_; }

    // Asks for a message (message_requested); connect_program shows it in a modal box.
    void show_message(message_kind kind, const QString& title, const QString& text);

    // --- what the Calculate command does to the window ---------------------------
    // The values the calculation worked out and hands back: the day, a derived
    // relative humidity and a derived radiation.
    void apply_write_backs(const calc_result& r);
    // The same for a standard method: its day and the radiation it took from sunshine.
    void apply_standard_write_backs(std::optional<std::int16_t> day, std::optional<std::int16_t> rs_tenths);
    // The result caption, and the "&Details" button that now has a column to show.
    void show_result(const QString& caption);

    // --- what the Calculate command reads and writes -------------------------
    calc_inputs snapshot() const;
    QScrollBar* par_scroll(int i) const { return par_scroll_[std::size_t(i)]; }
    QLineEdit* param_text(int i) const { return param_text_[std::size_t(i)]; }
    QLabel* par_label(int i) const { return par_label_[std::size_t(i)]; }
    // The label standing beside reading row i (the dry- and wet-bulb labels are crossed).
    QLabel* reading_label(int i) const;
    int par_value(int i) const;
    // Sets a reading in tenths; the scroll bar keeps it within its range.
    void set_par_value(int i, int tenths);
    std::int16_t day_no() const { return day_no_; }
    void set_day_no(std::int16_t d) { day_no_ = d; }
    QLabel* et_output() const { return et_output_; }
    // Writes the result caption into et_output, in a size at which it fits whole.
    void set_result_caption(const QString& caption);
    QPushButton* details_button() const { return details_button_; }
    QPushButton* calc_button() const { return calc_button_; }
    QPushButton* exit_button() const { return exit_button_; }
    QListWidget* et_method() const { return et_method_; }
    int method() const;
    QLineEdit* latdeg() const { return latdeg_; }
    QLineEdit* alt_text() const { return alt_text_; }
    QLineEdit* station_name() const { return station_name_; }
    bool south() const;
    bool monthly() const;
    QScrollBar* date_scroll_bar() const { return date_scroll_bar_; }
    int date_value() const;
    QLabel* date_label() const { return date_label_; }
    QCheckBox* psychro_check() const { return psychro_check_; }
    QCheckBox* solar_check() const { return solar_check_; }
    up_down* spinner_latitude() const { return latitude_spinner_; }
    up_down* spinner_altitude() const { return altitude_spinner_; }
    // Moves the focus to the control of the quantity a warning is about.
    void focus_control(quantity at_fault);

    // Reconfigures the date scroll bar for the mode and places it from day_no.
    void set_date_scroll(bool monthly);

    // True while a refused reading's message is still to be dismissed.
    bool refusal_pending() const { return refusal_pending_; }

signals:
    void calculate_requested();
    void details_requested();
    void about_requested();
    void station_record_requested(const QString& path);
    void message_requested(vapomir::ui::message_kind kind, const QString& title, const QString& text);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create_ui();
    void create_reading_rows();
    void create_reading_row(int i);
    void create_location();
    void create_instruments();
    void create_method_list();
    void create_date_frame();
    void create_buttons();
    void create_file_menu();
    void fill_recent_menu();
    void connect_signals();
    void connect_boxes();
    void connect_choices();
    void connect_buttons();
    void start_up();
    void apply_settings(const station_settings& s);
    station_settings current_settings() const;

    void show_reading(int i, int tenths);
    void commit_text(int i);
    void finish_refusal(int i, const QString& message);
    void apply_instrument_rules();
    void show_bar_values_in_enabled_boxes();
    void refresh_logo();
    bool swallows_click(QObject* watched) const;
    bool takes_shortcut(QObject* watched);
    bool steps_spinner(QObject* watched, int key);
    void follow_box_focus(QLineEdit* edit, QEvent* event);
    void update_date_label();
    void press_default_button();

    clock_fn clock_;
    settings_factory settings_;

    std::array<QScrollBar*, param_count> par_scroll_{};
    std::array<QLineEdit*, param_count> param_text_{};
    std::array<QLabel*, param_count + 1> par_label_{}; // element 8 is the date frame's label
    std::array<QGroupBox*, 4> reading_frames_{};        // Frame1 to Frame4

    QGroupBox* date_frame_ = nullptr;
    QGroupBox* loc_frame_ = nullptr;
    QGroupBox* inst_frame_ = nullptr;
    QGroupBox* method_frame_ = nullptr;
    QRadioButton* opt_day_ = nullptr;
    QRadioButton* opt_month_ = nullptr;
    QLabel* date_label_ = nullptr;
    QScrollBar* date_scroll_bar_ = nullptr;
    QLineEdit* latdeg_ = nullptr;
    QLineEdit* alt_text_ = nullptr;
    QLineEdit* station_name_ = nullptr;
    up_down* latitude_spinner_ = nullptr;
    up_down* altitude_spinner_ = nullptr;
    QRadioButton* north_ = nullptr;
    QRadioButton* south_ = nullptr;
    QCheckBox* solar_check_ = nullptr;
    QCheckBox* psychro_check_ = nullptr;
    QListWidget* et_method_ = nullptr;
    QPushButton* exit_button_ = nullptr;
    QPushButton* calc_button_ = nullptr;
    QPushButton* details_button_ = nullptr;
    QLabel* et_output_ = nullptr;
    std::optional<QFontMetricsF> caption_metrics_; // of the 24-point result face
    QLabel* logo_ = nullptr;
    QLabel* altitude_label_ = nullptr;
    QAction* about_menu_ = nullptr;
    QMenu* file_menu_ = nullptr;
    QMenu* recent_menu_ = nullptr;

    std::int16_t day_no_ = 0;
    bool refusal_pending_ = false;
};

} // namespace vapomir::ui
