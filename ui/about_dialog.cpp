#include "ui/about_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/version.h"
#include "ui/art.h"

namespace vapomir::ui {

namespace {

QPointer<about_dialog> open_dialog;

// The etched rule above the buttons: a white line two pixels wide under a grey one.
class etched_rule : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(0, 0, width(), 2, Qt::white);
        p.fillRect(8, 0, width() - 8, 1, QColor(128, 128, 128));
    }
};

QLabel* make_label(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption,
                         const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// The program's name, large and bold.
void make_title(QWidget* parent, const QRect& geometry)
{
    QLabel* title = make_label(parent, "lblTitle", geometry);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    QPalette black = title->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    title->setPalette(black);
    title->setText(app_title);
}

struct dialog_buttons {
    QPushButton* maker;
    QPushButton* methods;
    QPushButton* ok;
};

// `at` places a rectangle of the layout in the dialog as scaled.
dialog_buttons make_buttons(QWidget* parent, const auto& at)
{
    const dialog_buttons b{make_button(parent, "Command1", "Quorvale", at(40, 384, 89, 25)),
                           make_button(parent, "Command2", "Methods", at(160, 384, 97, 25)),
                           make_button(parent, "cmdOK", "OK", at(288, 384, 84, 23))};
    b.maker->setAccessibleDescription("Shows how to contact Quorvale");
    b.methods->setAccessibleDescription("Shows the sources of the methods");
    // Enter presses the focused button, as everywhere else; otherwise OK, the default.
    // Esc rejects the dialog, which closes it as well.
    b.maker->setAutoDefault(true);
    b.methods->setAutoDefault(true);
    b.ok->setDefault(true);
    b.ok->setFocus();
    return b;
}

} // namespace

about_dialog::about_dialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName("frmAbout");
    setModal(false);
    // The layout is drawn for a line of text 15 pixels high (the version line's height);
    // with a larger font the whole dialog grows in proportion, so nothing is cut.
    const qreal scale = std::max(1.0, std::ceil(QFontMetricsF(font()).height()) / 15.0);
    auto at = [scale](int left, int top, int width, int height) {
        return QRect(qRound(left * scale), qRound(top * scale), qRound(width * scale), qRound(height * scale));
    };
    setFixedSize(at(0, 0, 413, 417).size());

    QLabel* icon = make_label(this, "picIcon", at(16, 16, 36, 36));
    icon->setPixmap(app_icon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignCenter);
    make_title(this, at(73, 16, 259, 32));
    make_label(this, "lblVersion", at(73, 52, 259, 15))->setText(QStringLiteral("Version ") + QString::fromStdString(version_text()));
    info_ = make_label(this, "Label1", at(75, 80, 265, 265));
    info_->setWordWrap(true);
    info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info_->setTextFormat(Qt::PlainText);
    auto* rule = new etched_rule(this);
    rule->setObjectName("Line1");
    rule->setGeometry(at(34, 368, 378 - 34 + 1, 2));

    const dialog_buttons buttons = make_buttons(this, at);
    connect(buttons.maker, &QPushButton::clicked, this, [this] { show_info(maker_notice()); });
    connect(buttons.methods, &QPushButton::clicked, this, [this] { show_info(sources()); });
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    setWindowTitle(QString("About ") + app_title);
}

// The label's size is fixed, so the text's font shrinks until the whole text fits.
void about_dialog::show_info(const QString& text)
{
    QFont font = info_->font();
    font.setPointSizeF(QApplication::font("QLabel").pointSizeF()); // a label's own size
    while (font.pointSizeF() > 6.0 &&
           QFontMetrics(font).boundingRect(info_->contentsRect(), Qt::TextWordWrap, text).height() >
               info_->contentsRect().height())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    info_->setFont(font);
    info_->setText(text);
}

// The dialog exists only while it is open: the next opening starts afresh.
void about_dialog::done(int result)
{
    QDialog::done(result);
    deleteLater();
}

about_dialog* about_dialog::show_about()
{
    if (!open_dialog)
        open_dialog = new about_dialog;
    open_dialog->show();
    open_dialog->raise();
    open_dialog->activateWindow();
    return open_dialog;
}

QString about_dialog::maker_notice()
{
    return QStringList{
        "Quorvale runs post-graduate courses, including master's programmes in the following "
        "areas:",
        "",
        "* Irrigation and Water Management",
        "* Agricultural Water Engineering",
        "",
        "For further information please contact:",
        "Quorvale",
        "Larkmoor Campus, Fenbridge",
        "FB4 9QZ, United Kingdom",
        "Telephone: +44 (0)1632 960 417",
        "Fax: +44 (0)1632 960 418",
        "",
        "www.quorvale.example",
    }.join('\n');
}

QString about_dialog::sources()
{
    return QStringList{
        "Methods used are as detailed in;",
        "",
        "Shuttleworth, W. J. (1993)",
        "\"Evaporation\", in: Handbook of",
        "Hydrology, D. R. Maidment (ed.)",
        "McGraw-Hill, New York, pp. 4.1\u20134.53",
        "",
        "FAO Land and Water Development Division (1988)",
        "Calculation procedures of the modified Penman",
        "equation for computers and calculators",
        "Land and Water Development Division, FAO, Rome",
        "",
        "Allen, R. G., Pereira, L. S., Raes, D. and Smith, M. (1998)",
        "Crop evapotranspiration: guidelines for",
        "computing crop water requirements",
        "FAO Irrigation and Drainage Paper 56, Rome",
    }.join('\n');
}

} // namespace vapomir::ui
