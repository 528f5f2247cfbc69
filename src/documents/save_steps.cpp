/*
 * Holds two save steps: writing the state through its record, and remembering the file name.
 */
#include "documents/save_steps.h"

#include "documents/start_file.h"
#include "documents/taon_file.h"

namespace taon {

void SaveStateToTaonFile(const TaonState& state, TaonFileRecord& record, const std::string& name)
{
    StoreSnapshot(state, record);
    WriteTaonFile(name, record);
}

void RememberFileName(SessionState& session, const std::string& startFilePath)
{
    // StartName is already changed if the write then throws.
    session.StartName = session.FileName;
    WriteStartFile(startFilePath, session.StartName);
}

} // namespace taon
