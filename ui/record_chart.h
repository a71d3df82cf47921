#pragma once
// The record's chart: ETo per day (or per period of an hourly record) for each method
// with gaps where a row has no value,
// flagged days marked, or 10-day and monthly totals as bars. Zoom by dragging; the
// lines hold at most one minimum-maximum pair per pixel column of what is shown.
#include <QWidget>
#include <QColor>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "core/models/chart_lines.h"
#include "ui/record_model.h"

class QAbstractAxis;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QTimer;
class QValueAxis;

namespace vapomir::ui {

class record_chart : public QWidget {
    Q_OBJECT
public:
    enum class view { daily, dekad_totals, monthly_totals };

    explicit record_chart(QWidget* parent = nullptr);
    ~record_chart() override;

    void set_record(std::shared_ptr<const computed_record> record);
    // The station's name, in the chart's titles; empty: none.
    void set_station_name(const QString& name);
    // The unit of ETo per row: "mm/d", "mm/h" or "mm per 30 min".
    QString row_unit() const;
    // The pieces of lines shown: each method's gap-free pieces, no more than pixel columns.
    int piece_count() const;
    void clear();
    void show_view(view v);
    QChartView* chart_view() const { return chart_view_; }
    QString hover_text() const;

    bool save_png(const QString& path) const;
    bool save_svg(const QString& path) const;

    // The text hovering shows for the point of a line nearest to x (ms or days).
    QString point_text(const QLineSeries* series, double x) const;

signals:
    void hovered(const QString& text);

private:
    // A method's line: every row of the record in order, and the series that show it.
    struct method_line {
        QString key, name;
        QColor colour;
        chart_line data;                  // NaN at a gap: a row without a value, or rows left out
        std::vector<QLineSeries*> pieces; // at most one per pixel column, whatever the gaps
        QScatterSeries* marks = nullptr;  // the flagged rows, at most one per pixel column
    };
    void create_controls();
    void build_daily();
    chart_extents add_method_line(const files::method_series& method, std::size_t index, double step);
    QScatterSeries* new_marks(const method_line& line);
    QAbstractAxis* new_x_axis() const;
    QValueAxis* new_eto_axis(const chart_extents& extents) const;
    void show_x_range(QAbstractAxis* axis, const chart_extents& extents);
    void build_totals(bool dekads);
    void redecimate();
    void show_pieces(method_line& line, const std::vector<std::vector<chart_point>>& pieces);
    void show_marks(method_line& line, double from, double to, int columns) const;
    QLineSeries* new_piece(const method_line& line, bool in_legend);
    void reset_zoom();
    void new_chart();
    QString titled(const QString& title) const;
    double midnight_ms(long long day) const;
    double axis_x(double day) const;
    QString stamp_text(double x) const;

    std::shared_ptr<const computed_record> record_;
    std::vector<method_line> lines_;
    QString station_;
    mutable std::map<long long, double> midnight_ms_; // local midnight of a day of the stamps' clock
    struct local_day {
        long long day;
        double start, length; // ms: its local midnight and the time to the next
    };
    mutable local_day local_day_{std::numeric_limits<long long>::min(), 0, 0}; // the day axis_x placed last
    QChart* chart_ = nullptr;
    QChartView* chart_view_;
    QComboBox* view_choice_;
    QPushButton* reset_zoom_;
    QLabel* hover_label_;
    QTimer* redecimate_later_;
    bool dated_ = false;
};

} // namespace vapomir::ui
