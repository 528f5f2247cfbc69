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
#include "ui/taon_document.h"

namespace taon {

namespace {

// What every failed restore leaves: the spiral, as at a first start.
void FallBackToSpiral(TaonDocument& document)
{
    SessionState& session = document.State().session;
    session.SpiralMode = true;
    BuildSpiral(document.State().points, session.FigureKind);
    session.FileName = DefaultDocumentName;
    document.SetFileCaption(QStringLiteral("File Name"));
}

std::optional<QString> Restore(TaonDocument& document, const QString& startFilePath)
{
    SimulatorState& state = document.State();
    // The per-user configuration folder may not exist yet at a first start.
    QDir().mkpath(QFileInfo(startFilePath).absolutePath());
    const RestoreOutcome outcome = RestoreLastConfiguration(state.taons, state.points, state.session, state.record,
                                                            FileNameBytes(startFilePath));
    switch (outcome.kind) {
    case RestoreOutcome::Kind::Spiral:
        break;
    case RestoreOutcome::Kind::EasySquare:
        document.SetFileCaption(QStringLiteral("The easy square"));
        break;
    case RestoreOutcome::Kind::File:
        document.SetFileCaption(TextFromFile(state.session.FileName));
        if (outcome.commentary)
            return TextFromFile(*outcome.commentary);
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> StartUp(TaonDocument& document, ErrorReport& errors, const QString& startFilePath)
{
    SimulatorState& state = document.State();
    ViewState& view = state.view;
    TaonState& taons = state.taons;
    SessionState& session = state.session;

    view.Scale = HomeScale;
    view.SpinTeta = view.SpinPsi = view.SpinPhi = 0;
    session.SpiralMode = true;
    taons.Count = MaxTaons;
    session.FigureKind = 1;
    BuildSpinMatrix(view);
    // Set before the restore, so a loaded file's own dt and annihilation distance stay in force
    // and the dt field shows what a run uses.
    taons.Dt = StartDt;
    taons.AnnDistance = StartAnnDistance;

    // Reported once the window is on the screen.
    std::optional<QString> commentary;
    if (!errors.GuardAndKeep([&] { commentary = Restore(document, startFilePath); }))
        FallBackToSpiral(document);

    view.ShiftStep = 5;
    view.ZoomStep = 3;
    view.TurnStep = 0.01L;
    document.Note(DocumentChange::Dt);
    session.Idle = true;
    return commentary;
}

} // namespace taon
