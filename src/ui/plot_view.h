#pragma once

#include <QWidget>

#include <cstdint>

class QChart;
class QLabel;
class QLineSeries;
class QLogValueAxis;
class QPushButton;
class QValueAxis;

namespace taon {

struct RecordedPlot;
class TimedChartView;

// One plot of the plots window: a line over step number or time, drawn from a recorded series,
// with its export and remove buttons, and above it the note of a quantity not conserved. On a
// logarithmic axis only the positive values are drawn.
class PlotView : public QWidget {
    Q_OBJECT
public:
    PlotView(QWidget* parent, bool logarithmic = false);

    // Brings the line up to date with the series; does nothing when neither the series nor the
    // axis changed since the last call.
    void Show(const RecordedPlot& plot, bool overTime);
    // The plot as it is drawn now.
    QImage Picture();
    // How long its last drawing took.
    double LastPaintSeconds() const;

    QPushButton* ExportCsvButton() const { return exportCsv_; }
    QPushButton* ExportPictureButton() const { return exportPicture_; }
    QPushButton* RemoveButton() const { return remove_; }
    const QLineSeries* Line() const { return line_; }
    const QValueAxis* ValueAxis() const { return yAxis_; }
    const QLogValueAxis* LogarithmicAxis() const { return logAxis_; }
    const QLabel* Note() const { return note_; }

private:
    QChart* chart_;
    TimedChartView* view_;
    QLineSeries* line_;
    QValueAxis *xAxis_, *yAxis_;
    QLogValueAxis* logAxis_ = nullptr; // in place of yAxis_ on a logarithmic plot
    QLabel* note_;
    QPushButton *exportCsv_, *exportPicture_, *remove_;
    std::uint64_t shownRevision_ = UINT64_MAX;
    bool shownOverTime_ = false;
};

} // namespace taon
