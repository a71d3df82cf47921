#include "ui/record_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QTimeZone>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QTimer>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/record_totals.h"

namespace vapomir::ui {

namespace {

constexpr double ms_per_day = 86'400'000.0;
constexpr double minutes_per_day = 1440.0;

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

QList<QPointF> points_of(const std::vector<chart_point>& points)
{
    QList<QPointF> list;
    list.reserve(qsizetype(points.size()));
    for (const chart_point& p : points)
        list.append({p.x, p.y});
    return list;
}

} // namespace

record_chart::record_chart(QWidget* parent) : QWidget(parent)
{
    create_controls();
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
    redecimate_later_ = new QTimer(this);
    redecimate_later_->setSingleShot(true);
    redecimate_later_->setInterval(0);
    connect(redecimate_later_, &QTimer::timeout, this, &record_chart::redecimate);
    new_chart();
}

// The views to choose from (in the order of `view`), Reset zoom, the text of the point
// under the pointer and the chart itself, which zooms by a drag across it.
void record_chart::create_controls()
{
    view_choice_ = new QComboBox(this);
    view_choice_->addItems({QStringLiteral("ETo per day"), QStringLiteral("10-day totals"),
                            QStringLiteral("Monthly totals")});
    reset_zoom_ = new QPushButton(QStringLiteral("&Reset zoom"), this);
    hover_label_ = new QLabel(this);
    chart_view_ = new QChartView(this);
    const struct {
        QWidget* control;
        const char *name, *spoken;
    } names[] = {
        {view_choice_, "chart_view_choice", "Chart shows"},
        {reset_zoom_, "reset_zoom_button", "Reset zoom"},
        {hover_label_, "chart_hover_label", "Point under the pointer"},
        {chart_view_, "record_chart_view", "ETo chart"},
    };
    for (const auto& n : names) {
        n.control->setObjectName(QString::fromLatin1(n.name));
        n.control->setAccessibleName(QString::fromLatin1(n.spoken));
    }
    chart_view_->setRenderHint(QPainter::Antialiasing);
    chart_view_->setRubberBand(QChartView::HorizontalRubberBand);
    chart_view_->setMinimumSize(480, 280);
}

record_chart::~record_chart() = default;

void record_chart::new_chart()
{
    lines_.clear();
    midnight_ms_.clear();
    local_day_.day = std::numeric_limits<long long>::min();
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
    view_choice_->setItemText(0, record_->series.hourly ? QStringLiteral("ETo per period") : QStringLiteral("ETo per day"));
    const bool totals = record_->series.dated && v != view::daily;
    reset_zoom_->setEnabled(!totals);
    if (totals)
        build_totals(v == view::dekad_totals);
    else
        build_daily();
}

// Local midnight of a day of the stamps' clock, as the date axis (which shows local time)
// places it.
double record_chart::midnight_ms(long long day) const
{
    auto found = midnight_ms_.find(day);
    if (found == midnight_ms_.end()) {
        const QDate date = QDate(1970, 1, 1).addDays(qint64(day));
        found = midnight_ms_.emplace(day, double(QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch())).first;
    }
    return found->second;
}

// A calendar day on the date axis: its noon UTC, which the axis shows as that same day
// in every time zone from 12 hours behind UTC to nearly 12 ahead. A period's stamp: the
// moment the axis labels with the stamp's own clock time. The stamps' clock keeps one
// UTC offset all year, so on a local day of 23 or 25 hours its minutes are spread over
// that day: the points stay in order and never fall on the next day's.
double record_chart::axis_x(double day) const
{
    if (!record_->series.hourly)
        return (day + 0.5) * ms_per_day;
    const double whole = std::floor(day);
    if (local_day_.day != (long long)whole) { // the periods of a day come one after another
        const double start = midnight_ms((long long)whole);
        local_day_ = {(long long)whole, start, midnight_ms((long long)whole + 1) - start};
    }
    const double minutes = std::round((day - whole) * minutes_per_day);
    if (local_day_.length == ms_per_day)
        return local_day_.start + minutes * 60'000.0;
    return local_day_.start + std::round(minutes * local_day_.length / minutes_per_day);
}

// The stamp, as the file wrote it, of a period's place on the date axis.
QString record_chart::stamp_text(double x) const
{
    auto day = (long long)std::floor(x / ms_per_day);
    while (midnight_ms(day) > x)
        --day;
    while (midnight_ms(day + 1) <= x)
        ++day;
    const double start = midnight_ms(day);
    auto minutes = (long long)std::round((x - start) * minutes_per_day / (midnight_ms(day + 1) - start));
    if (minutes >= (long long)minutes_per_day) {
        ++day;
        minutes = 0;
    }
    const QDate date = QDate(1970, 1, 1).addDays(qint64(day));
    return date.toString(Qt::ISODate) + QStringLiteral(" %1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0'))
                                            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString record_chart::row_unit() const
{
    if (!record_ || !record_->series.hourly)
        return QStringLiteral("mm/d");
    const int minutes = record_->series.period_minutes;
    return minutes == 60 ? QStringLiteral("mm/h") : QStringLiteral("mm per %1 min").arg(minutes);
}

QString record_chart::titled(const QString& title) const
{
    return station_.isEmpty() ? title : QStringLiteral("%1 – %2").arg(station_, title);
}

void record_chart::set_station_name(const QString& name)
{
    station_ = name.trimmed();
    if (!chart_->title().isEmpty() && record_)
        show_view(static_cast<view>(view_choice_->currentIndex()));
}

void record_chart::build_daily()
{
    const auto& series = record_->series;
    dated_ = series.dated;
    const double step = series.hourly ? series.period_minutes / (24.0 * 60) : 1;
    chart_extents extents;
    for (std::size_t m = 0; m < series.methods.size(); ++m)
        extents.include(add_method_line(series.methods[m], m, step));
    QAbstractAxis* x_axis = new_x_axis();
    QValueAxis* y_axis = new_eto_axis(extents);
    chart_->addAxis(x_axis, Qt::AlignBottom);
    chart_->addAxis(y_axis, Qt::AlignLeft);
    for (QAbstractSeries* s : chart_->series()) {
        s->attachAxis(x_axis);
        s->attachAxis(y_axis);
    }
    show_x_range(x_axis, extents);
    chart_->setTitle(titled(series.hourly ? QStringLiteral("ETo per period (%1)").arg(row_unit())
                                          : QStringLiteral("ETo per day")));
    redecimate();
}

// A method's line from its rows, its flagged rows' marks added to the chart; the lines
// themselves are added as the range shown asks for them.
chart_extents record_chart::add_method_line(const files::method_series& method, std::size_t index, double step)
{
    std::vector<double> x(method.day.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = dated_ ? axis_x(method.day[i]) : method.day[i];
    method_line line{QString::fromStdString(method.method), method_display_name(method.method), method_colour(index),
                     chart_line_of({method.day, x, method.eto, method.flagged}, dated_, step), {}, nullptr};
    if (!line.data.flag_x.empty())
        line.marks = new_marks(line);
    lines_.push_back(std::move(line));
    return lines_.back().data.extents;
}

QScatterSeries* record_chart::new_marks(const method_line& line)
{
    auto* flagged = new QScatterSeries;
    flagged->setName(line.name + QStringLiteral(" (flagged)"));
    flagged->setProperty("method", line.key);
    flagged->setMarkerSize(7);
    flagged->setColor(line.colour.darker(140));
    chart_->addSeries(flagged);
    return flagged;
}

QAbstractAxis* record_chart::new_x_axis() const
{
    if (!dated_) {
        auto* axis = new QValueAxis;
        axis->setTitleText(QStringLiteral("Day of the year"));
        axis->setLabelFormat(QStringLiteral("%d"));
        return axis;
    }
    const bool hourly = record_->series.hourly;
    auto* axis = new QDateTimeAxis;
    axis->setFormat(hourly ? QStringLiteral("yyyy-MM-dd hh:mm") : QStringLiteral("yyyy-MM-dd"));
    axis->setTitleText(hourly ? QStringLiteral("Date and time (the stamps' clock)") : QStringLiteral("Date"));
    return axis;
}

// From zero to a rounded top; below zero only when a row is (the dew of a calm night).
QValueAxis* record_chart::new_eto_axis(const chart_extents& extents) const
{
    const double highest = std::max(0.0, extents.highest);
    const double lowest = std::min(0.0, extents.lowest);
    auto* axis = new QValueAxis;
    axis->setTitleText(QStringLiteral("ETo (%1)").arg(row_unit()));
    axis->setRange(0, axis_top(highest));
    if (lowest < 0) {
        axis->setRange(lowest, highest > 0 ? highest * 1.1 : 1);
        axis->applyNiceNumbers();
    }
    return axis;
}

// The rows' range, and the lines drawn again whenever the range changes: pieces are added
// and taken away then, which the chart's domain cannot have while it tells of the change.
void record_chart::show_x_range(QAbstractAxis* axis, const chart_extents& extents)
{
    if (auto* dates = qobject_cast<QDateTimeAxis*>(axis)) {
        if (!extents.empty())
            dates->setRange(QDateTime::fromMSecsSinceEpoch(qint64(extents.first)),
                            QDateTime::fromMSecsSinceEpoch(qint64(extents.last)));
        connect(dates, &QDateTimeAxis::rangeChanged, redecimate_later_, qOverload<>(&QTimer::start));
    } else if (auto* values = qobject_cast<QValueAxis*>(axis)) {
        if (!extents.empty())
            values->setRange(extents.first, std::max(extents.last, extents.first + 1));
        connect(values, &QValueAxis::rangeChanged, redecimate_later_, qOverload<>(&QTimer::start));
    }
}

// Each method's line over the range shown: its own points when they are few, else one
// minimum-maximum pair per pixel column; a piece per stretch without a gap either way.
void record_chart::redecimate()
{
    if (lines_.empty() || chart_->axes(Qt::Horizontal).isEmpty())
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
    for (auto& line : lines_) {
        show_pieces(line, visible_pieces(line.data, dated_, from, to, columns));
        show_marks(line, from, to, columns);
    }
}

void record_chart::show_marks(method_line& line, double from, double to, int columns) const
{
    if (line.marks)
        line.marks->replace(points_of(visible_marks(line.data, dated_, from, to, columns)));
}

// One series per piece, made or let go as the pieces shown change; the first stands for
// the method in the legend even when nothing of it is in range.
void record_chart::show_pieces(method_line& line, const std::vector<std::vector<chart_point>>& pieces)
{
    const std::size_t wanted = std::max<std::size_t>(1, pieces.size());
    while (line.pieces.size() > wanted) {
        chart_->removeSeries(line.pieces.back());
        delete line.pieces.back();
        line.pieces.pop_back();
    }
    while (line.pieces.size() < wanted)
        line.pieces.push_back(new_piece(line, line.pieces.empty()));
    for (std::size_t i = 0; i < line.pieces.size(); ++i) {
        QLineSeries* series = line.pieces[i];
        const QList<QPointF> points = i < pieces.size() ? points_of(pieces[i]) : QList<QPointF>{};
        series->setPointsVisible(points.size() == 1); // a lone point has no line to draw
        series->replace(points);
    }
}

QLineSeries* record_chart::new_piece(const method_line& line, bool in_legend)
{
    auto* series = new QLineSeries;
    series->setName(line.name);
    series->setProperty("method", line.key);
    series->setPen(QPen(line.colour, 1.5));
    series->setMarkerSize(3);
    chart_->addSeries(series);
    for (QAbstractAxis* axis : chart_->axes())
        series->attachAxis(axis);
    for (QLegendMarker* marker : chart_->legend()->markers(series))
        marker->setVisible(in_legend);
    connect(series, &QLineSeries::hovered, this, [this, series](const QPointF& point, bool state) {
        if (!state)
            return;
        const QString text = point_text(series, point.x());
        hover_label_->setText(text);
        QToolTip::showText(QCursor::pos(), text, chart_view_);
        emit hovered(text);
    });
    return series;
}

int record_chart::piece_count() const
{
    int n = 0;
    for (const auto& line : lines_)
        for (const QLineSeries* piece : line.pieces)
            n += piece->count() > 0 ? 1 : 0;
    return n;
}

QString record_chart::point_text(const QLineSeries* series, double x) const
{
    for (const auto& line : lines_) {
        if (std::ranges::find(line.pieces, series) == line.pieces.end())
            continue;
        const auto nearest = nearest_point(line.data, dated_, x);
        if (!nearest)
            return {};
        const double at = line.data.x[*nearest];
        const QString time = !dated_ ? QStringLiteral("day %1").arg(at)
                             : record_->series.hourly
                                 ? stamp_text(at)
                                 : QDateTime::fromMSecsSinceEpoch(qint64(at)).date().toString(Qt::ISODate);
        return QStringLiteral("%1  %2: %3 %4")
            .arg(time, line.name, QString::number(line.data.y[*nearest], 'f', 2), row_unit());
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
    chart_->setTitle(titled(dekads ? QStringLiteral("ETo per 10-day period (grey: days missing)")
                                   : QStringLiteral("ETo per month (grey: days missing)")));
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
