// Every text a control can hold is drawn whole: each window is filled with the widest
// texts its controls can get (the longest captions the calculation can give, every month
// name, every reading at its range limits, the widest latitude and altitude) and each text
// is measured against the room its control gives it. Run as it is (96 dpi), at device
// pixel ratios 1.25, 1.5 and 2 (the same program with QT_SCALE_FACTOR, see CMakeLists.txt),
// and with an application font 25 % larger.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QtTest>
#include <cmath>

#include "aws_test_support.h"
#include "core/text/dates.h"
#include "core/models/details_table.h"
#include "core/historical/presentation.h"
#include "core/historical/readings.h"
#include "core/record/record.h"
#include "ui/about_dialog.h"
#include "ui/details_window.h"
#include "ui/up_down.h"

using namespace vapomir;
using namespace vapomir::ui;
using namespace vapomir::ui::test;

namespace {

// Readings in tenths by parameter index.
using tenths = std::array<std::int16_t, param_count>;

calc_inputs monthly_inputs(std::int16_t method, const char* latitude, const char* altitude, bool south,
                           std::int16_t month, bool psychrometer, bool radiation, tenths readings)
{
    calc_inputs in;
    in.method = method;
    in.latitude_text = latitude;
    in.altitude_text = altitude;
    in.south = south;
    in.monthly = true;
    in.date_value = month;
    in.psychrometer = psychrometer;
    in.radiation = radiation;
    in.par_tenths = readings;
    return in;
}

// The extremes of the monthly total. Found by running calc_eto over every method, both
// instrument boxes, latitudes 0 to 57.99 both sides, altitudes 0 and 5000, every month and
// every reading at either end of its range (sunshine lowered to the day's length): the
// largest total is 2015.2 mm/m, the lowest -13386.8 mm/m (a wet bulb at 50 degrees
// against a minimum of -20 with the wind at 1000 km/d).
std::vector<calc_inputs> extreme_inputs()
{
    return {
        monthly_inputs(m_penman_monteith, "57.99", "5000", true, 6, false, true,
                       {500, 500, -200, -200, 1000, 0, 300, 0}),
        monthly_inputs(m_fao_penman, "45", "0", true, 12, true, false,
                       {-200, -200, 500, 500, 0, 154, 0, 10000}),
        // The case users saw cut: 175.0 mm/m in July at 51.97 N.
        monthly_inputs(m_penman_monteith, "51.97", "1200", false, 7, false, false,
                       {313, 182, 0, 0, 550, 91, 0, 2100}),
    };
}

// Every inputs set run daily and monthly, completed results only.
std::vector<std::pair<calc_inputs, calc_result>> extreme_results()
{
    std::vector<std::pair<calc_inputs, calc_result>> out;
    for (const calc_inputs& monthly : extreme_inputs()) {
        calc_inputs daily = monthly;
        daily.monthly = false;
        daily.date_value = mid_month_day(monthly.date_value);
        for (const calc_inputs& in : {monthly, daily}) {
            const calc_result r = calc_eto(in);
            if (r.outcome == calc_outcome::completed) out.emplace_back(in, r);
        }
    }
    return out;
}

QString path_of(const QWidget* w)
{
    QStringList parts;
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (!p->objectName().isEmpty()) parts.prepend(p->objectName());
    return parts.join('/');
}

// Collects every text that does not fit, with what it needed and what it had.
class fit_check {
public:
    QStringList problems;

    void need(const QWidget* w, const QString& text, QSizeF needed, QSize room)
    {
        if (std::ceil(needed.width()) <= room.width() && std::ceil(needed.height()) <= room.height()) return;
        problems << QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
                        .arg(path_of(w), text)
                        .arg(needed.width(), 0, 'f', 1)
                        .arg(needed.height(), 0, 'f', 1)
                        .arg(room.width())
                        .arg(room.height());
    }

    // A label draws inside its contents rectangle less its margin and, beside a frame, its indent.
    void label(QLabel* l, const QString& text)
    {
        QRect r = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
        const QFontMetricsF fm(l->font());
        if (l->frameWidth() > 0 && l->indent() < 0) {
            const int indent = int(fm.horizontalAdvance(QLatin1Char('x')) / 2) - l->margin();
            if (l->alignment() & (Qt::AlignLeft | Qt::AlignRight)) r.setWidth(r.width() - indent);
        }
        if (l->wordWrap()) return wrapped(l, text, r.size(), fm);
        need(l, text, fm.size(Qt::TextShowMnemonic, text), r.size());
    }

    void label(QLabel* l) { label(l, l->text()); }

    // A line edit scrolls a text that, with the cursor's pixel, is wider than its line.
    void edit(QLineEdit* e, const QString& text)
    {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
        const int horizontal_margin = 2; // QLineEdit's own, on either side
        const QFontMetricsF fm(e->font());
        need(e, text, {fm.horizontalAdvance(text) + 1, fm.height()},
             {r.width() - 2 * horizontal_margin, r.height()});
    }

    void button(QAbstractButton* b)
    {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b)) contents = QStyle::SE_CheckBoxContents;
        if (qobject_cast<QRadioButton*>(b)) contents = QStyle::SE_RadioButtonContents;
        const QRect r = b->style()->subElementRect(contents, &opt, b);
        need(b, b->text(), QFontMetricsF(b->font()).size(Qt::TextShowMnemonic, b->text()), r.size());
    }

    void group_title(QGroupBox* g)
    {
        if (g->title().isEmpty()) return;
        const QFontMetricsF fm(g->font());
        const QSizeF text = fm.size(Qt::TextShowMnemonic, g->title());
        // The caption starts a few pixels in from the frame's left edge.
        need(g, g->title(), {text.width() + fm.height(), text.height()}, g->size());
    }

    void list(QListWidget* l)
    {
        const int margin = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
        for (int i = 0; i < l->count(); ++i) {
            const QRect cell = l->visualItemRect(l->item(i));
            const QFontMetricsF fm(l->font());
            need(l, l->item(i)->text(), fm.size(0, l->item(i)->text()),
                 {l->viewport()->width() - 2 * margin, cell.height()});
        }
    }

    // Every cell of the table, in the view that draws it (the fixed parts are overlays).
    void table(QTableView* view, const std::function<QTableView*(int row, int col)>& drawn_by)
    {
        QAbstractItemModel* m = view->model();
        for (int row = 0; row < m->rowCount(); ++row) {
            for (int col = 0; col < m->columnCount(); ++col) {
                const QString text = m->index(row, col).data().toString();
                if (text.isEmpty()) continue;
                QTableView* v = drawn_by(row, col);
                const QSize cell(v->columnWidth(col) - 1, v->rowHeight(row) - 1); // less the grid line
                const int margin = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
                const QSize room(cell.width() - 2 * margin, cell.height());
                const QFontMetricsF fm(v->font());
                if (v->wordWrap()) {
                    wrapped(v, text, room, fm);
                } else {
                    need(v, text, fm.size(0, text), room);
                }
            }
        }
    }

private:
    // Wrapped at word boundaries: no word may be wider than the line, nor the lines taller than the room.
    void wrapped(QWidget* w, const QString& text, QSize room, const QFontMetricsF& fm)
    {
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            need(w, word, {fm.horizontalAdvance(word), fm.height()}, room);
        const QRectF box = fm.boundingRect(QRectF(QPointF(0, 0), QSizeF(room.width(), 1e6)),
                                           Qt::TextWordWrap, text);
        need(w, text, {0, box.height()}, room);
    }
};

// The widest texts of the main window's boxes that the program itself writes or that
// the ranges allow a user to type in the usual form.
struct main_window_texts {
    QStringList latitudes{QStringLiteral("57.99"), QStringLiteral("0.00"), QStringLiteral("58")};
    QStringList altitudes{QStringLiteral("5000"), QStringLiteral("4999"), QStringLiteral("1200")};
};

} // namespace

class test_text_fit : public QObject {
    Q_OBJECT

    static void use_app_font(qreal scale)
    {
        static const QFont original = QApplication::font();
        QFont f = original;
        f.setPointSizeF(original.pointSizeF() * scale);
        QApplication::setFont(f);
    }

    static void report(const fit_check& check)
    {
        QVERIFY2(check.problems.isEmpty(), qPrintable(check.problems.join(QStringLiteral("\n"))));
    }

private slots:
    void initTestCase()
    {
        isolate_environment();
        qInfo("device pixel ratio %.2f", qApp->devicePixelRatio());
    }

    void app_fonts_data()
    {
        QTest::addColumn<qreal>("font_scale");
        QTest::newRow("application font") << qreal(1.0);
        QTest::newRow("application font 25 % larger") << qreal(1.25);
    }

    // The main window draws with a face of the narrow metrics its layout was drawn for.
    void main_window_uses_the_narrow_face()
    {
        temp_store store;
        aws_window w({}, store.factory());
        QCOMPARE(QFontInfo(w.font()).family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(w.et_output()->font()).family(), QStringLiteral("Liberation Sans"));
    }

    void main_window_data() { app_fonts_data(); }
    void main_window()
    {
        QFETCH(qreal, font_scale);
        use_app_font(font_scale);
        temp_store store;
        store.put(QStringLiteral("method"), QStringLiteral("1"));
        window_under_test w(store);
        fit_check check;

        // Every control's own caption, rows 2 to 7 shown.
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->pixmap().isNull() && l != w->et_output()) check.label(l);
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (!b->text().isEmpty()) check.button(b);
        for (QGroupBox* g : w->findChildren<QGroupBox*>()) check.group_title(g);
        check.list(w->et_method());
        // All the methods are listed, each reachable whole by scrolling the list.
        QCOMPARE(w->et_method()->count(), int(all_method_count));
        for (int i = 0; i < w->et_method()->count(); ++i) {
            w->et_method()->scrollToItem(w->et_method()->item(i));
            const QRect cell = w->et_method()->visualItemRect(w->et_method()->item(i));
            QVERIFY2(w->et_method()->viewport()->rect().contains(cell), qPrintable(w->et_method()->item(i)->text()));
        }

        // Each reading at both ends of its range; radiation derived above its bar as well.
        for (int i = 0; i < param_count; ++i) {
            for (std::int16_t v : {reading_ranges[std::size_t(i)].min, reading_ranges[std::size_t(i)].max}) {
                w->set_par_value(i, v);
                check.edit(w->param_text(i), w->param_text(i)->text());
            }
        }
        const main_window_texts texts;
        for (const QString& t : texts.latitudes) check.edit(w->latdeg(), t);
        for (const QString& t : texts.altitudes) check.edit(w->alt_text(), t);

        // Every date label, daily and monthly, as the scroll bar writes it.
        for (bool monthly : {false, true}) {
            w->set_date_scroll(monthly);
            for (int v = w->date_scroll_bar()->minimum(); v <= w->date_scroll_bar()->maximum(); ++v) {
                w->date_scroll_bar()->setValue(v);
                check.label(w->date_label());
            }
        }

        // The longest captions the calculation can give, daily and monthly.
        for (const auto& [in, r] : extreme_results()) {
            const QString caption = QString::fromStdString(eto_caption(in, r));
            if (in.monthly) QVERIFY2(caption.size() >= 10, qPrintable(caption));
            w->set_result_caption(caption);
            check.label(w->et_output());
        }
        // The standard methods' widest captions: the tall reference's "ETr" daily, and a
        // month's total (their readings' ranges keep ETo below 100 mm/d).
        for (const char* caption : {"ETr 88.8 mm/d", "88.8 mm/d", "2888.8 mm/m"}) {
            w->set_result_caption(QString::fromUtf8(caption));
            check.label(w->et_output());
        }
        report(check);
    }

    void details_window_data() { app_fonts_data(); }
    void details_window()
    {
        QFETCH(qreal, font_scale);
        use_app_font(font_scale);
        details_controller details;
        // One column per method and one per extreme result, as the Calculate command fills them.
        std::vector<std::pair<calc_inputs, calc_result>> results = extreme_results();
        for (std::int16_t m = 0; m < method_count; ++m) {
            calc_inputs in = results.front().first;
            in.method = m;
            results.emplace_back(in, calc_eto(in));
        }
        for (const auto& [in, r] : results) {
            details.begin_press();
            if (r.outcome == calc_outcome::completed) details.write_column(details_cells(in, r));
        }
        // And a column of each standard method, every row it fills written.
        for (std::int16_t m = m_fao56; m <= m_asce_tall; ++m) {
            calc_inputs in = results.front().first;
            in.method = m;
            in.monthly = false;
            in.date_value = 180;
            in.latitude_text = "57.99";
            in.south = true;
            in.altitude_text = "4999";
            in.psychrometer = in.radiation = false;
            in.par_tenths = {500, -200, 0, 0, 1000, 0, 0, 10000};
            const window_standard_result r = calc_window_standard(in);
            QVERIFY2(r.completed, r.refusal.c_str());
            details.begin_press();
            details.write_column(r.details);
        }
        details.show_window();
        details_form* form = details.window();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        details_grid* grid = form->grid();
        fit_check check;
        check.table(grid, [grid](int row, int col) -> QTableView* {
            if (row == 0) return col < 2 ? grid->frozen_corner() : grid->frozen_row();
            return col < 2 ? grid->frozen_columns() : static_cast<QTableView*>(grid);
        });
        for (QAbstractButton* b : form->findChildren<QPushButton*>()) check.button(b);
        report(check);
        delete form;
    }

    void about_dialog_data() { app_fonts_data(); }
    void about_dialog()
    {
        QFETCH(qreal, font_scale);
        use_app_font(font_scale);
        QPointer<vapomir::ui::about_dialog> d = vapomir::ui::about_dialog::show_about();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        fit_check check;
        for (const char* name : {"lblTitle", "lblVersion"}) check.label(d->findChild<QLabel*>(name));
        for (QAbstractButton* b : d->findChildren<QPushButton*>()) check.button(b);
        auto* info = d->findChild<QLabel*>(QStringLiteral("Label1"));
        for (const char* button : {"Command1", "Command2"}) {
            d->findChild<QPushButton*>(button)->click();
            check.label(info);
        }
        report(check);
        d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanup() { use_app_font(1.0); }
};

QTEST_MAIN(test_text_fit)
#include "test_text_fit.moc"
