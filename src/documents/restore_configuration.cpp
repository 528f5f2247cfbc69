/*
 * Chooses what to show at startup from the start file: the spiral without a remembered name, the
 * easy square when the remembered file cannot be opened, otherwise that file with its commentary.
 */
#include "documents/restore_configuration.h"

#include "documents/commentary.h"
#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "figures/spiral.h"

namespace taon {

RestoreOutcome RestoreLastConfiguration(TaonState& state, PicturePoints& points, SessionState& session,
                                        TaonFileRecord& record, const std::string& startFilePath)
{
    const std::optional<std::string> remembered = ReadStartFile(startFilePath);
    if (!remembered)
        WriteStartFile(startFilePath, "");
    else
        session.StartName = *remembered;
    if (!remembered || remembered->empty()) {
        BuildSpiral(points, session.FigureKind);
        session.FileName = DefaultDocumentName;
        return {RestoreOutcome::Kind::Spiral, std::nullopt};
    }

    session.SpiralMode = false;
    session.FileName = session.StartName;
    // The file is read into the record first, and state and points change only afterwards. On
    // failure FileName still holds the remembered name.
    if (!TryReadTaonFile(session.FileName, record)) {
        BuildEasySquare(state, points);
        return {RestoreOutcome::Kind::EasySquare, std::nullopt};
    }
    LoadSnapshot(record, state, points);
    return {RestoreOutcome::Kind::File, TryReadCommentary(CommentName(session.FileName))};
}

} // namespace taon
