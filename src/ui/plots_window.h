#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

#include "explore/step_listener.h"
#include "plots/plot_recorder.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QMenu;
class QSpinBox;
class QVBoxLayout;

namespace taon {

class ErrorReport;
class RunController;
class TaonDocument;
class PlotView;
class UserDialogs;

// Explore > "Plots...": a window of its own, not modal, with plots of chosen quantities over step
// number or time. While it is open every step of the window's run adds a sample to each plot (the
// energy and the momenta only as often as keeps the run nine tenths as fast); the plots are drawn
// at the display's rate, never once per step. Open, New and Taons clear them; a
// fault in a run keeps what the steps before it gave.
class PlotsWindow : public QWidget, public StepListener {
    Q_OBJECT
public:
    // Adds "Plots..." to the menu and follows the run's steps and the document's configurations.
    PlotsWindow(RunController& run, TaonDocument& document, ErrorReport& errors, UserDialogs& dialogs, QMenu* menu,
                QWidget* window);

    QAction* MenuAction() const { return action_; }
    // Shows the window and brings it to the front; the first time with a plot of the kinetic sum.
    void Open();

    // StepListener: every step of a run, sampled while the window is open.
    StepsWanted Wanted() const override { return {.everyStep = isVisible()}; }
    void AfterStep(const TaonState& state, const PicturePoints& points, std::int32_t timeCount,
                   const ProbeValues& probe) override;
    // A new configuration became current.
    void Clear();

    // Adds a plot of the quantity chosen in the window's top row ("Add Plot").
    void AddChosenPlot();
    void AddPlot(const PlotQuantity& quantity);
    void RemovePlot(std::size_t index);
    void SetOverTime(bool overTime);
    // Brings every plot up to date with its samples (the display timer does this).
    void Redraw();

    // The plots' exports, as their buttons give them.
    void ExportCsv(std::size_t index);
    void ExportPicture(std::size_t index);

    const PlotRecorder& Recorder() const { return recorder_; }
    std::size_t PlotCount() const { return views_.size(); }
    PlotView& View(std::size_t index) { return *views_.at(index); }
    QComboBox* QuantityChoice() const { return quantity_; }
    QComboBox* AxisChoice() const { return axis_; }
    QPushButton* AddButton() const { return add_; }
    QLabel* BudgetLabel() const { return budget_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Guarded(const std::function<void()>& handler);
    std::size_t IndexOf(const PlotView* view) const;

    UserDialogs& dialogs_;
    ErrorReport& errors_;
    const TaonDocument& document_; // whose step settings the diagnostics follow
    QAction* action_;
    PlotRecorder recorder_;
    std::vector<PlotView*> views_;
    bool overTime_ = false;
    bool opened_ = false;
    QComboBox* quantity_;
    QSpinBox* slot_;
    QSpinBox* otherSlot_;
    QComboBox* axis_;
    QPushButton* add_ = nullptr;
    QLabel* budget_ = nullptr;
    QVBoxLayout* plotsLayout_;
    QTimer display_;
};

} // namespace taon
