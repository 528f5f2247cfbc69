#include "documents/save_steps.h"

#include "documents/start_file.h"
#include "documents/taon_file.h"

namespace taon {

void SaveStateToTaonFile(const TaonState& state, TaonFileRecord& record, const std::string& name)
{
    StoreSnapshot(state, record);
    WriteTaonFile(name, record);
}

void RememberFileName(TaonState& state, const std::string& startFilePath)
{
    state.StartName = state.FileName;
    WriteStartFile(startFilePath, state.StartName);
}

} // namespace taon
