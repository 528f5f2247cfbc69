#include "documents/restore_configuration.h"

#include "documents/commentary.h"
#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "figures/spiral.h"

namespace taon {

RestoreOutcome RestoreLastConfiguration(TaonState& state, TaonFileRecord& record, const std::string& startFilePath)
{
    const std::optional<std::string> remembered = ReadStartFile(startFilePath);
    if (!remembered)
        WriteStartFile(startFilePath, "");
    else
        state.StartName = *remembered;
    if (!remembered || remembered->empty()) {
        BuildSpiral(state);
        state.FileName = DefaultDocumentName;
        return {RestoreOutcome::Kind::Spiral, std::nullopt};
    }

    state.SpiralMode = false;
    state.FileName = state.StartName;
    if (!TryReadTaonFile(state.FileName, record)) {
        BuildEasySquare(state);
        return {RestoreOutcome::Kind::EasySquare, std::nullopt};
    }
    LoadSnapshot(record, state);
    return {RestoreOutcome::Kind::File, TryReadCommentary(CommentName(state.FileName))};
}

} // namespace taon
