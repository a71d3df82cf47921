#pragma once
// The import step of a station record: how its text is read (delimiter, decimal mark,
// missing codes, date layout, each column's name and unit), the station and the methods,
// days or periods of an hour or less with their clock, with a preview of the first rows
// as they will be read. Shown only for a file that needs it.
#include <QDialog>

#include "station/record_table.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace vapomir::ui {

class record_import_dialog : public QDialog {
    Q_OBJECT
public:
    // `head`: the file's first bytes; `problem`: why the file cannot be read as it is.
    record_import_dialog(const QString& file_name, const std::string& head, const files::record_choices& initial,
                         const QString& problem, QWidget* parent = nullptr);

    files::record_choices choices() const;
    QString detected_text() const;
    QTableWidget* preview() const { return preview_; }
    // The drop-down of the file's column `i`: "as named", or the known name it is read as.
    QComboBox* column_choice(int i) const;
    // The unit drop-down of the file's column `i`: "as the tool assumes", or a unit of the
    // core's table for what the column is read as; disabled for a column without units.
    QComboBox* unit_choice(int i) const;

private:
    struct column_row {
        std::string name;
        QComboBox* read_as;
        QComboBox* unit;
    };
    void create_text_fields(const files::record_choices& c);
    void create_choice_fields(const files::record_choices& c);
    void fill_lists(const files::record_choices& c, const files::detected_format& found);
    void create_tick_fields(const files::record_choices& c, const files::detected_format& found);
    void create_columns_and_preview();
    std::vector<std::pair<QString, QWidget*>> form_rows() const;
    void lay_out(QLabel* why);
    void fill_preview();
    void fill_columns(const std::vector<std::string>& header);
    void fill_units();
    void update_notice();
    void timestep_changed();
    void mark_station_columns(const files::detected_format& found);
    void set_tab_order();

    std::string head_;
    QLabel* detected_;
    QLabel* method_note_;
    QLabel* notice_ = nullptr; // what the run would say about the file's first rows
    QLineEdit *latitude_, *altitude_, *longitude_, *missing_, *date_format_, *wind_height_, *station_name_, *utc_offset_;
    QComboBox *hemisphere_, *method_, *mode_, *delimiter_, *wind_unit_, *timestep_, *hour_label_, *period_;
    QCheckBox *decimal_comma_, *psychrometer_, *solarimeter_, *qc_;
    QTableWidget* preview_;
    QDialogButtonBox* buttons_ = nullptr;
    QGroupBox* columns_box_;
    QFormLayout* columns_;
    std::vector<std::pair<std::string, std::string>> initial_names_, initial_units_;
    std::vector<column_row> column_rows_;
};

// The delimiter's name in plain words: "comma", "semicolon", "tab".
QString delimiter_name(char delimiter);
// The run's notice of a wind that looks like m/s, in the window's words, ending with
// how to choose the unit where it is shown.
QString wind_notice_text(const QString& remedy);

} // namespace vapomir::ui
