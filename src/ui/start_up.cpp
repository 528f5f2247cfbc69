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
void FallBackToSpiral(PicturePoints& points, SessionState& session, StartingWindow& window)
{
    session.SpiralMode = true;
    BuildSpiral(points, session.FigureKind);
    session.FileName = DefaultDocumentName;
    window.SetGoEnabled(false);
    window.ShowFileName(QStringLiteral("File Name"));
}

void Restore(SimulatorState& state, StartingWindow& window, const QString& startFilePath)
{
    // The per-user configuration folder may not exist yet at a first start.
    QDir().mkpath(QFileInfo(startFilePath).absolutePath());
    const RestoreOutcome outcome = RestoreLastConfiguration(state.taons, state.points, state.session, state.record,
                                                            FileNameBytes(startFilePath));
    switch (outcome.kind) {
    case RestoreOutcome::Kind::Spiral:
        break;
    case RestoreOutcome::Kind::EasySquare:
        window.SetGoEnabled(true);
        window.ShowFileName(QStringLiteral("The easy square"));
        break;
    case RestoreOutcome::Kind::File:
        window.SetGoEnabled(true);
        window.ShowFileName(TextFromFile(state.session.FileName));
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
    SessionState& session = state.session;

    window.PlaceControls(); // sets the picture's centre from the window's size
    view.Scale = HomeScale;
    view.SpinTeta = view.SpinPsi = view.SpinPhi = 0;
    session.SpiralMode = true;
    taons.Count = MaxTaons;
    session.FigureKind = 1;
    BuildSpinMatrix(view);

    // Reported once the window is on the screen.
    if (!errors.GuardAndKeep([&] { Restore(state, window, startFilePath); }))
        FallBackToSpiral(state.points, session, window);

    view.ShiftStep = 5;
    view.ZoomStep = 3;
    view.TurnStep = 0.01L;
    window.ShowListing();
    window.ShowDt();
    session.Idle = true;
    taons.Dt = StartDt;
    taons.AnnDistance = StartAnnDistance;
}

} // namespace taon
