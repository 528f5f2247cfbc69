#include "ui/run_controller.h"

#include <QApplication>

#include <array>

#include "dynamics/probe.h"
#include "dynamics/run_step.h"
#include "explore/step_listener.h"
#include "picture/cm_marker.h"
#include "picture/projection.h"
#include "ui/simulator_state.h"
#include "ui/taon_document.h"

namespace taon {

namespace {
// While a modal window holds the run, look again this often instead of spinning.
constexpr int HeldPollMilliseconds = 30;
// The screen needs no more than the display's rate.
constexpr std::chrono::milliseconds RefreshInterval(16);
} // namespace

RunController::RunController(TaonDocument& document, RunHost& host, QObject* parent)
    : QObject(parent), document_(document), state_(document.State()), host_(host)
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &RunController::OnTimer);
}

void RunController::Start()
{
    stepCounter_ = state_.session.TimeCount;
    timer_.setInterval(0);
    timer_.start();
}

void RunController::Stop()
{
    timer_.stop();
    if (unshownSteps_)
        Show(state_.taons, true);
}

void RunController::Show(const TaonState& listed, bool refreshScreen)
{
    // One change for the steps however many the batch made.
    const TaonDocument::ChangeGroup group(document_);
    document_.Note(DocumentChange::Steps);
    host_.ShowRunProgress(lastProjected_, listed, refreshScreen);
    if (refreshScreen) {
        lastRefresh_ = std::chrono::steady_clock::now();
        unshownSteps_ = false;
    }
}

void RunController::OnTimer()
{
    if (QApplication::activeModalWidget()) {
        timer_.setInterval(HeldPollMilliseconds);
        return;
    }
    timer_.setInterval(0);
    RunBatch();
}

namespace {

// The marker of the taon image reads the pixels of the probe's slots even after their taons are
// gone: each keeps the pixel of the last drawing that showed it. Pixels are computed once per
// batch, so for a taon that annihilation removes in the middle of a batch the pixel of the step
// before is computed from its position before the step.
class ProbePixelKeeper {
public:
    explicit ProbePixelKeeper(const TaonState& taons) : active_(taons.AnnOn != 0) {}

    void BeforeStep(const TaonState& taons, const PicturePoints& points)
    {
        if (!active_)
            return;
        for (std::size_t k = 0; k < ProbeSlots.size(); ++k) {
            const int slot = ProbeSlots[k];
            before_[k] = {taons.Present[slot] != 0, points.X[slot], points.Y[slot], points.Z[slot]};
        }
    }

    void AfterStep(const TaonState& taons, ViewState& view) const
    {
        if (!active_)
            return;
        for (std::size_t k = 0; k < ProbeSlots.size(); ++k) {
            const int slot = ProbeSlots[k];
            const Before& was = before_[k];
            if (!was.present || taons.Present[slot])
                continue;
            if (const auto pixel = ProjectToPixel(view, was.x, was.y, was.z)) {
                view.PixelX[slot] = pixel->X;
                view.PixelY[slot] = pixel->Y;
            }
        }
    }

private:
    struct Before {
        bool present;
        Extended x, y, z;
    };
    bool active_;
    std::array<Before, ProbeSlots.size()> before_{};
};

// Looking at the clock costs as much as a small step: after small steps it is enough to look
// every few steps, after large ones it must be every step.
constexpr std::int64_t StepsPerClockLook = 8;
constexpr std::chrono::microseconds SmallStep(20);

} // namespace

void RunController::RunBatch()
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + budget_;
    // The settings and the view cannot change while the batch runs: no event is handled in between.
    const StepOptions options = document_.Settings().options;
    const ListedValues listed = document_.Settings().listed;
    const bool stopCm = host_.StopCmChecked();
    TaonState& taons = state_.taons;
    PicturePoints& points = state_.points;
    ViewState& view = state_.view;
    // Where a fault in the middle of a step finds the last completed step again.
    const TaonState batchStart = taons;
    const PicturePoints pointsAtStart = points;
    const ProbeValues probeAtStart = state_.probe;
    BuildViewMatrix(view);
    ProbePixelKeeper keeper(taons);
    for (StepListener* listener : listeners_)
        listener->BeforeSteps(taons, points, state_.probe, {options, listed}, stepCounter_);
    std::int64_t done = 0;
    std::int64_t lookEvery = 1;
    const auto timeIsUp = [&] {
        if (done % lookEvery != 0)
            return false;
        const auto now = Clock::now();
        if (done == 1 && now - start < SmallStep)
            lookEvery = StepsPerClockLook;
        return now >= deadline;
    };
    try {
        do {
            keeper.BeforeStep(taons, points);
            // The count is a 32-bit register: after 2^31 - 1 steps it wraps to the most negative value.
            stepCounter_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(stepCounter_) + 1u);
            RunStep(taons, points, state_.probe, options, listed);
            state_.session.TimeCount = stepCounter_;
            for (StepListener* listener : listeners_)
                listener->AfterStep(taons, points, stepCounter_, state_.probe);
            keeper.AfterStep(taons, view);
            ++done;
            unshownSteps_ = true;
        } while (done < stepLimit_ && !timeIsUp());
        for (StepListener* listener : listeners_)
            listener->AfterSteps(taons, points, stepCounter_, state_.probe);
        // What the drawing of the batch's last step leaves in the view state: pixels, marker, faults.
        lastProjected_ = ProjectPresentSlots(taons, points, view);
        PlaceCmMarker(taons, view, stopCm);
    } catch (const TaonError& error) {
        timer_.stop();
        for (StepListener* listener : listeners_)
            listener->Interrupted();
        ShowLastCompletedStep(batchStart, pointsAtStart, probeAtStart, done, options, listed, stopCm);
        host_.ReportRunFault(error);
        return;
    }
    Show(taons, Clock::now() - lastRefresh_ >= RefreshInterval);
}

// The faulting step has committed part of its work (Blockade commits slots 1 to 40 before it
// moves 41 to 44; the probe and annihilation come after the commit), but single steps would show
// the drawing and the listing of the step before it: they come from a copy brought there again
// from the batch's start (the steps are exact, so it holds the same bits). The probe figures are
// those the faulting step itself left, as its own probe had shown them before annihilation failed.
void RunController::ShowLastCompletedStep(TaonState completed, PicturePoints points, ProbeValues probe,
                                          std::int64_t steps, const StepOptions& options, ListedValues listed,
                                          bool stopCm)
{
    if (steps == 0 && !unshownSteps_) {
        // The screen already shows the step before; only the probe figures may be newer.
        Show(completed, false);
        return;
    }
    for (std::int64_t step = 0; step < steps; ++step)
        RunStep(completed, points, probe, options, listed);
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
