#pragma once

#include <string>

#include "documents/taon_file.h"
#include "model/session_state.h"
#include "model/taon_state.h"

namespace taon {

// The steps every save of the ensemble shares.

// Stages the state in the document's record and writes it to the named taon file (FileError on
// failure).
void SaveStateToTaonFile(const TaonState& state, TaonFileRecord& record, const std::string& name);

// Makes FileName the remembered name: StartName takes it and the start file is rewritten to hold it.
void RememberFileName(SessionState& session, const std::string& startFilePath);

} // namespace taon
