/*
 * Records chosen quantities during a run and shows each as a chart in a tool window. A step
 * reaches AfterStep, which only samples into the recorder; a timer that runs while the window is
 * visible calls Redraw, which brings the views up to date, so charting stays apart from stepping.
 * The views and the recorder's plots are parallel lists in which a plot and its view share one
 * index, so adding and removing must change both. A change of configuration empties the samples
 * but leaves the views in place.
 */
#include "ui/plots_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

#include <algorithm>
#include <array>

#include "documents/atomic_file.h"
#include "picture/picture_file.h"
#include "ui/error_report.h"
#include "ui/export_commands.h"
#include "ui/file_text.h"
#include "ui/run_controller.h"
#include "ui/taon_document.h"
#include "ui/plot_view.h"
#include "ui/screen_placement.h"
#include "ui/user_dialogs.h"

namespace taon {

namespace {


// The chooser is filled in this order and AddChosenPlot uses its index to look up the kind here,
// so the position of an entry is its meaning.
constexpr std::array<QuantityKind, 14> Kinds{
    QuantityKind::KineticSum,  QuantityKind::CmDistance,   QuantityKind::CmSpeed,
    QuantityKind::SlotX,       QuantityKind::SlotY,        QuantityKind::SlotZ,
    QuantityKind::SlotSpeed,   QuantityKind::SlotDistance, QuantityKind::PresentCount,
    QuantityKind::TotalEnergy, QuantityKind::CorrectedEnergy, QuantityKind::RelativeEnergyError,
    QuantityKind::Momentum,    QuantityKind::AngularMomentum};

// The name in the chooser: the quantity's own name with the slots left open.
QString KindCaption(QuantityKind kind)
{
    switch (kind) {
    case QuantityKind::SlotX: return QStringLiteral("X of a taon");
    case QuantityKind::SlotY: return QStringLiteral("Y of a taon");
    case QuantityKind::SlotZ: return QStringLiteral("Z of a taon");
    case QuantityKind::SlotSpeed: return QStringLiteral("Speed of a taon");
    case QuantityKind::SlotDistance: return QStringLiteral("Distance of two taons");
    default: return QString::fromStdString(QuantityName({kind}));
    }
}

// How often at most the plots follow a run: a chart redraw costs milliseconds, taken from the run's
// steps (at the display's rate, 16 ms, seven plots slowed a 48-taon run fourfold). When drawing
// them takes longer, they are drawn less often: their drawing takes at most a twentieth of the time.
constexpr int DisplayIntervalMs = 250;
// Waiting 19 times the drawing time between redraws gives the twentieth: 50 ms of drawing sets an
// interval of 950 ms, 50 in every 1000. With 10 ms the product is 190, and the 250 ms minimum
// applies.
constexpr int DrawingShare = 20;

QSpinBox* SlotBox(int value, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    // Slots are numbered from 1 here, not from 0.
    box->setRange(1, MaxTaons);
    box->setValue(value);
    return box;
}

} // namespace

PlotsWindow::PlotsWindow(RunController& run, TaonDocument& document, ErrorReport& errors, UserDialogs& dialogs,
                         QMenu* menu, QWidget* window)
    : QWidget(window, Qt::Tool), // above the main window, never hidden behind it
      dialogs_(dialogs),
      errors_(errors),
      document_(document),
      recorder_(DecimatedSeries::DefaultCapacity, DiagnosticsPacing::Paced),
      quantity_(new QComboBox(this)),
      slot_(SlotBox(1, this)),
      otherSlot_(SlotBox(2, this)),
      axis_(new QComboBox(this)),
      plotsLayout_(new QVBoxLayout)
{
    setWindowTitle(QStringLiteral("Plots"));
    // The main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(560, 620);

    for (const QuantityKind kind : Kinds)
        quantity_->addItem(KindCaption(kind));
    axis_->addItems({QStringLiteral("over step number"), QStringLiteral("over time")});
    add_ = new QPushButton(QStringLiteral("Add Plot"), this);
    connect(add_, &QPushButton::clicked, this, [this] { AddChosenPlot(); });
    // Index 1 is "over time", the second of the two items added above.
    connect(axis_, &QComboBox::currentIndexChanged, this, [this](int index) { SetOverTime(index == 1); });

    auto* choices = new QHBoxLayout;
    choices->addWidget(quantity_);
    choices->addWidget(new QLabel(QStringLiteral("taon"), this));
    choices->addWidget(slot_);
    choices->addWidget(new QLabel(QStringLiteral("and"), this));
    choices->addWidget(otherSlot_);
    choices->addWidget(add_);
    choices->addStretch();
    choices->addWidget(axis_);

    auto* plots = new QWidget;
    plots->setLayout(plotsLayout_);
    // The stretch stays the last item of the layout and pushes the plots to the top; AddPlot
    // relies on it being there.
    plotsLayout_->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(plots);

    budget_ = new QLabel(QStringLiteral("Up to %1 plots of %2 samples each (%3 MiB of memory); a longer run is "
                                        "thinned evenly.")
                             .arg(recorder_.MaxPlots())
                             .arg(DecimatedSeries::DefaultCapacity)
                             .arg(PlotRecorder::MemoryBudget >> 20),
                         this);
    budget_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(budget_);
    layout->addWidget(scroll);

    // This only sets the pace; showEvent starts the timer.
    display_.setInterval(DisplayIntervalMs);
    connect(&display_, &QTimer::timeout, this, &PlotsWindow::Redraw);

    menu->addSeparator();
    action_ = menu->addAction(QStringLiteral("Plots..."));
    connect(action_, &QAction::triggered, this, &PlotsWindow::Open);
    run.AddStepListener(this);
    connect(&document, &TaonDocument::Changed, this, [this](DocumentChanges what) {
        // Other kinds of change leave the recorded samples alone.
        if (what & DocumentChange::Configuration)
            Clear();
    });
}

void PlotsWindow::Open()
{
    // The charts are made when first wanted, so a window that never opens costs nothing.
    if (!opened_) {
        // Set once and never taken back, so a user who removed the first plot does not get it
        // again on reopening.
        opened_ = true;
        AddPlot({QuantityKind::KineticSum});
        // Later it comes back where the user left it.
        StandBesideOwner(*this);
    }
    show();
    raise();
    activateWindow();
}

void PlotsWindow::AfterStep(const TaonState& state, const PicturePoints&, std::int32_t timeCount,
                            const ProbeValues& probe)
{
    // Nothing is drawn here, since this runs inside the run's step. The options are read anew at
    // each step, so a changed setting takes effect with the next sample.
    recorder_.Sample(state, timeCount, probe, document_.Settings().options);
}

void PlotsWindow::Clear()
{
    recorder_.Clear();
    // Without this the old lines would stay until the next tick of the timer, or for good while it
    // is stopped.
    Redraw();
}

void PlotsWindow::AddChosenPlot()
{
    // A combo box without a selection has index -1, which is taken as the first kind. Both slots
    // are passed whatever the kind.
    AddPlot({Kinds.at(static_cast<std::size_t>(std::max(quantity_->currentIndex(), 0))), slot_->value(),
             otherSlot_->value()});
}

void PlotsWindow::AddPlot(const PlotQuantity& quantity)
{
    // A refused quantity must get no view, or the views would no longer match the recorder's plots
    // by index.
    if (!recorder_.Add(quantity))
        return;
    add_->setEnabled(!recorder_.Full());
    auto* view = new PlotView(this, OnLogarithmicAxis(quantity.kind));
    views_.push_back(view);
    // The last item is the stretch, so the new plot goes just before it, below the earlier ones.
    plotsLayout_->insertWidget(plotsLayout_->count() - 1, view);
    // The buttons capture the view, not its index, because removing a plot shifts those after it:
    // once plot 0 of three is gone, the last has index 1 instead of 2.
    connect(view->ExportCsvButton(), &QPushButton::clicked, this, [this, view] { ExportCsv(IndexOf(view)); });
    connect(view->ExportPictureButton(), &QPushButton::clicked, this, [this, view] { ExportPicture(IndexOf(view)); });
    connect(view->RemoveButton(), &QPushButton::clicked, this, [this, view] { RemovePlot(IndexOf(view)); });
    // Draws the new plot at once; the recorder has just put it at the end of its list.
    view->Show(recorder_.Plots().back(), overTime_);
}

void PlotsWindow::RemovePlot(std::size_t index)
{
    recorder_.Remove(index);
    // One plot fewer leaves room for another.
    add_->setEnabled(true);
    // The call can come from the click of a button inside this view, so the view must outlive the
    // signal; Qt deletes it once control is back in the event loop.
    views_.at(index)->deleteLater();
    views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::size_t PlotsWindow::IndexOf(const PlotView* view) const
{
    // A view that is not in the list gives the size of the list, one past the last valid index.
    return static_cast<std::size_t>(std::find(views_.begin(), views_.end(), view) - views_.begin());
}

void PlotsWindow::SetOverTime(bool overTime)
{
    overTime_ = overTime;
    // Moving the chooser calls this method again through its signal. The inner call finds the
    // index already set, so no further signal follows and the recursion ends there.
    axis_->setCurrentIndex(overTime ? 1 : 0);
    Redraw();
}

void PlotsWindow::Redraw()
{
    QElapsedTimer timer;
    timer.start();
    // Show only changes the chart, which is painted later from the event loop, so the time of each
    // view's previous painting stands in for the coming one.
    double painting = 0;
    for (std::size_t k = 0; k < views_.size(); ++k) {
        views_[k]->Show(recorder_.Plots()[k], overTime_);
        painting += views_[k]->LastPaintSeconds();
    }
    // Nanoseconds and seconds are both brought to milliseconds: 2,000,000 ns and 0.003 s make 5
    // ms.
    const double drawingMs = timer.nsecsElapsed() * 1e-6 + painting * 1e3;
    // Changing the interval of a stopped timer does not start it, so Redraw may also be called
    // while the window is hidden.
    display_.setInterval(std::max(DisplayIntervalMs, int((DrawingShare - 1) * drawingMs)));
}

void PlotsWindow::Guarded(const std::function<void()>& handler) { errors_.Guard(handler); }

void PlotsWindow::ExportCsv(std::size_t index)
{
    Guarded([&] {
        // The text is made before the dialog opens, so the file holds the samples as they were at
        // the click.
        const std::string text = PlotCsv(recorder_.Plots().at(index));
        const UserDialogs::ExportChoice choice =
            dialogs_.ChooseExportFile(this, QStringLiteral("Export Plot Data"),
                                      SuggestedExportFile(document_.State().session.FileName, QStringLiteral("csv")),
                                      {QString::fromLatin1(CsvFilter)});
        // An empty name means that no file was chosen, and nothing is written.
        if (!choice.fileName.isEmpty())
            WriteFileAtomically(FileNameBytes(choice.fileName), text);
    });
}

void PlotsWindow::ExportPicture(std::size_t index)
{
    Guarded([&] {
        // The chart may lag behind the samples by a whole timer interval, so it is brought up to
        // date before the picture is taken.
        Redraw();
        const QImage picture = views_.at(index)->Picture();
        const UserDialogs::ExportChoice choice =
            dialogs_.ChooseExportFile(this, QStringLiteral("Export Plot Picture"),
                                      SuggestedExportFile(document_.State().session.FileName, QStringLiteral("png")),
                                      {QString::fromLatin1(PictureFilter)});
        if (!choice.fileName.isEmpty())
            WritePng(FileNameBytes(choice.fileName), picture);
    });
}

void PlotsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up at once instead of after the first interval, and sets that interval from the
    // measured drawing time before the timer starts.
    Redraw();
    display_.start();
}

void PlotsWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    display_.stop();
}

} // namespace taon
