#include "ui/record_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/record_totals.h"

namespace vapomir::ui {

namespace {

// A calendar day on the date axis: its noon UTC, which the axis shows as that same day
// in every time zone from 12 hours behind UTC to nearly 12 ahead.
double axis_x(double days_since_epoch)
{
    constexpr double ms_per_day = 86'400'000.0;
    return (days_since_epoch + 0.5) * ms_per_day;
}

// One colour per method, the same for its lines, its flagged days and its bars.
QColor method_colour(std::size_t i)
{
    static const QColor colours[] = {QColor(31, 119, 180), QColor(214, 39, 40),  QColor(44, 160, 44),
                                     QColor(148, 103, 189), QColor(255, 127, 14), QColor(140, 86, 75),
                                     QColor(227, 119, 194), QColor(127, 127, 127)};
    return colours[i % std::size(colours)];
}

// A rounded top for the ETo axis, so that the highest day is not drawn on the frame.
double axis_top(double highest)
{
    return highest <= 0 ? 1 : std::ceil(highest * 1.1);
}

} // namespace

record_chart::record_chart(QWidget* parent) : QWidget(parent)
{
    view_choice_ = new QComboBox(this);
    view_choice_->setObjectName(QStringLiteral("chart_view_choice"));
    view_choice_->setAccessibleName(QStringLiteral("Chart shows"));
    view_choice_->addItems({QStringLiteral("ETo per day"), QStringLiteral("10-day totals"),
                            QStringLiteral("Monthly totals")});
    reset_zoom_ = new QPushButton(QStringLiteral("&Reset zoom"), this);
    reset_zoom_->setObjectName(QStringLiteral("reset_zoom_button"));
    reset_zoom_->setAccessibleName(QStringLiteral("Reset zoom"));
    hover_label_ = new QLabel(this);
    hover_label_->setObjectName(QStringLiteral("chart_hover_label"));
    hover_label_->setAccessibleName(QStringLiteral("Point under the pointer"));
    chart_view_ = new QChartView(this);
    chart_view_->setObjectName(QStringLiteral("record_chart_view"));
    chart_view_->setAccessibleName(QStringLiteral("ETo chart"));
    chart_view_->setRenderHint(QPainter::Antialiasing);
    chart_view_->setRubberBand(QChartView::HorizontalRubberBand);
    chart_view_->setMinimumSize(480, 280);

    auto* controls = new QHBoxLayout;
    auto* shows = new QLabel(QStringLiteral("&Show:"), this);
    shows->setBuddy(view_choice_);
    controls->addWidget(shows);
    controls->addWidget(view_choice_);
    controls->addWidget(reset_zoom_);
    controls->addWidget(hover_label_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(chart_view_, 1);

    connect(view_choice_, &QComboBox::currentIndexChanged, this, [this](int i) { show_view(static_cast<view>(i)); });
    connect(reset_zoom_, &QPushButton::clicked, this, &record_chart::reset_zoom);
    new_chart();
}

record_chart::~record_chart() = default;

void record_chart::new_chart()
{
    segments_.clear();
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The view gives the chart it showed before back rather than deleting it.
    QChart* previous = chart_view_->chart();
    chart_view_->setChart(chart);
    delete previous;
    chart_ = chart;
}

void record_chart::set_record(std::shared_ptr<const computed_record> record)
{
    record_ = std::move(record);
    show_view(static_cast<view>(view_choice_->currentIndex()));
}

void record_chart::clear()
{
    record_.reset();
    new_chart();
    hover_label_->clear();
}

void record_chart::show_view(view v)
{
    if (view_choice_->currentIndex() != static_cast<int>(v)) {
        view_choice_->setCurrentIndex(static_cast<int>(v)); // comes back here
        return;
    }
    new_chart();
    if (!record_)
        return;
    const bool totals = record_->series.dated && v != view::daily;
    reset_zoom_->setEnabled(!totals);
    if (totals)
        build_totals(v == view::dekad_totals);
    else
        build_daily();
}

void record_chart::build_daily()
{
    const auto& series = record_->series;
    dated_ = series.dated;
    double highest = 0, first = INFINITY, last = -INFINITY;
    for (std::size_t m = 0; m < series.methods.size(); ++m) {
        const auto& method = series.methods[m];
        const QString name = method_display_name(method.method);
        const QColor colour = method_colour(m);
        auto* flagged = new QScatterSeries;
        flagged->setName(name + QStringLiteral(" (flagged)"));
        flagged->setProperty("method", QString::fromStdString(method.method));
        flagged->setMarkerSize(7);
        flagged->setColor(colour.darker(140));
        segment* open = nullptr;
        double previous_day = 0;
        // A line runs forward in time whatever order the file's rows are in.
        std::vector<std::size_t> order(method.day.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        if (dated_)
            std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return method.day[a] < method.day[b]; });
        for (const std::size_t i : order) {
            const double eto = method.eto[i];
            const bool gap = !std::isfinite(eto);
            // A day left out of the file is a gap as much as a refused one.
            const bool jump = open && dated_ && std::abs(method.day[i] - previous_day) > 1.5;
            previous_day = method.day[i];
            if (gap || jump)
                open = nullptr;
            if (gap)
                continue;
            if (!open) {
                auto* line = new QLineSeries;
                line->setName(name);
                line->setProperty("method", QString::fromStdString(method.method));
                line->setPen(QPen(colour, 1.5));
                segments_.push_back({line, {}, {}});
                open = &segments_.back();
            }
            const double x = dated_ ? axis_x(method.day[i]) : method.day[i];
            open->x.push_back(x);
            open->y.push_back(eto);
            highest = std::max(highest, eto);
            first = std::min(first, x);
            last = std::max(last, x);
            if (method.flagged[i])
                flagged->append(x, eto);
        }
        if (flagged->count())
            chart_->addSeries(flagged);
        else
            delete flagged;
    }
    QAbstractAxis* x_axis = nullptr;
    if (dated_) {
        auto* axis = new QDateTimeAxis;
        axis->setFormat(QStringLiteral("yyyy-MM-dd"));
        axis->setTitleText(QStringLiteral("Date"));
        x_axis = axis;
    } else {
        auto* axis = new QValueAxis;
        axis->setTitleText(QStringLiteral("Day of the year"));
        axis->setLabelFormat(QStringLiteral("%d"));
        x_axis = axis;
    }
    auto* y_axis = new QValueAxis;
    y_axis->setTitleText(QStringLiteral("ETo (mm/d)"));
    y_axis->setRange(0, axis_top(highest));
    chart_->addAxis(x_axis, Qt::AlignBottom);
    chart_->addAxis(y_axis, Qt::AlignLeft);
    std::vector<QString> named;
    for (auto& s : segments_) {
        chart_->addSeries(s.series);
        // One legend entry per method, however many pieces its line is in.
        const bool first_of_method = std::ranges::find(named, s.series->name()) == named.end();
        if (first_of_method)
            named.push_back(s.series->name());
        for (QLegendMarker* marker : chart_->legend()->markers(s.series))
            marker->setVisible(first_of_method);
        connect(s.series, &QLineSeries::hovered, this, [this, line = s.series](const QPointF& point, bool state) {
            if (!state)
                return;
            const QString text = point_text(line, point.x());
            hover_label_->setText(text);
            QToolTip::showText(QCursor::pos(), text, chart_view_);
            emit hovered(text);
        });
    }
    for (QAbstractSeries* s : chart_->series()) {
        s->attachAxis(x_axis);
        s->attachAxis(y_axis);
    }
    if (first <= last) {
        if (dated_)
            static_cast<QDateTimeAxis*>(x_axis)->setRange(QDateTime::fromMSecsSinceEpoch(qint64(first)),
                                                          QDateTime::fromMSecsSinceEpoch(qint64(last)));
        else
            static_cast<QValueAxis*>(x_axis)->setRange(first, std::max(last, first + 1));
    }
    if (dated_)
        connect(static_cast<QDateTimeAxis*>(x_axis), &QDateTimeAxis::rangeChanged, this, [this] { redecimate(); });
    else
        connect(static_cast<QValueAxis*>(x_axis), &QValueAxis::rangeChanged, this, [this] { redecimate(); });
    chart_->setTitle(QStringLiteral("ETo per day"));
    redecimate();
}

// Fills each line with the min-max pairs of the range shown, one pair per pixel column.
void record_chart::redecimate()
{
    if (segments_.empty() || chart_->axes(Qt::Horizontal).isEmpty())
        return;
    QAbstractAxis* axis = chart_->axes(Qt::Horizontal).front();
    double from = 0, to = 0;
    if (auto* dates = qobject_cast<QDateTimeAxis*>(axis)) {
        from = double(dates->min().toMSecsSinceEpoch());
        to = double(dates->max().toMSecsSinceEpoch());
    } else if (auto* values = qobject_cast<QValueAxis*>(axis)) {
        from = values->min();
        to = values->max();
    }
    const int columns = std::max(100, int(chart_->plotArea().width()));
    for (auto& s : segments_) {
        QList<QPointF> points;
        if (!s.x.empty() && s.x.back() >= from && s.x.front() <= to) {
            if (s.x.size() <= std::size_t(columns) * 2 || !(to > from)) {
                points.reserve(qsizetype(s.x.size()));
                for (std::size_t i = 0; i < s.x.size(); ++i)
                    points.append({s.x[i], s.y[i]});
            } else {
                for (const auto& c : decimate_min_max(s.x, s.y, from, to, columns)) {
                    points.append({c.x_first, c.min});
                    if (c.max != c.min)
                        points.append({c.x_last, c.max});
                }
            }
        }
        s.series->replace(points);
    }
}

QString record_chart::point_text(const QLineSeries* line, double x) const
{
    for (const auto& s : segments_) {
        if (s.series != line || s.x.empty())
            continue;
        const auto at = std::ranges::lower_bound(s.x, x);
        std::size_t i = std::size_t(at - s.x.begin());
        if (i == s.x.size() || (i > 0 && x - s.x[i - 1] < s.x[i] - x))
            i = i == 0 ? 0 : i - 1;
        const QString when = dated_ ? QDateTime::fromMSecsSinceEpoch(qint64(s.x[i])).date().toString(Qt::ISODate)
                                    : QStringLiteral("day %1").arg(s.x[i]);
        return QStringLiteral("%1  %2: %3 mm/d").arg(when, line->name(), QString::number(s.y[i], 'f', 2));
    }
    return {};
}

void record_chart::build_totals(bool dekads)
{
    const auto totals = totals_of(record_->series);
    const auto kind = dekads ? total_period::dekad : total_period::month;
    auto* bars = new QBarSeries;
    QStringList categories;
    for (std::size_t m = 0; m < totals.size(); ++m) {
        auto* set = new QBarSet(method_display_name(totals[m].method));
        set->setColor(method_colour(m));
        set->setSelectedColor(QColor(200, 200, 200)); // periods with missing days
        const bool labels = categories.isEmpty();
        for (const auto& t : totals[m].totals) {
            if (t.kind != kind)
                continue;
            if (labels)
                categories << period_label(t);
            set->append(t.sum_mm);
            if (!t.complete())
                set->selectBar(set->count() - 1);
        }
        bars->append(set);
    }
    chart_->addSeries(bars);
    auto* x_axis = new QBarCategoryAxis;
    x_axis->append(categories);
    x_axis->setTitleText(dekads ? QStringLiteral("10-day period") : QStringLiteral("Month"));
    auto* y_axis = new QValueAxis;
    y_axis->setTitleText(QStringLiteral("ETo total (mm)"));
    chart_->addAxis(x_axis, Qt::AlignBottom);
    chart_->addAxis(y_axis, Qt::AlignLeft);
    bars->attachAxis(x_axis);
    bars->attachAxis(y_axis);
    y_axis->applyNiceNumbers();
    chart_->setTitle(dekads ? QStringLiteral("ETo per 10-day period (grey: days missing)")
                            : QStringLiteral("ETo per month (grey: days missing)"));
}

void record_chart::reset_zoom()
{
    chart_->zoomReset();
    redecimate();
}

QString record_chart::hover_text() const
{
    return hover_label_->text();
}

bool record_chart::save_png(const QString& path) const
{
    return chart_view_->grab().save(path, "PNG");
}

bool record_chart::save_svg(const QString& path) const
{
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(chart_view_->size());
    generator.setViewBox(QRect(QPoint(0, 0), chart_view_->size()));
    generator.setTitle(chart_->title());
    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    chart_view_->render(&painter);
    return painter.end();
}

} // namespace vapomir::ui
