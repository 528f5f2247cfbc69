#include "ui/plot_view.h"

#include <QBoxLayout>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

#include "plots/plot_recorder.h"
#include "ui/timed_chart_view.h"

namespace taon {

namespace {

// More points than the plot has pixel columns show nothing more; each bucket of samples gives
// its lowest and highest value, so spikes stay visible.
constexpr std::size_t DrawnBuckets = 800;

QList<QPointF> DrawnPoints(const std::vector<PlotSample>& samples, bool overTime, bool positiveOnly)
{
    QList<QPointF> points;
    const auto x = [overTime](const PlotSample& s) { return overTime ? double(s.time) : double(s.step); };
    const auto add = [&](const PlotSample& s) {
        const double px = x(s), py = double(s.value);
        if (std::isfinite(px) && std::isfinite(py) && (py > 0 || !positiveOnly))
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

// The axis spans the values from low to high, padded by the margin, with round numbers at its
// ticks. Values that never go below zero (a distance, a speed, a count) get no negative part.
void FitAxis(QValueAxis* axis, double low, double high, double margin)
{
    const bool neverNegative = low >= 0;
    if (!(low < high)) {
        const double spread = low == 0 ? 1 : std::max(std::abs(low) * 0.05, 1e-9);
        low -= spread;
        high += spread;
    }
    const double pad = (high - low) * margin;
    if (!std::isfinite(pad)) { // values near the largest doubles: no room to pad or round
        axis->setRange(low, high);
        return;
    }
    low -= pad;
    high += pad;
    axis->setRange(neverNegative ? std::max(low, 0.0) : low, high);
    axis->applyNiceNumbers();
    // Enough significant digits that neighbouring ticks read differently, as when a value
    // changes in its seventh digit.
    const double spacing = (axis->max() - axis->min()) / std::max(axis->tickCount() - 1, 1);
    const double magnitude = std::max(std::abs(axis->min()), std::abs(axis->max()));
    const int digits = int(std::ceil(std::log10(magnitude / spacing))) + 1;
    axis->setLabelFormat(QStringLiteral("%.%1g").arg(std::clamp(digits, 6, 17)));
}

// A logarithmic axis over the positive values from low to high, with at most about five labels:
// over many decades a tick every few decades, so that the labels never crowd into ellipses.
void FitLogarithmicAxis(QLogValueAxis* axis, double low, double high)
{
    const double decades = std::log10(high / low) + 1;
    axis->setBase(std::pow(10.0, std::max(1.0, std::ceil(decades / 4))));
    axis->setRange(low / 2, high * 2);
}

} // namespace

PlotView::PlotView(QWidget* parent, bool logarithmic)
    : QWidget(parent),
      chart_(new QChart),
      view_(new TimedChartView(chart_, this)),
      line_(new QLineSeries(chart_)),
      xAxis_(new QValueAxis(chart_)),
      yAxis_(new QValueAxis(chart_)),
      exportCsv_(new QPushButton(QStringLiteral("Export CSV..."), this)),
      exportPicture_(new QPushButton(QStringLiteral("Export PNG..."), this)),
      remove_(new QPushButton(QStringLiteral("Remove"), this))
{
    note_ = new QLabel(this);
    QPalette notePalette = note_->palette();
    notePalette.setColor(QPalette::WindowText, Qt::darkRed);
    note_->setPalette(notePalette);
    note_->hide();
    chart_->legend()->hide();
    chart_->addSeries(line_);
    chart_->addAxis(xAxis_, Qt::AlignBottom);
    line_->attachAxis(xAxis_);
    if (logarithmic) {
        logAxis_ = new QLogValueAxis(chart_);
        logAxis_->setLabelFormat(QStringLiteral("%.0e"));
        chart_->addAxis(logAxis_, Qt::AlignLeft);
        line_->attachAxis(logAxis_);
    } else {
        chart_->addAxis(yAxis_, Qt::AlignLeft);
        line_->attachAxis(yAxis_);
    }
    chart_->setAnimationOptions(QChart::NoAnimation);
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->setMinimumHeight(220);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exportCsv_);
    buttons->addWidget(exportPicture_);
    buttons->addWidget(remove_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(note_);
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
    note_->setText(QString::fromStdString(plot.note));
    note_->setVisible(!plot.note.empty());
    xAxis_->setTitleText(overTime ? QStringLiteral("time") : QStringLiteral("step"));

    const QList<QPointF> points = DrawnPoints(plot.series.Samples(), overTime, logAxis_ != nullptr);
    line_->replace(points);
    if (points.isEmpty())
        return;
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const QPointF& p : points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    FitAxis(xAxis_, points.first().x(), points.last().x(), 0);
    if (logAxis_)
        FitLogarithmicAxis(logAxis_, low, high);
    else
        FitAxis(yAxis_, low, high, 0.05);
}

QImage PlotView::Picture() { return view_->grab().toImage(); }

double PlotView::LastPaintSeconds() const { return view_->LastPaintSeconds(); }

} // namespace taon
