#include "ui/start_up.h"

#include <QDir>
#include <QFileInfo>

#include "documents/restore_configuration.h"
#include "figures/spiral.h"
#include "model/errors.h"
#include "picture/projection.h"
#include "picture/view_commands.h"
#include "ui/file_text.h"
#include "ui/error_report.h"
#include "ui/simulator_state.h"

namespace taon {

namespace {

// What every failed restore leaves: the spiral, as at a first start.
void FallBackToSpiral(TaonState& taons, StartingWindow& window)
{
    taons.SpiralMode = true;
    BuildSpiral(taons);
    taons.FileName = DefaultDocumentName;
    window.SetGoEnabled(false);
    window.ShowFileName(QStringLiteral("File Name"));
}

void Restore(SimulatorState& state, StartingWindow& window, const QString& startFilePath)
{
    TaonState& taons = state.taons;
    // The per-user configuration folder may not exist yet at a first start.
    QDir().mkpath(QFileInfo(startFilePath).absolutePath());
    const RestoreOutcome outcome = RestoreLastConfiguration(taons, state.record, FileNameBytes(startFilePath));
    switch (outcome.kind) {
    case RestoreOutcome::Kind::Spiral:
        break;
    case RestoreOutcome::Kind::EasySquare:
        window.SetGoEnabled(true);
        window.ShowFileName(QStringLiteral("The easy square"));
        break;
    case RestoreOutcome::Kind::File:
        window.SetGoEnabled(true);
        window.ShowFileName(TextFromFile(taons.FileName));
        if (outcome.commentary)
            window.ShowCommentary(TextFromFile(*outcome.commentary));
        break;
    }
}

} // namespace

void StartUp(SimulatorState& state, StartingWindow& window, ErrorReport& errors, const QString& startFilePath)
{
    ViewState& view = state.view;
    TaonState& taons = state.taons;

    window.PlaceControls(); // sets the picture's centre from the window's size
    view.Scale = HomeScale;
    view.SpinTeta = view.SpinPsi = view.SpinPhi = 0;
    taons.SpiralMode = true;
    taons.Count = MaxTaons;
    taons.FigureKind = 1;
    BuildSpinMatrix(view);

    // Reported once the window is on the screen.
    if (!errors.GuardAndKeep([&] { Restore(state, window, startFilePath); }))
        FallBackToSpiral(taons, window);

    view.ShiftStep = 5;
    view.ZoomStep = 3;
    view.TurnStep = 0.01L;
    window.ShowListing();
    window.ShowDt();
    taons.Idle = true;
    taons.Dt = 0.0001L;
    taons.AnnDistance = 0.01L;
}

} // namespace taon
