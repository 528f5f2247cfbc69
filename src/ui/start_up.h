#pragma once

#include <QString>

#include <optional>

namespace taon {

class ErrorReport;
class TaonDocument;

// The start-up of the main window, once it is laid out (which sets the picture's centre) and
// before its first paint: view and model defaults, the restore of the last configuration through
// the start file, the file name and dt shown through the document, and the idle state. A failing
// restore is kept in errors, to be reported once the window shows, and start-up goes on with the
// spiral. Returns the commentary of the restored file, for the window to show.
std::optional<QString> StartUp(TaonDocument& document, ErrorReport& errors, const QString& startFilePath);

} // namespace taon
