#include "ui/plot_view.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

#include "plots/plot_recorder.h"

namespace taon {

namespace {

// More points than the plot has pixel columns show nothing more; each bucket of samples gives
// its lowest and highest value, so spikes stay visible.
constexpr std::size_t DrawnBuckets = 800;

QList<QPointF> DrawnPoints(const std::vector<PlotSample>& samples, bool overTime)
{
    QList<QPointF> points;
    const auto x = [overTime](const PlotSample& s) { return overTime ? double(s.time) : double(s.step); };
    const auto add = [&](const PlotSample& s) {
        const double px = x(s), py = double(s.value);
        if (std::isfinite(px) && std::isfinite(py))
            points.append({px, py});
    };
    if (samples.size() <= 2 * DrawnBuckets) {
        for (const PlotSample& s : samples)
            add(s);
        return points;
    }
    points.reserve(2 * DrawnBuckets);
    for (std::size_t bucket = 0; bucket < DrawnBuckets; ++bucket) {
        const std::size_t first = bucket * samples.size() / DrawnBuckets;
        const std::size_t last = (bucket + 1) * samples.size() / DrawnBuckets;
        const auto [low, high] = std::minmax_element(samples.begin() + first, samples.begin() + last,
                                                     [](const PlotSample& a, const PlotSample& b) {
                                                         return a.value < b.value;
                                                     });
        add(low < high ? *low : *high);
        if (low != high)
            add(low < high ? *high : *low);
    }
    return points;
}

void FitAxis(QValueAxis* axis, double low, double high, double margin)
{
    if (!(low < high)) {
        const double spread = std::max(std::abs(low) * 0.05, 1e-9);
        low -= spread;
        high += spread;
    }
    const double pad = (high - low) * margin;
    axis->setRange(low - pad, high + pad);
}

} // namespace

PlotView::PlotView(QWidget* parent)
    : QWidget(parent),
      chart_(new QChart),
      view_(new QChartView(chart_, this)),
      line_(new QLineSeries(chart_)),
      xAxis_(new QValueAxis(chart_)),
      yAxis_(new QValueAxis(chart_)),
      exportCsv_(new QPushButton(QStringLiteral("Export CSV..."), this)),
      exportPicture_(new QPushButton(QStringLiteral("Export PNG..."), this)),
      remove_(new QPushButton(QStringLiteral("Remove"), this))
{
    chart_->legend()->hide();
    chart_->addSeries(line_);
    chart_->addAxis(xAxis_, Qt::AlignBottom);
    chart_->addAxis(yAxis_, Qt::AlignLeft);
    line_->attachAxis(xAxis_);
    line_->attachAxis(yAxis_);
    chart_->setAnimationOptions(QChart::NoAnimation);
    xAxis_->setLabelFormat(QStringLiteral("%g"));
    yAxis_->setLabelFormat(QStringLiteral("%g"));
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setMinimumHeight(220);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportCsv_);
    buttons->addWidget(exportPicture_);
    buttons->addWidget(remove_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    layout->addLayout(buttons);
}

void PlotView::Show(const RecordedPlot& plot, bool overTime)
{
    if (plot.series.Revision() == shownRevision_ && overTime == shownOverTime_)
        return;
    shownRevision_ = plot.series.Revision();
    shownOverTime_ = overTime;
    chart_->setTitle(QString::fromStdString(QuantityName(plot.quantity)));
    xAxis_->setTitleText(overTime ? QStringLiteral("time") : QStringLiteral("step"));

    const QList<QPointF> points = DrawnPoints(plot.series.Samples(), overTime);
    line_->replace(points);
    if (points.isEmpty())
        return;
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const QPointF& p : points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    FitAxis(xAxis_, points.first().x(), points.last().x(), 0);
    FitAxis(yAxis_, low, high, 0.05);
}

QImage PlotView::Picture() { return view_->grab().toImage(); }

} // namespace taon
