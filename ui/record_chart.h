#pragma once
// The record's chart: ETo per day for each method with gaps where a day has no value,
// flagged days marked, or 10-day and monthly totals as bars. Zoom by dragging; the
// lines hold at most one minimum-maximum pair per pixel column of what is shown.
#include <QWidget>
#include <deque>
#include <memory>
#include <vector>

#include "ui/record_model.h"

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;

namespace vapomir::ui {

class record_chart : public QWidget {
    Q_OBJECT
public:
    enum class view { daily, dekad_totals, monthly_totals };

    explicit record_chart(QWidget* parent = nullptr);
    ~record_chart() override;

    void set_record(std::shared_ptr<const computed_record> record);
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
    struct segment {
        QLineSeries* series;
        std::vector<double> x, y; // every day of the segment
    };
    void build_daily();
    void build_totals(bool dekads);
    void redecimate();
    void reset_zoom();
    void new_chart();

    std::shared_ptr<const computed_record> record_;
    std::deque<segment> segments_; // a deque: a segment being filled stays where it is
    QChart* chart_ = nullptr;
    QChartView* chart_view_;
    QComboBox* view_choice_;
    QPushButton* reset_zoom_;
    QLabel* hover_label_;
    bool dated_ = false;
};

} // namespace vapomir::ui
