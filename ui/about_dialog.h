#pragma once
// "About Vapomir": title, version and, on request, the maker notice or the list of sources.
#include <QDialog>

class QLabel;

namespace vapomir::ui {

class about_dialog : public QDialog {
    Q_OBJECT
public:
    explicit about_dialog(QWidget* parent = nullptr);

    // Opens the dialog, not modal and without an owner; when it is already open it is
    // brought to the front as it is, its information text kept.
    static about_dialog* show_about();

    static QString maker_notice();
    static QString sources();

    void done(int result) override;

private:
    void show_info(const QString& text);

    QLabel* info_;
};

} // namespace vapomir::ui
