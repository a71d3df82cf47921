#pragma once
// The import step of a station record: how its text is read (delimiter, decimal mark,
// missing codes, date layout), the station and the methods, with a preview of the
// first rows as they will be read. Shown only for a file that needs it.
#include <QDialog>

#include "batch/record_table.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace vapomir::ui {

class record_import_dialog : public QDialog {
    Q_OBJECT
public:
    // `head`: the file's first bytes; `problem`: why the file cannot be read as it is.
    record_import_dialog(const QString& file_name, const std::string& head, const batch::record_choices& initial,
                         const QString& problem, QWidget* parent = nullptr);

    batch::record_choices choices() const;
    QString detected_text() const;
    QTableWidget* preview() const { return preview_; }
    // The drop-down of the file's column `i`: "as named", or the known name it is read as.
    QComboBox* column_choice(int i) const;

private:
    void fill_preview();
    void fill_columns(const std::vector<std::string>& header);

    std::string head_;
    QLabel* detected_;
    QLineEdit *latitude_, *altitude_, *missing_, *date_format_, *wind_height_;
    QComboBox *hemisphere_, *method_, *mode_, *delimiter_, *wind_unit_;
    QCheckBox *decimal_comma_, *psychrometer_, *solarimeter_, *qc_;
    QTableWidget* preview_;
    QFormLayout* columns_;
    std::vector<std::pair<std::string, std::string>> initial_names_;
    std::vector<std::pair<std::string, QComboBox*>> column_choices_;
};

// The delimiter's name in plain words: "comma", "semicolon", "tab".
QString delimiter_name(char delimiter);

} // namespace vapomir::ui
