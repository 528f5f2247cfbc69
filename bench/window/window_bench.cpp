// Steps per second of a run in the real window (offscreen, drawing on, "Show Listing" checked)
// against the same steps in a plain loop, as "taltomerix3 run" does them, on the same file and law;
// and how long a click waits while the window runs. Then, on 48 taons, the window's run with trails
// shown against the same run without them, and how long the history takes to show a step 100000
// steps back against running the steps between two keyframes and drawing; and the run with the
// plots window open against the same with it closed, once with plots of the positions and speeds,
// once with the energy plots, which cost a pass over the pairs.
//
//   window_bench [FILE.tao] [--seconds S] [--back STEPS] [--explore-only | --plots-only | --energy-only]
//
// Without a file it measures the easy square and a full ensemble of 48 taons.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "dynamics/run_step.h"
#include "figures/spiral.h"
#include "explore/run_history.h"
#include "plots/plot_quantity.h"
#include "ui/explore_tools.h"
#include "ui/main_window.h"
#include "ui/plots_window.h"
#include "ui/run_controller.h"
#include "ui/probe_panel.h"
#include "ui/user_dialogs.h"

namespace taon {

namespace {

class SilentDialogs : public UserDialogs {
public:
    QString ChooseOpenFile(QWidget*) override { return {}; }
    QString ChooseSaveFile(QWidget*) override { return {}; }
    ExportChoice ChooseExportFile(QWidget*, const QString&, const QString&, const QStringList&) override { return {}; }
    void ReportError(QWidget*, const QString& text) override
    {
        ++errors;
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    void Inform(QWidget*, const QString&) override {}
    Answer AskYesNo(QWidget*, const QString&) override { return Answer::No; }

    int errors = 0;
};

using Clock = std::chrono::steady_clock;

// CPU seconds of the whole process (the step may use worker threads): on a shared machine the
// wall clock also counts the time other programs had the processor.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

struct Rates {
    double perSecond = 0;    // steps per wall-clock second
    double perCpuSecond = 0; // steps per CPU second
};

// The command line's loop: load the file, then RunStep until the time is up.
Rates CommandLineRate(const std::string& file, double seconds)
{
    TaonState state;
    state.Count = MaxTaons;
    PicturePoints points;
    TaonFileRecord record{};
    ReadTaonFile(file, record);
    LoadSnapshot(record, state, points);
    ProbeValues probe;
    const StepOptions options; // law E
    const double cpuStart = ProcessCpuSeconds();
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::int64_t steps = 0;
    while (Clock::now() < end) {
        for (int k = 0; k < 64; ++k)
            RunStep(state, points, probe, options, ListedValues::Positions);
        steps += 64;
    }
    return {steps / std::chrono::duration<double>(Clock::now() - start).count(),
            steps / (ProcessCpuSeconds() - cpuStart)};
}

struct WindowFigures {
    Rates rate;
    double meanClickMs = 0, maxClickMs = 0;
    int clicks = 0;
};

// What the window shows besides the run.
struct WindowExtras {
    bool trails = false;
    bool plots = false; // the plots window open with a plot of every kind of quantity
    bool energyPlots = false;   // the plots window open with the kinetic sum and four energy plots
    bool positionPlots = false; // the same with four plots of positions and speeds in their place
};

// The window started on the file, run with Go for the given time while clicks arrive every 50 ms.
WindowFigures WindowRate(const std::string& file, double seconds, WindowExtras extras = {})
{
    QTemporaryDir config;
    WriteStartFile(config.filePath("Start.048").toStdString(), file);
    SilentDialogs dialogs;
    MainWindow window(dialogs, config.path());
    window.Explore().SetTrailsShown(extras.trails);
    window.show();
    if (extras.plots) {
        window.Plots().Open();
        for (const QuantityKind kind : {QuantityKind::CmDistance, QuantityKind::CmSpeed, QuantityKind::SlotX,
                                        QuantityKind::SlotSpeed, QuantityKind::SlotDistance, QuantityKind::PresentCount})
            window.Plots().AddPlot({kind, 1, 2});
    }
    if (extras.energyPlots || extras.positionPlots) {
        window.Plots().Open();
        using Kinds = std::array<QuantityKind, 4>;
        const Kinds energy{QuantityKind::TotalEnergy, QuantityKind::RelativeEnergyError, QuantityKind::Momentum,
                           QuantityKind::AngularMomentum};
        const Kinds positions{QuantityKind::SlotX, QuantityKind::SlotY, QuantityKind::SlotZ, QuantityKind::SlotSpeed};
        for (const QuantityKind kind : extras.energyPlots ? energy : positions)
            window.Plots().AddPlot({kind, 1, 2});
    }
    QApplication::processEvents();

    QPushButton* target = window.Widgets().probe->ResetButton();
    QElapsedTimer sincePost;
    std::vector<double> latencies;
    QObject::connect(target, &QPushButton::pressed, [&] { latencies.push_back(sincePost.nsecsElapsed() / 1e6); });
    QTimer clicker;
    clicker.setInterval(50);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        const QPointF centre = QRectF(target->rect()).center();
        const QPointF global = target->mapToGlobal(centre);
        sincePost.start();
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });

    const std::int32_t before = window.Document().State().session.TimeCount;
    QElapsedTimer elapsed;
    const double cpuStart = ProcessCpuSeconds();
    window.Widgets().bottomPanel->Widgets().go->click();
    elapsed.start();
    clicker.start();
    // The event loop as the program runs it, waiting for events rather than looking for them.
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(std::int64_t(seconds * 1000)), &loop, &QEventLoop::quit);
    loop.exec();
    window.Widgets().bottomPanel->Widgets().go->click();
    const double took = elapsed.nsecsElapsed() / 1e9;
    const double cpuTook = ProcessCpuSeconds() - cpuStart;
    clicker.stop();

    WindowFigures figures;
    const double steps = window.Document().State().session.TimeCount - before;
    figures.rate = {steps / took, steps / cpuTook};
    figures.clicks = int(latencies.size());
    if (!latencies.empty()) {
        double sum = 0;
        for (double ms : latencies)
            sum += ms;
        figures.meanClickMs = sum / latencies.size();
        figures.maxClickMs = *std::max_element(latencies.begin(), latencies.end());
    }
    return figures;
}

void Measure(const std::string& name, const std::string& file, double seconds)
{
    // Alternate the two, so that a change in the machine's load hits both alike; on a shared
    // machine one pair of rounds differs from the next by a tenth either way, four pairs by less.
    Rates cli, win;
    double meanClick = 0, maxClick = 0;
    int clicks = 0;
    constexpr int Rounds = 4;
    for (int round = 0; round < Rounds; ++round) {
        const Rates line = CommandLineRate(file, seconds / Rounds);
        const WindowFigures figures = WindowRate(file, seconds / Rounds);
        cli.perSecond += line.perSecond / Rounds;
        cli.perCpuSecond += line.perCpuSecond / Rounds;
        win.perSecond += figures.rate.perSecond / Rounds;
        win.perCpuSecond += figures.rate.perCpuSecond / Rounds;
        meanClick += figures.meanClickMs / Rounds;
        maxClick = std::max(maxClick, figures.maxClickMs);
        clicks += figures.clicks;
    }
    std::printf("%s\n"
                "  steps per second:     command line %10.0f   window %10.0f   ratio %.3f\n"
                "  steps per CPU second: command line %10.0f   window %10.0f   ratio %.3f\n"
                "  click latency during the run: mean %.2f ms, max %.2f ms (%d clicks)\n",
                name.c_str(), cli.perSecond, win.perSecond, win.perSecond / cli.perSecond, cli.perCpuSecond,
                win.perCpuSecond, win.perCpuSecond / cli.perCpuSecond, meanClick, maxClick, clicks);
}

// The window's run on 48 taons with trails shown against the same run without, alternated.
// The window's run alternately without and with the extras; the mean rates of each.
std::pair<Rates, Rates> AlternatedRates(const std::string& file, double seconds, WindowExtras extras,
                                        WindowExtras base = {})
{
    Rates off, on;
    constexpr int Rounds = 3;
    for (int round = 0; round < Rounds; ++round) {
        const Rates without = WindowRate(file, seconds / Rounds / 2, base).rate;
        const Rates with = WindowRate(file, seconds / Rounds / 2, extras).rate;
        off.perSecond += without.perSecond / Rounds;
        off.perCpuSecond += without.perCpuSecond / Rounds;
        on.perSecond += with.perSecond / Rounds;
        on.perCpuSecond += with.perCpuSecond / Rounds;
    }
    return {off, on};
}

void MeasureTrails(const std::string& file, double seconds)
{
    const auto [off, on] = AlternatedRates(file, seconds, {.trails = true});
    std::printf("trails on 48 taons (%d steps each)\n"
                "  steps per second:     trails off %10.0f   trails on %10.0f   on / off %.3f\n"
                "  steps per CPU second: trails off %10.0f   trails on %10.0f   on / off %.3f\n",
                TrailStore::DefaultLength, off.perSecond, on.perSecond, on.perSecond / off.perSecond,
                off.perCpuSecond, on.perCpuSecond, on.perCpuSecond / off.perCpuSecond);
}

void MeasurePlots(const std::string& file, double seconds)
{
    const auto [closed, open] = AlternatedRates(file, seconds, {.plots = true});
    std::printf("plots window on 48 taons, open (7 plots) against closed\n"
                "  steps per second:     closed %10.0f   open %10.0f   open / closed %.3f\n"
                "  steps per CPU second: closed %10.0f   open %10.0f   open / closed %.3f\n",
                closed.perSecond, open.perSecond, open.perSecond / closed.perSecond, closed.perCpuSecond,
                open.perCpuSecond, open.perCpuSecond / closed.perCpuSecond);
}

void MeasureEnergyPlots(const std::string& file, double seconds)
{
    const auto [closed, open] = AlternatedRates(file, seconds, {.energyPlots = true});
    std::printf("energy plots on 48 taons, open (kinetic sum, energy, its error, momentum, angular momentum)\n"
                "  against the plots window closed\n"
                "  steps per second:     closed %10.0f   open %10.0f   open / closed %.3f\n"
                "  steps per CPU second: closed %10.0f   open %10.0f   open / closed %.3f\n",
                closed.perSecond, open.perSecond, open.perSecond / closed.perSecond, closed.perCpuSecond,
                open.perCpuSecond, open.perCpuSecond / closed.perCpuSecond);
    // What the diagnostics cost beyond drawing as many plots.
    const auto [positions, energy] = AlternatedRates(file, seconds, {.energyPlots = true}, {.positionPlots = true});
    std::printf("  against as many plots of positions and speeds\n"
                "  steps per second:     positions %10.0f   energy %10.0f   energy / positions %.3f\n"
                "  steps per CPU second: positions %10.0f   energy %10.0f   energy / positions %.3f\n",
                positions.perSecond, energy.perSecond, energy.perSecond / positions.perSecond,
                positions.perCpuSecond, energy.perCpuSecond, energy.perCpuSecond / positions.perCpuSecond);
}

// Runs the window's steps until the history holds back + one keyframe interval of steps, then
// shows the step the most steps after a keyframe that lies at least back steps in the past.
void MeasureHistory(const std::string& file, std::int64_t back)
{
    QTemporaryDir config;
    WriteStartFile(config.filePath("Start.048").toStdString(), file);
    SilentDialogs dialogs;
    MainWindow window(dialogs, config.path());
    window.show();
    QApplication::processEvents();
    RunHistory& history = window.Explore().History();
    const std::int64_t interval = history.KeyframeInterval();
    RunController& run = window.Run();
    run.SetBatchBudget(std::chrono::milliseconds(50));
    window.Widgets().bottomPanel->Widgets().go->click();
    run.Stop(); // the batches run here, one after the other
    const auto runStart = Clock::now();
    while (history.LastStep() < back + 2 * interval && dialogs.errors == 0)
        run.RunBatch();
    const double runSeconds = std::chrono::duration<double>(Clock::now() - runStart).count();
    window.Widgets().bottomPanel->Widgets().go->click();
    const std::int64_t steps = history.LastStep();
    const std::int64_t target = (steps - back - interval) / interval * interval + interval - 1;

    // Running interval steps (the most a past step needs) and drawing, for comparison.
    TaonState copy = window.Document().State().taons;
    PicturePoints copyPoints = window.Document().State().points;
    ProbeValues probe;
    const auto stepsStart = Clock::now();
    const double stepsCpuStart = ProcessCpuSeconds();
    for (std::int64_t k = 0; k < interval; ++k)
        RunStep(copy, copyPoints, probe, StepOptions{}, ListedValues::Positions);
    window.DrawTaons();
    window.ShowListing();
    QApplication::processEvents();
    const double stepsSeconds = std::chrono::duration<double>(Clock::now() - stepsStart).count();
    const double stepsCpu = ProcessCpuSeconds() - stepsCpuStart;

    const auto showStart = Clock::now();
    const double showCpuStart = ProcessCpuSeconds();
    window.Explore().ShowPastStep(target);
    QApplication::processEvents();
    const double showSeconds = std::chrono::duration<double>(Clock::now() - showStart).count();
    const double showCpu = ProcessCpuSeconds() - showCpuStart;
    std::printf("history on 48 taons: %lld steps run in %.1f s, %zu keyframes (%.1f MiB)\n"
                "  showing step %lld (%lld steps back, %lld after its keyframe): %.1f ms, %.1f ms CPU\n"
                "  %lld steps and a drawing: %.1f ms, %.1f ms CPU   ratio %.3f, CPU %.3f\n",
                static_cast<long long>(steps), runSeconds, history.KeyframeCount(),
                double(history.MemoryUsed()) / (1 << 20), static_cast<long long>(target),
                static_cast<long long>(steps - target), static_cast<long long>(target % interval),
                showSeconds * 1e3, showCpu * 1e3, static_cast<long long>(interval), stepsSeconds * 1e3,
                stepsCpu * 1e3, showSeconds / stepsSeconds, showCpu / stepsCpu);
}

std::string SaveEnsemble(const QTemporaryDir& folder, const char* name, const TaonState& state)
{
    const std::string path = folder.filePath(name).toStdString();
    TaonFileRecord record{};
    StoreSnapshot(state, record);
    WriteTaonFile(path, record);
    return path;
}

// 48 taons on three rings, alternately like and unlike, at rest.
TaonState FullEnsemble()
{
    TaonState state;
    state.Count = MaxTaons;
    state.Dt = 0.0001L;
    state.AnnDistance = 0.01L;
    for (int i = 1; i <= MaxTaons; ++i) {
        const Extended angle = 2 * 3.14159265358979323846L * i / 16;
        const Extended radius = 1 + (i - 1) / 16;
        state.Present[i] = 1;
        state.A[i] = 5;
        state.B[i] = 1.5L + (i % 2);
        state.X[i] = radius * std::cos(angle);
        state.Y[i] = radius * std::sin(angle);
        state.Z[i] = 0.1L * ((i - 1) / 16);
    }
    return state;
}

TaonState EasySquare()
{
    TaonState state;
    state.Count = MaxTaons;
    PicturePoints points;
    BuildEasySquare(state, points);
    state.Dt = 0.0001L;
    state.AnnDistance = 0.01L;
    return state;
}

} // namespace

} // namespace taon

int main(int argc, char** argv)
{
    using namespace taon;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known

    std::string file;
    double seconds = 4;
    std::int64_t back = 100000;
    bool exploreOnly = false;
    bool plotsOnly = false;
    bool energyOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::stod(argv[++i]);
        else if (arg == "--back" && i + 1 < argc)
            back = std::stoll(argv[++i]);
        else if (arg == "--explore-only")
            exploreOnly = true;
        else if (arg == "--plots-only")
            plotsOnly = true;
        else if (arg == "--energy-only")
            energyOnly = true;
        else
            file = arg;
    }
    if (!file.empty()) {
        Measure(file, file, seconds);
        return 0;
    }
    QTemporaryDir folder;
    const std::string full = SaveEnsemble(folder, "full.tao", FullEnsemble());
    if (plotsOnly) {
        MeasurePlots(full, 2 * seconds);
        return 0;
    }
    if (energyOnly) {
        MeasureEnergyPlots(full, 2 * seconds);
        return 0;
    }
    if (!exploreOnly) {
        Measure("easy square (4 taons)", SaveEnsemble(folder, "square.tao", EasySquare()), seconds);
        Measure("full ensemble (48 taons)", full, seconds);
    }
    MeasureTrails(full, 2 * seconds);
    MeasureHistory(full, back);
    MeasurePlots(full, 2 * seconds);
    MeasureEnergyPlots(full, 2 * seconds);
    return 0;
}
