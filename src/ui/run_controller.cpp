#include "ui/run_controller.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopeGuard>

#include <algorithm>
#include <array>

#include "dynamics/probe.h"
#include "explore/ensemble_snapshot.h"
#include "explore/step_listener.h"
#include "model/errors.h"
#include "picture/cm_marker.h"
#include "picture/projection.h"
#include "ui/error_report.h"
#include "ui/simulator_state.h"
#include "ui/taon_document.h"

namespace taon {

namespace {
// What the steps read or write of the document: a change of it outside the run makes the steps
// computed from before it wrong.
constexpr DocumentChanges StepInputs = DocumentChange::Ensemble | DocumentChange::StepOptions |
                                       DocumentChange::Listed | DocumentChange::Dt | DocumentChange::Time |
                                       DocumentChange::Configuration | DocumentChange::WholeState;
// While a modal window holds the run, look again this often instead of spinning.
constexpr int HeldPollMilliseconds = 30;
// The screen needs no more than the display's rate.
constexpr std::chrono::milliseconds RefreshInterval(16);
// A paced run looks at the clock this often.
constexpr int PacePollMilliseconds = 5;
} // namespace

RunController::RunController(TaonDocument& document, ErrorReport& errors, std::function<bool()> markerStaysPut,
                             QObject* parent)
    : QObject(parent), document_(document), state_(document.State()), errors_(errors),
      markerStaysPut_(std::move(markerStaysPut)),
      worker_(std::make_unique<StepWorker>([this] {
          // One call waiting is enough: it takes every batch finished by then.
          if (!takePosted_.exchange(true))
              QMetaObject::invokeMethod(this, &RunController::TakeFinished, Qt::QueuedConnection);
      }))
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &RunController::OnTimer);
    connect(&document_, &TaonDocument::Changed, this, [this](DocumentChanges what) {
        if (!taking_ && (what & StepInputs))
            DropWorkerBatches();
    });
}

// No call of the worker's may come after the controller is gone.
RunController::~RunController() { worker_.reset(); }

void RunController::Start()
{
    stepCounter_ = state_.session.TimeCount;
    BeginPace();
    timer_.setInterval(0);
    timer_.start();
    QCoreApplication::instance()->installEventFilter(this);
}

void RunController::Stop()
{
    Settle();
    QCoreApplication::instance()->removeEventFilter(this);
    timer_.stop();
    stopAt_.reset();
    if (unshownSteps_)
        Show(state_.taons, true);
}

void RunController::Show(const TaonState& listed, bool refreshScreen)
{
    // One change for the steps however many the batch made.
    const TaonDocument::ChangeGroup group(document_);
    document_.Note(DocumentChange::Steps);
    emit progressed(lastProjected_, listed, refreshScreen);
    if (refreshScreen) {
        lastRefresh_ = std::chrono::steady_clock::now();
        unshownSteps_ = false;
    }
}

void RunController::OnTimer()
{
    if (QApplication::activeModalWidget()) {
        // Nothing is taken meanwhile; the worker stops once a few batches wait.
        timer_.setInterval(HeldPollMilliseconds);
        return;
    }
    if (stepsPerSecond_ == 0) {
        // The worker's batches come back by themselves; the timer only starts them and takes
        // those that waited while a modal window was open.
        timer_.setInterval(HeldPollMilliseconds);
        if (workerStarted_) {
            TakeFinished();
            return;
        }
        if (StepsToStop() <= 0)
            emit stopStepReached();
        else
            StartWorker();
        return;
    }
    Settle();
    timer_.setInterval(PacePollMilliseconds);
    const std::int64_t paced = PacedSteps();
    if (paced <= 0)
        return;
    const std::int64_t limit = stepLimit_;
    stepLimit_ = std::min(limit, paced);
    const std::int32_t before = stepCounter_;
    RunBatch();
    stepLimit_ = limit;
    pacedSteps_ += static_cast<std::uint32_t>(stepCounter_) - static_cast<std::uint32_t>(before);
}

void RunController::SetStepsPerSecond(int stepsPerSecond)
{
    stepsPerSecond_ = std::max(stepsPerSecond, 0);
    BeginPace();
}

void RunController::BeginPace()
{
    paceStart_ = std::chrono::steady_clock::now();
    pacedSteps_ = 0;
}

// A step at once, then as many as the time since the pace began allows.
std::int64_t RunController::PacedSteps() const
{
    if (stepsPerSecond_ <= 0)
        return INT64_MAX;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - paceStart_;
    return std::int64_t(elapsed.count() * stepsPerSecond_) + 1 - pacedSteps_;
}

std::int64_t RunController::StepsToStop() const
{
    if (!stopAt_)
        return INT64_MAX;
    return std::int64_t(*stopAt_) - std::int64_t(stepCounter_);
}

namespace {

// Input the window is about to handle: it must see, and change, a committed step.
bool IsUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Drop:
    case QEvent::Close:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    case QEvent::MouseMove:
        // A drag; the mouse merely passing over the window changes nothing.
        return static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton;
    default:
        return false;
    }
}

} // namespace

// The handler meets the newest finished step. The worker goes on meanwhile: what the handler
// changes of the steps' inputs is noted, which drops what the worker computed from before it.
bool RunController::eventFilter(QObject* watched, QEvent* event)
{
    if (workerStarted_ && !taking_ && IsUserInput(*event))
        TakeFinished();
    return QObject::eventFilter(watched, event);
}

StepBatch RunController::BatchFromDocument(std::int64_t steps) const
{
    const StepSettings& settings = document_.Settings();
    return StepBatch({state_.taons, state_.points, state_.probe, stepCounter_}, {settings.options, settings.listed},
                     std::min(stepLimit_, steps), budget_, WantedByAny(listeners_));
}

void RunController::StartWorker()
{
    const std::int64_t total = StepsToStop();
    worker_->Start(BatchFromDocument(total), stepLimit_, total);
    workerStarted_ = true;
}

void RunController::TakeFinished()
{
    takePosted_.store(false);
    if (!workerStarted_)
        return; // Settle or a change took or dropped them already
    // A modal window's own event loop runs inside the handler that opened it, which may be in the
    // middle of a change: the batches wait until the window has closed.
    if (QApplication::activeModalWidget())
        return;
    // Steps that the listeners now want, or no longer, are kept from the worker's next batch on.
    worker_->Keep(WantedByAny(listeners_));
    // Idle means every batch is among those waiting.
    const bool idle = !worker_->Busy();
    std::vector<StepBatch> batches = worker_->TakeFinished();
    if (idle)
        workerStarted_ = false;
    Take(std::move(batches));
    if (idle && Running())
        timer_.setInterval(0);
}

void RunController::Settle()
{
    if (!workerStarted_)
        return;
    workerStarted_ = false;
    Take(worker_->Stop());
}

void RunController::DropWorkerBatches()
{
    if (!workerStarted_)
        return;
    workerStarted_ = false;
    worker_->Stop();
    if (Running())
        timer_.setInterval(0);
}

void RunController::RunBatch()
{
    Settle();
    if (StepsToStop() <= 0) {
        emit stopStepReached();
        return;
    }
    std::vector<StepBatch> batches;
    batches.push_back(BatchFromDocument(StepsToStop()));
    batches.back().Run();
    Take(std::move(batches));
}

// The batches become the document's, in order, as if their steps had run here: the listeners
// hear of the steps they want, the state is the last completed step's, and the pixels and marker are those
// its drawing leaves. A probe taon that annihilation removed keeps the pixel of the last drawing
// that showed it; pixels are computed once per batch, so for a taon removed in the middle of a
// batch that is the pixel of the step before, computed from its position before the step.
void RunController::Take(std::vector<StepBatch> batches)
{
    if (batches.empty())
        return;
    if (!FollowsFromDocument(batches.front())) {
        DropWorkerBatches();
        return;
    }
    // What the views do on hearing of the steps is no change from outside the run.
    taking_ = true;
    const auto taken = qScopeGuard([this] { taking_ = false; });
    const bool stopCm = markerStaysPut_();
    ViewState& view = state_.view;
    BuildViewMatrix(view);
    const StepBatch* faulted = nullptr;
    for (const StepBatch& batch : batches) {
        batch.Tell(listeners_);
        const StepsStart& end = batch.End();
        state_.taons = end.taons;
        state_.points = end.points;
        state_.probe = end.probe;
        stepCounter_ = state_.session.TimeCount = end.timeCount;
        unshownSteps_ = unshownSteps_ || batch.Done() > 0;
        if (batch.Fault()) {
            faulted = &batch;
            break;
        }
        for (std::size_t k = 0; k < ProbeSlots.size(); ++k)
            if (const auto& point = batch.VanishedProbes()[k])
                if (const auto pixel = ProjectToPixel(view, (*point)[0], (*point)[1], (*point)[2])) {
                    view.PixelX[ProbeSlots[k]] = pixel->X;
                    view.PixelY[ProbeSlots[k]] = pixel->Y;
                }
    }
    std::exception_ptr fault = faulted ? faulted->Fault() : nullptr;
    if (!fault) {
        try {
            // What the drawing of the last step leaves in the view state: pixels, marker, faults.
            lastProjected_ = ProjectPresentSlots(state_.taons, state_.points, view);
            PlaceCmMarker(state_.taons, view, stopCm);
        } catch (const TaonError&) {
            fault = std::current_exception();
            for (StepListener* listener : listeners_)
                listener->Interrupted(stepCounter_);
        }
    }
    if (fault) {
        timer_.stop();
        QCoreApplication::instance()->removeEventFilter(this);
        DropWorkerBatches();
        if (faulted) {
            const StepsStart completed = faulted->LastCompleted();
            ShowLastCompletedStep(completed.taons, completed.points, stopCm);
        } else {
            ShowLastCompletedStep(state_.taons, state_.points, stopCm);
        }
        try {
            std::rethrow_exception(fault);
        } catch (const TaonError& error) {
            errors_.Report(error);
        }
        return;
    }
    const bool reached = StepsToStop() <= 0;
    Show(state_.taons, reached || std::chrono::steady_clock::now() - lastRefresh_ >= RefreshInterval);
    if (reached)
        emit stopStepReached();
}

// Whether the batch starts from what the document holds now. A change of the steps' inputs is
// noted and drops the batches computed before it; this also catches one written in place without
// a note (a dt typed into its field, the editor's Submit), which the next batch would overwrite.
bool RunController::FollowsFromDocument(const StepBatch& batch) const
{
    const StepsStart& start = batch.Start();
    return batch.Settings() == document_.Settings() &&
           EnsembleSnapshot(start.taons, start.points, start.timeCount) ==
               EnsembleSnapshot(state_.taons, state_.points, stepCounter_);
}

// The faulting step has committed part of its work (Blockade commits slots 1 to 40 before it
// moves 41 to 44; the probe and annihilation come after the commit), but single steps would show
// the drawing and the listing of the step before it, which the batch takes again. The probe
// figures are those the faulting step itself left, as its own probe had shown them before
// annihilation failed.
void RunController::ShowLastCompletedStep(const TaonState& completed, const PicturePoints& points, bool stopCm)
{
    if (!unshownSteps_) {
        // The screen already shows the step before; only the probe figures may be newer.
        Show(completed, false);
        return;
    }
    lastProjected_ = ProjectPresentSlots(completed, points, state_.view);
    try {
        PlaceCmMarker(completed, state_.view, stopCm);
    } catch (const TaonError&) {
        // That step's own drawing placed this marker without a fault; were it to fail here, the
        // marker stays, and the run's fault is the one reported.
    }
    Show(completed, true);
}

} // namespace taon
