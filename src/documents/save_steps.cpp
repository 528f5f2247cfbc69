#include "documents/save_steps.h"

#include "documents/start_file.h"
#include "documents/taon_file.h"

namespace taon {

void SaveStateToTaonFile(const TaonState& state, const std::string& name)
{
    StoreSnapshot(state, RecordBuffer());
    WriteTaonFile(name, RecordBuffer());
}

void RememberFileName(TaonState& state, const std::string& startFilePath)
{
    state.StartName = state.FileName;
    WriteStartFile(startFilePath, state.StartName);
}

} // namespace taon
