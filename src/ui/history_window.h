#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;

namespace taon {

class ExploreTools;

// "History": a small window over the steps of the runs. The slider, the step buttons and the
// step field show a past step in the main window (picture, listing, probe figures, time); Go then
// goes on from it. While a run goes it only follows the run's progress.
class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(ExploreTools& tools, QWidget* parent);

    // Shows the window, brought up to date.
    void Open();
    // The range, the step shown and the memory figures as the history holds them now.
    void Refresh();

    QSlider* Slider() const { return slider_; }
    QPushButton* FirstButton() const { return first_; }
    QPushButton* BackButton() const { return back_; }
    QPushButton* ForwardButton() const { return forward_; }
    QLineEdit* StepField() const { return stepField_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowStep(long long step);
    void ShowTypedStep();

    ExploreTools& tools_;
    QSlider* slider_;
    QPushButton* first_;
    QPushButton* back_;
    QPushButton* forward_;
    QLineEdit* stepField_;
    QLabel* stepLabel_;
    QLabel* memoryLabel_;
    QTimer* follow_;
    bool refreshing_ = false;
};

} // namespace taon
